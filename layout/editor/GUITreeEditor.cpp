#include "layout/editor/GUITreeEditor.h"

#include "layout/editor/EditorColours.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

GUITreeEditor::GUITreeEditor (GuiBuilder& builderToUse)
    : builder (builderToUse),
      undo (builderToUse.getUndoManager())
{
    treeView.setRootItemVisible (true);
    treeView.setMultiSelectEnabled (false);
    setValueTree (shownTree);
    addAndMakeVisible (treeView);
}

GUITreeEditor::~GUITreeEditor()
{
    shownTree.removeListener (this);
    treeView.setRootItem (nullptr);
}

//==============================================================================
void GUITreeEditor::updateTree()
{
    setValueTree (builder.getGuiTree().getChildWithName (IDs::view));
}

void GUITreeEditor::setValueTree (const juce::ValueTree& tree)
{
    std::unique_ptr<juce::XmlElement> openness;

    if (treeView.getRootItem() != nullptr)
        openness = treeView.getOpennessState (true);

    shownTree.removeListener (this);
    shownTree = tree;
    shownTree.addListener (this);

    treeView.setRootItem (nullptr);

    if (shownTree.isValid())
    {
        rootItem = std::make_unique<GuiTreeItem> (builder, shownTree);
        treeView.setRootItem (rootItem.get());
    }
    else
    {
        rootItem.reset();
    }

    // Restoring selects rows again; that must not select their nodes in the builder anew.
    if (openness != nullptr && rootItem != nullptr)
        treeView.restoreOpennessState (*openness, true);
}

void GUITreeEditor::selectNode (const juce::ValueTree& node)
{
    if (rootItem == nullptr || ! node.isValid() || ! node.isAChildOf (shownTree))
        return;

    juce::Array<int> path;

    for (auto n = node; n != shownTree; n = n.getParent())
        path.insert (0, n.getParent().indexOf (n));

    juce::TreeViewItem* row = rootItem.get();

    for (auto index : path)
    {
        row->setOpen (true);
        row = row->getSubItem (index);

        if (row == nullptr)
            return;
    }

    row->setSelected (true, true, juce::dontSendNotification);
    treeView.scrollToKeepItemVisible (row);
}

//==============================================================================
void GUITreeEditor::paint (juce::Graphics& g)
{
    g.setColour (EditorColours::outline);
    g.drawRect (getLocalBounds(), 1);

    g.setColour (EditorColours::text);
    g.drawFittedText (juce::translate ("GUI tree"), 2, 2, getWidth() - 4, 20, juce::Justification::centred, 1);
}

void GUITreeEditor::resized()
{
    const auto inner = juce::jmax (0, getHeight() - 2);
    const auto title = juce::jmin (24, inner);
    treeView.setBounds (1, 1 + title, juce::jmax (0, getWidth() - 2), inner - title);
}

void GUITreeEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)   { updateTree(); }
void GUITreeEditor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)              { updateTree(); }
void GUITreeEditor::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)       { updateTree(); }
void GUITreeEditor::valueTreeChildOrderChanged (juce::ValueTree&, int, int)               { updateTree(); }
void GUITreeEditor::valueTreeParentChanged (juce::ValueTree&)                             { updateTree(); }

//==============================================================================
GUITreeEditor::GuiTreeItem::GuiTreeItem (GuiBuilder& builderToUse, const juce::ValueTree& nodeToShow)
    : builder (builderToUse),
      node (nodeToShow)
{
}

bool GUITreeEditor::GuiTreeItem::mightContainSubItems()
{
    return node.getNumChildren() > 0;
}

juce::String GUITreeEditor::GuiTreeItem::getUniqueName() const
{
    juce::String name;

    if (auto* parentRow = getParentItem())
        name << parentRow->getUniqueName() << "|";

    name << node.getType().toString();

    if (const auto parent = node.getParent(); parent.isValid())
        name << "(" << parent.indexOf (node) << ")";

    return name;
}

void GUITreeEditor::GuiTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen || getNumSubItems() > 0)
        return;

    for (const auto& child : node)
        addSubItem (new GuiTreeItem (builder, child));
}

int GUITreeEditor::GuiTreeItem::getItemWidth() const    { return -1; }
int GUITreeEditor::GuiTreeItem::getItemHeight() const   { return 20; }
bool GUITreeEditor::GuiTreeItem::canBeSelected() const  { return true; }

std::unique_ptr<juce::Component> GUITreeEditor::GuiTreeItem::createItemComponent()
{
    return nullptr;
}

juce::String GUITreeEditor::GuiTreeItem::getRowText() const
{
    auto text = node.getType().toString();

    if (const auto id = node.getProperty (IDs::id).toString(); id.isNotEmpty())
        text << " (" << id << ")";

    if (node.hasProperty (IDs::caption))
        text << ": " << node.getProperty (IDs::caption).toString();

    return text;
}

void GUITreeEditor::GuiTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (EditorColours::selectedBackground.withAlpha ((juce::uint8) 0x80));

    g.setColour (EditorColours::text);
    g.setFont ((float) height * 0.7f);
    g.drawText (getRowText(), 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

bool GUITreeEditor::GuiTreeItem::customComponentUsesTreeViewMouseHandler() const
{
    return false;
}

void GUITreeEditor::GuiTreeItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected)
        builder.selectNode (node);
}

juce::var GUITreeEditor::GuiTreeItem::getDragSourceDescription()
{
    return Values::selectedDragText;
}

bool GUITreeEditor::GuiTreeItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&)
{
    return node.hasType (IDs::view);
}

void GUITreeEditor::GuiTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    const auto description = details.description.toString();

    if (description == Values::selectedDragText)
    {
        builder.moveNodeInTree (builder.getSelectedNode(), node, insertIndex);
        return;
    }

    if (auto xml = juce::parseXML (description))
        if (auto tree = juce::ValueTree::fromXml (*xml); tree.isValid())
            builder.moveNodeInTree (tree, node, insertIndex);
}

} // namespace tavrin
