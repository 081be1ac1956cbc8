#include "layout/engine/GuiBuilder.h"

#include "layout/engine/Container.h"
#include "layout/engine/GuiItem.h"
#include "layout/engine/RootItem.h"

#include <array>
#include <vector>

namespace tavrin
{

namespace
{
    /** The built-in defaults, found by the address of the name's pooled text (two
        identifiers are equal exactly when those addresses are): nearly every property
        lookup of a build ends here, most of them without a default. */
    class BuiltInDefaults
    {
    public:
        BuiltInDefaults()
        {
            set (IDs::flexDirection,      Values::row);
            set (IDs::flexWrap,           Values::nowrap);
            set (IDs::flexAlignContent,   Values::stretch);
            set (IDs::flexAlignItems,     Values::stretch);
            set (IDs::flexJustifyContent, Values::start);
            set (IDs::flexAlignSelf,      Values::stretch);
            set (IDs::flexOrder,          0);
            set (IDs::flexGrow,           1.0);
            set (IDs::flexShrink,         1.0);
            set (IDs::minWidth,           0.0);
            set (IDs::minHeight,          0.0);
            set (IDs::display,            Values::flexbox);
            set (IDs::captionPlacement,   "centred-top");
            set (IDs::lookAndFeel,        Values::defaultLookAndFeel);
            set (IDs::fontSize,           12.0);
        }

        const juce::var* find (const juce::Identifier& name) const noexcept
        {
            const auto* key = name.getCharPointer().getAddress();

            for (auto slot = slotFor (key);; slot = (slot + 1) % numSlots)
            {
                if (slots[slot].key == key)
                    return &slots[slot].value;

                if (slots[slot].key == nullptr)
                    return nullptr;
            }
        }

    private:
        static constexpr size_t numSlots = 64;   // well over the number of defaults: short probes

        static size_t slotFor (const void* key) noexcept
        {
            const auto bits = (juce::pointer_sized_uint) key;
            return (size_t) ((bits >> 3) ^ (bits >> 9)) % numSlots;
        }

        void set (const juce::Identifier& name, juce::var value)
        {
            const auto* key = name.getCharPointer().getAddress();
            auto slot = slotFor (key);

            while (slots[slot].key != nullptr && slots[slot].key != key)
                slot = (slot + 1) % numSlots;

            slots[slot].key = key;
            slots[slot].value = std::move (value);
            names.push_back (name);   // keeps the pooled text alive
        }

        struct Slot
        {
            const void* key = nullptr;
            juce::var value;
        };

        std::array<Slot, numSlots> slots;
        std::vector<juce::Identifier> names;
    };

