/*
 * Keeps a tree view in step with the builder's root "View". updateTree finds the GUI tree and its
 * View, and setValueTree rebuilds every row from scratch, saving the openness state before and
 * restoring it after. Two listeners drive this: the editor hears every change inside the shown
 * View, while GuiTreeWatch reacts only to Views added or removed, and to reorders, directly under
 * the GUI tree. Rows create their children when first opened, and a selected row selects its node
 * in the builder. Drops are accepted only on View rows and are passed to the builder's
 * moveNodeInTree.
 */
#include "layout/editor/GUITreeEditor.h"

#include "layout/editor/EditorColours.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

// shownTree is still invalid here, so no root row exists until updateTree is called.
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
    guiTree.removeListener (&guiTreeWatch);
    shownTree.removeListener (this);
    // The tree view must drop its raw pointer to the root row before rootItem deletes it.
    treeView.setRootItem (nullptr);
}

//==============================================================================
void GUITreeEditor::updateTree()
{
    // The watcher moves only when the GUI tree is a different one, so it is never registered twice
    // on the same tree.
    if (const auto tree = builder.getGuiTree(); tree != guiTree)
    {
        guiTree.removeListener (&guiTreeWatch);
        guiTree = tree;
        guiTree.addListener (&guiTreeWatch);
    }

    // With no View child this is an invalid tree, which empties the pane.
    setValueTree (guiTree.getChildWithName (IDs::view));
}

void GUITreeEditor::setValueTree (const juce::ValueTree& tree)
{
    // The state is saved only while rows exist, so a spell of empty pane keeps the state from
    // before it.
    if (rootItem != nullptr && treeView.getRootItem() != nullptr)
    {
        lastOpenness = treeView.getOpennessState (true);
        lastRootName = rootItem->getUniqueName();
        lastShownTree = shownTree;
    }

    shownTree.removeListener (this);
    shownTree = tree;
    shownTree.addListener (this);

    // The old root row is detached first, because assigning rootItem below deletes it.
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

    // Restoring the selection selects the rows' nodes in the builder again, which changes
    // nothing in the same tree. A root "View" deleted and brought back by undo is the same
    // tree, with its rows as they were before the pane emptied.
    if (lastOpenness != nullptr && rootItem != nullptr)
    {
        const auto sameTree = shownTree == lastShownTree;

        // The same View may have another name now: its index among the GUI tree's
        // children is part of it, and a View taken out (a delete, before its undo) had
        // none when its rows were last seen. Its rows' names follow it.
        if (sameTree)
            renameRows (*lastOpenness, lastRootName, rootItem->getUniqueName());

        // The second argument restores the selection only for the same tree; otherwise only
        // openness comes back.
        treeView.restoreOpennessState (*lastOpenness, sameTree);
    }
}

void GUITreeEditor::renameRows (juce::XmlElement& openness, const juce::String& oldRootName, const juce::String& newRootName)
{
    // A saved id is a unique name, or a "/"-joined path of them, and each part is prefixed by the
    // root's name.
    if (oldRootName == newRootName)
        return;

    // Open rows go by their unique name; selected ones by the path of unique names from
    // the root, joined with "/".
    const juce::Identifier idAttribute ("id");
    juce::StringArray parts;
    parts.addTokens (openness.getStringAttribute (idAttribute), "/", {});

    // Matching on the name plus "|" keeps old root "View(1)" from renaming "View(10)|Button(0)",
    // while "View(1)|Button(0)" becomes "View(2)|Button(0)" under new root "View(2)".
    for (auto& part : parts)
        if (part == oldRootName || part.startsWith (oldRootName + "|"))
            part = newRootName + part.substring (oldRootName.length());

    // Elements without an id get none, since an empty parts list would otherwise add an empty
    // attribute.
    if (openness.hasAttribute (idAttribute))
        openness.setAttribute (idAttribute, parts.joinIntoString ("/"));

    for (auto* child : openness.getChildIterator())
        renameRows (*child, oldRootName, newRootName);
}

void GUITreeEditor::selectNode (const juce::ValueTree& node)
{
    // isAChildOf is false for shownTree itself, so the root row is never selected here.
    if (rootItem == nullptr || ! node.isValid() || ! node.isAChildOf (shownTree))
        return;

    juce::Array<int> path;

    // The path is built upwards and inserted at the front: child 2 of the root's child 0 gives [0,
    // 2].
    for (auto n = node; n != shownTree; n = n.getParent())
        path.insert (0, n.getParent().indexOf (n));

    juce::TreeViewItem* row = rootItem.get();

    for (auto index : path)
    {
        // Opening a row creates its sub-items through itemOpennessChanged, so getSubItem can find
        // them.
        row->setOpen (true);
        row = row->getSubItem (index);

        if (row == nullptr)
            return;
    }

    // dontSendNotification keeps itemSelectionChanged from selecting the node in the builder
    // again.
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
    // At 200 pixels high, the inner height is 198, the title takes 24, and the tree starts at y 25
    // with 174 pixels.
    const auto inner = juce::jmax (0, getHeight() - 2);
    const auto title = juce::jmin (24, inner);
    treeView.setBounds (1, 1 + title, juce::jmax (0, getWidth() - 2), inner - title);
}

// Any change inside the shown View rebuilds the whole tree.
void GUITreeEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)   { updateTree(); }
void GUITreeEditor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)              { updateTree(); }
void GUITreeEditor::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)       { updateTree(); }
void GUITreeEditor::valueTreeChildOrderChanged (juce::ValueTree&, int, int)               { updateTree(); }
void GUITreeEditor::valueTreeParentChanged (juce::ValueTree&)                             { updateTree(); }

void GUITreeEditor::GuiTreeWatch::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // This listener also hears changes deep inside the View, which the editor already handles, so
    // only direct View children of the GUI tree count.
    if (parent == editor.guiTree && child.hasType (IDs::view))
        editor.updateTree();
}

void GUITreeEditor::GuiTreeWatch::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (parent == editor.guiTree && child.hasType (IDs::view))
        editor.updateTree();
}

void GUITreeEditor::GuiTreeWatch::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    // A reorder changes the View's index, and with it the row names, so any reorder here
    // refreshes.
    if (parent == editor.guiTree)
        editor.updateTree();
}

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

    // Names chain from the root: a slider that is child 2 of View(0) is "View(0)|Slider(2)"; a
    // View with no parent gets no index.
    if (auto* parentRow = getParentItem())
        name << parentRow->getUniqueName() << "|";

    name << node.getType().toString();

    if (const auto parent = node.getParent(); parent.isValid())
        name << "(" << parent.indexOf (node) << ")";

    return name;
}

void GUITreeEditor::GuiTreeItem::itemOpennessChanged (bool isNowOpen)
{
    // Sub-items are made once, on the first opening; closing keeps them.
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
    // With no custom component, paintItem draws the row and the tree view handles its mouse
    // events.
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
    // Every drag carries the same text, so a drop moves the builder's selected node rather than a
    // node named in the drag.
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

    // Any other description is read as a node's XML; text that is not XML, or not a valid tree, is
    // ignored.
    if (auto xml = juce::parseXML (description))
        if (auto tree = juce::ValueTree::fromXml (*xml); tree.isValid())
            builder.moveNodeInTree (tree, node, insertIndex);
}

} // namespace tavrin