    const BuiltInDefaults& builtInDefaults()
    {
        static const BuiltInDefaults defaults;
        return defaults;
    }
}

//==============================================================================
GuiBuilder::GuiBuilder (GuiState& state)
    : guiState (state)
{
    refreshStyle();
}

GuiBuilder::~GuiBuilder()
{
    // The items go first, while everything they use still lives: the look-and-feels and
    // style classes of the stylesheet, the GUI state's values, the undo manager. Their
    // order must not hang on the order of the members.
    toolBox.reset();
    releaseItems();
    selectedNode = {};
    listenedStyle.removeListener (this);
}

void GuiBuilder::releaseItems()
{
    overlay.reset();
    rootItem.reset();
}

//==============================================================================
// registerStandardLookAndFeels and registerStandardFactories are the item library's
// (layout/items/StandardTables.cpp): the engine knows no item class.

void GuiBuilder::registerFactory (const juce::Identifier& name, ItemFactory factory)
{
    if (factory != nullptr)
        factories.emplace (name, factory);
}

juce::StringArray GuiBuilder::listItemTypeNames() const
{
    juce::StringArray names (IDs::view.toString());

    for (const auto& entry : factories)
        names.add (entry.first.toString());

    return names;
}

//==============================================================================
void GuiBuilder::buildUnderParent (juce::Component& parent)
{
    parentComponent = &parent;
    refreshComponents();

    if (toolBox != nullptr)
        toolBox->refreshAfterReload();
}

void GuiBuilder::refreshComponents()
{
    auto* parent = parentComponent.getComponent();

    if (parent == nullptr)
        return;

    refreshStyle();

    // Media classes are judged at the size the tree is built at.
    setLayoutSize (parent->getWidth(), parent->getHeight());

    // A replaced GUI tree (the editor loads another document) has a root "View" of its
    // own: the items of the old one go.
    if (rootItem != nullptr && rootItem->getConfigNode() != getRootViewNode())
    {
        if (auto* item = findItemForNode (selectedNode))
            item->setDraggable (false);

        const auto hadSelection = selectedNode.isValid();
        selectedNode = {};
        rootItem.reset();   // the overlay stays: it may be the dialog that loaded the tree

        // The editor shows the selected node: it must not go on editing one of the
        // replaced tree.
        if (hadSelection && toolBox != nullptr)
            toolBox->showSelectedNode ({});
    }

    // Building reads the Style for every item and changes none of it.
    const Stylesheet::ScopedTypeCache typeCache (stylesheet);

    auto builtNow = false;

    if (rootItem == nullptr)
    {
        // A new tree is laid out once, at the parent's size, when it gets its bounds
        // below: a layout of it while it is made would be at no size and all repeated.
        const ScopedLayoutDeferral deferral (*this);

        auto item = makeItemForNode (getRootViewNode());
        rootItem.reset (dynamic_cast<Container*> (item.get()));

        if (rootItem != nullptr)
            item.release();

        builtNow = true;
    }

    if (rootItem == nullptr)
        return;

    parent->addAndMakeVisible (*rootItem);

    const auto area = parent->getLocalBounds();

    if (builtNow && rootItem->getBounds() == area)
        rootItem->layoutChildren();
    else
        rootItem->setBounds (area);

    rootItem->setEditing (editMode);
}

std::unique_ptr<GuiItem> GuiBuilder::makeItemForNode (const juce::ValueTree& node)
{
    std::unique_ptr<GuiItem> item;

    if (node.hasType (IDs::view))
    {
        if (node == getRootViewNode())
            item = std::make_unique<RootItem> (*this, node);
        else
            item = std::make_unique<Container> (*this, node);

        item->configureItem();
        item->createChildItems();
        return item;
    }

    const auto found = factories.find (node.getType());

    if (found == factories.end())
        return nullptr;

    item = found->second (*this, node);

    if (item != nullptr)
        item->configureItem();

    return item;
}

void GuiBuilder::layoutToParent()
{
    auto* parent = parentComponent.getComponent();

    if (parent == nullptr)
        return;

    const auto area = parent->getLocalBounds();

    if (rootItem != nullptr)
    {
        setLayoutSize (area.getWidth(), area.getHeight());

        if (rootItem->getBounds() != area)
            rootItem->setBounds (area);
        else
            rootItem->layoutChildren();
    }

    if (overlay != nullptr)
    {
        if (overlay->getBounds() != area)
            overlay->setBounds (area);
        else
            overlay->resized();
    }

    parent->repaint();
}

void GuiBuilder::showOverlay (std::unique_ptr<juce::Component> component)
{
    auto* parent = parentComponent.getComponent();

    if (parent == nullptr)
        return;

    overlay = std::move (component);

    if (overlay != nullptr)
    {
        parent->addAndMakeVisible (*overlay);
        layoutToParent();
    }
}

void GuiBuilder::clearGUI()
{
    auto rootView = getRootViewNode();
    rootView.removeAllChildren (&undoManager);
    rootView.removeAllProperties (&undoManager);
    refreshComponents();
}

//==============================================================================
GuiItem* GuiBuilder::findItemById (const juce::String& id) const
{
    return rootItem != nullptr ? rootItem->findItemById (id) : nullptr;
}

juce::Component* GuiBuilder::findWidgetById (const juce::String& id) const
{
    if (auto* item = findItemById (id))
        return item->innerComponent();

    return nullptr;
}

GuiItem* GuiBuilder::findItemForNode (const juce::ValueTree& node) const
{
    if (! node.isValid() || rootItem == nullptr)
        return nullptr;

    return rootItem->findItemForNode (node);
}

//==============================================================================
void GuiBuilder::attachEditor (std::unique_ptr<Editor> editor)
{
    toolBox = std::move (editor);
}

void GuiBuilder::selectNode (const juce::ValueTree& node)
{
    if (node == selectedNode)
        return;

    if (auto* previous = findItemForNode (selectedNode))
        previous->setDraggable (false);

    selectedNode = node;

    if (toolBox != nullptr)
        toolBox->showSelectedNode (node);

    if (auto* item = findItemForNode (selectedNode))
        item->setDraggable (true);

    if (auto* parent = parentComponent.getComponent())
        parent->repaint();
}

void GuiBuilder::setEditMode (bool shouldEdit)
{
    editMode = shouldEdit;

    auto* parent = parentComponent.getComponent();

    if (parent == nullptr)
        return;

    if (rootItem != nullptr)
        rootItem->setEditing (shouldEdit);

    if (! shouldEdit)
        selectNode ({});

    parent->repaint();
}

bool GuiBuilder::moveNodeInTree (juce::ValueTree node, juce::ValueTree target, int index)
{
    if (! node.isValid() || ! target.isValid())
        return false;

    // Both trees are held by value: taking the node out rebuilds items, and the caller's
    // references (an item's own node) may go with them. Checked before the node leaves
    // its parent: a node cannot go into its own subtree
    // (the tree would refuse the insert and the removed subtree would be lost), and a
    // target without a parent has no place next to it.
    if (node == target || target.isAChildOf (node))
        return false;

    const auto intoView = target.hasType (IDs::view);
    auto newParent = intoView ? target : target.getParent();

    if (! newParent.isValid())
        return false;

    undoManager.beginNewTransaction();

    auto oldParent = node.getParent();

    if (oldParent.isValid())
        oldParent.removeChild (node, &undoManager);

    if (intoView)
    {
        newParent.addChild (node, juce::isPositiveAndBelow (index, newParent.getNumChildren() + 1) ? index : -1, &undoManager);
        return true;
    }

    if (index < 0)
        index = newParent.indexOf (target);

    newParent.addChild (node, index, &undoManager);
    return true;
}

void GuiBuilder::removeClassFromTree (juce::ValueTree node, const juce::String& className)
{
    if (node.hasProperty (IDs::className))
    {
        auto classes = juce::StringArray::fromTokens (node[IDs::className].toString(), " ", {});
        classes.removeEmptyStrings();
        classes.removeString (className);
        node.setProperty (IDs::className, classes.joinIntoString (" "), &undoManager);
    }

    for (auto child : node)
        removeClassFromTree (child, className);
}

ChoicesFiller GuiBuilder::makeTriggerChoicesFiller() const
{
    return [&state = guiState] (juce::ComboBox& combo)
    {
        *combo.getRootMenu() = state.createTriggerMenu();
    };
}

ChoicesFiller GuiBuilder::makeParameterChoicesFiller() const
{
    return [&state = guiState] (juce::ComboBox& combo)
    {
        *combo.getRootMenu() = state.createParameterMenu();
    };
}

ChoicesFiller GuiBuilder::makePropertyChoicesFiller() const
{
    return [&state = guiState] (juce::ComboBox& combo)
    {
        const auto menu = state.createPropertiesMenu (combo);

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            combo.getRootMenu()->addItem (items.getItem());
    };
}

ChoicesFiller makeChoicesFiller (const juce::StringArray& choices)
{
    return [choices] (juce::ComboBox& combo)
    {
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].isNotEmpty())
                combo.addItem (choices[i], i + 1);
    };
}

//==============================================================================
void GuiBuilder::refreshStyle()
{
    auto guiTree = guiState.getGuiTree();
    auto styles = guiTree.getOrCreateChildWithName (IDs::styles, &undoManager);

    if (styles.getNumChildren() == 0)
        styles.appendChild (Stylesheet::makeBuiltInStyle(), &undoManager);

    juce::ValueTree style;
    const auto selected = styles[IDs::selected].toString();

    if (selected.isEmpty())
    {
        style = styles.getChild (0);
    }
    else
    {
        for (const auto& candidate : styles)
        {
            if (candidate[IDs::name].toString() == selected)
            {
                style = candidate;
                break;
            }
        }
    }

    stylesheet.setStyle (style);
    listenToStyle (style);
    stylesheet.updateStyleClasses();
    stylesheet.updateValidRanges();
}

juce::var GuiBuilder::getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const
{
    return stylesheet.resolveProperty (name, node);
}

juce::var GuiBuilder::builtInDefault (const juce::Identifier& name) const
{
    if (auto* value = builtInDefaults().find (name))
        return *value;

    return {};
}

void GuiBuilder::setLayoutSize (int width, int height)
{
    if (stylesheet.setWindowSize (width, height))
        return;

    stylesheet.updateValidRanges();
    reconfigureTree();
}

//==============================================================================
juce::ValueTree GuiBuilder::getRootViewNode()
{
    auto guiTree = guiState.getGuiTree();
    auto rootView = guiTree.getChildWithName (IDs::view);

    if (! rootView.isValid())
    {
        rootView = juce::ValueTree (IDs::view);
        guiTree.appendChild (rootView, &undoManager);
    }

    return rootView;
}

//==============================================================================
void GuiBuilder::refreshColours()
{
    if (rootItem != nullptr)
        rootItem->applyColours();
}

void GuiBuilder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (rootItem != nullptr)
    {
        rootItem->configureItem();
        layoutToParent();
    }

    if (onStyleStateChanged != nullptr)
        onStyleStateChanged();
}

void GuiBuilder::addLiveItem (GuiItem& item)
{
    item.liveIndex = liveItems.size();
    liveItems.push_back (&item);
}

void GuiBuilder::removeLiveItem (GuiItem& item) noexcept
{
    // The last entry takes the leaving item's place: constant time, whatever the order
    // items go in.
    const auto index = item.liveIndex;

    if (index >= liveItems.size() || liveItems[index] != &item)
        return;

    liveItems[index] = liveItems.back();
    liveItems[index]->liveIndex = index;
    liveItems.pop_back();
}

void GuiBuilder::listenToStyle (const juce::ValueTree& style)
{
    if (style == listenedStyle)
        return;

    listenedStyle.removeListener (this);
    listenedStyle = style;
    listenedStyle.addListener (this);
}

void GuiBuilder::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // A style class changed: every item that names the class follows it.
    const auto classes = listenedStyle.getChildWithName (IDs::classes);

    if (! classes.isValid() || tree == classes || ! tree.isAChildOf (classes))
        return;

    auto classNode = tree;

    while (classNode.getParent() != classes)
        classNode = classNode.getParent();

    const auto className = classNode.getType().toString();

    // Gathered first: configuring an item may make or destroy others.
    std::vector<juce::Component::SafePointer<GuiItem>> naming;

    for (auto* item : liveItems)
        if (item->getConfigNode().getProperty (IDs::className).toString().contains (className))
            naming.emplace_back (item);

    for (auto& item : naming)
        if (item != nullptr)
            item->configureItem();
}

void GuiBuilder::reconfigureTree()
{
    // A media limit was crossed while laying out: the layout that follows fits the tree.
    if (rootItem != nullptr)
        rootItem->configureItem();

    if (onStyleStateChanged != nullptr)
        onStyleStateChanged();
}

} // namespace tavrin
