#pragma once

#include "layout/engine/EditableProperty.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/Stylesheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

namespace tavrin
{

class Container;
class GuiBuilder;
class GuiItem;

/** Makes the item of one layout node. */
using ItemFactory = std::unique_ptr<GuiItem> (*) (GuiBuilder& builder, const juce::ValueTree& node);

/** The item factory table: element name to factory, ordered by the names' text. */
using ItemFactoryMap = std::map<juce::Identifier, ItemFactory, IdentifierTextOrder>;

//==============================================================================
/**
    The building side of one layout-engine instance: it owns the stylesheet and the undo
    manager through which every change to the GUI tree goes, keeps the engine's tables
    (the look-and-feels; the built-in property defaults that end every stylesheet lookup)
    and chooses the Style that the stylesheet reads.

    A panel owns a GuiState and a GuiBuilder made from it, the builder declared after the
    state so that it is destroyed first:

    @code
    tavrin::GuiState state;
    tavrin::GuiBuilder builder { state };

    setSize (573, 398);
    builder.registerStandardLookAndFeels();
    builder.registerStandardFactories();
    state.setTriggerAction ("gain_change", [this] { gainChanged(); });
    state.loadGuiXml (layoutText);
    builder.buildUnderParent (*this);

    if (auto* gain = builder.findWidgetById<juce::Slider> ("slider_gain"))
        ...

    void resized() override    { builder.layoutToParent(); }
    @endcode

    The two standard tables (registerStandardLookAndFeels, registerStandardFactories) hold
    the item classes and looks of the item library, and are defined there: a program that
    uses them links layout_items, which brings this engine with it.

    The item tree is built once, on the first build under a parent, and kept sized to the
    parent by layoutToParent(). Elements are made by the item factory table (the first
    registration of a name wins); "View" elements become containers, the first "View" of
    the document the root item.

    The builder listens to the style classes: when a class's "active" value changes, it
    configures the item tree again (asynchronously, once per delivered change message).
    When the layout size leaves the stylesheet's valid range, a media class may have
    changed state, and it does the same.

    Message thread only.

    @see GuiState, Stylesheet
*/
class GuiBuilder : public juce::ChangeListener,
                   public StylesheetOwner,
                   private juce::ValueTree::Listener
{
public:
    /** Makes the stylesheet and chooses the Style once, which adds a "Styles" child with
        the built-in Style to the GUI tree when it has none. The state must outlive the
        builder. */
    explicit GuiBuilder (GuiState& state);

    ~GuiBuilder() override;

    //==============================================================================
    /** Registers the eleven standard look-and-feels with the stylesheet, one new object
        per name: "LookAndFeel_V1" (the framework's own), "LookAndFeel_V2", "_V3", "_V4",
        "TavrinCrest" (the default of every item), "Skeuomorphic", "CustomBarLookAndFeel",
        "CustomSliderLookAndFeel", "CustomProgressLookAndFeel",
        "CustomSliderLookAndFeel_NoForeImage" and "CustomTextEditor". A name already
        registered keeps its first object.

        Defined in the item library (layout_items, layout/items/StandardTables.cpp), which
        holds the looks. */
    void registerStandardLookAndFeels();

    /** Registers the item classes of the sixteen standard element names, "Slider" ...
        "WebBrowserComponent" (the web view only where the framework's browser is built).
        A name already registered keeps its first factory.

        Defined in the item library (layout_items, layout/items/StandardTables.cpp), which
        holds the item classes. */
    void registerStandardFactories();

    /** Registers a factory for an element name; a name already registered keeps its first
        factory. */
    void registerFactory (const juce::Identifier& name, ItemFactory factory);

    /** "View", then the registered element names in text order. */
    juce::StringArray listItemTypeNames() const;

    //==============================================================================
    /** Builds the item tree under a parent component (once) and fits it to the parent. */
    void buildUnderParent (juce::Component& parent);

    /** Builds the root item when there is none, or when the GUI tree's root "View" is no
        longer the one it stands for (the tree was replaced: its selection goes too, and
        the editor is told), and places it in the parent, filling it. Nothing happens
        without a parent. */
    void refreshComponents();

    /** A new, configured item for a node with its children built, or null when no factory
        serves the node's element. */
    std::unique_ptr<GuiItem> makeItemForNode (const juce::ValueTree& node);

    /** Fits the root item (and the overlay) to the parent and lays the tree out, also when
        the size has not changed. Call it from the parent's resized(). */
    void layoutToParent();

    /** Shows a component over the item tree (the editor's dialogs); it replaces and deletes
        the previous one. Without a parent the component is deleted. */
    void showOverlay (std::unique_ptr<juce::Component> component);

    /** Empties the root "View" (undoably) and builds again. */
    void clearGUI();

    //==============================================================================
    /** The first item, depth first, whose node's own "id" is exactly the text, or null. */
    GuiItem* findItemById (const juce::String& id) const;

    /** The same, as the class the caller expects: null when there is no such item or it is
        of another class. */
    template <typename ItemType>
    ItemType* findItemById (const juce::String& id) const
    {
        return dynamic_cast<ItemType*> (findItemById (id));
    }

    /** The widget of the item with that id, or null (containers wrap no widget). */
    juce::Component* findWidgetById (const juce::String& id) const;

    /** The widget of the item with that id as the class the caller expects, or null when
        there is none or it is of another class:

        @code
        if (auto* slider = builder.findWidgetById<juce::Slider> ("slider_gain"))
            slider->setValue (gain);
        @endcode
    */
    template <typename WidgetType>
    WidgetType* findWidgetById (const juce::String& id) const
    {
        return dynamic_cast<WidgetType*> (findWidgetById (id));
    }

    /** The item standing for a node, or null. */
    GuiItem* findItemForNode (const juce::ValueTree& node) const;

    /** The root item, or null before the first build. */
    Container* getRootItem() const noexcept               { return rootItem.get(); }

    juce::Component* getParentComponent() const noexcept  { return parentComponent.getComponent(); }

    //==============================================================================
    /** Nested configurations and builds skip their own layout while one of these lives:
        the container that started them lays its whole subtree out once afterwards. */
    class ScopedLayoutDeferral
    {
    public:
        explicit ScopedLayoutDeferral (GuiBuilder& b) noexcept : builder (b)   { ++builder.layoutDeferrals; }
        ~ScopedLayoutDeferral() noexcept                                        { --builder.layoutDeferrals; }

    private:
        GuiBuilder& builder;
        JUCE_DECLARE_NON_COPYABLE (ScopedLayoutDeferral)
    };

    bool areLayoutsDeferred() const noexcept               { return layoutDeferrals > 0; }

    //==============================================================================
    /** What the builder tells the layout editor attached to it. The editor's tool box
        (tavrin::ToolBox, in the layout_editor library) implements it; the engine knows
        no more of the editor than this.
    */
    class Editor
    {
    public:
        virtual ~Editor() = default;

        /** The GUI tree was built (or replaced): the editor's views follow it. */
        virtual void refreshAfterReload() {}

        /** A node was selected: the editor's tree shows its row and its properties
            editor shows the node. */
        virtual void showSelectedNode (const juce::ValueTree&) {}
    };

    /** Attaches (and owns) the layout editor's tool box; null detaches it. */
    void attachEditor (std::unique_ptr<Editor> editor);
    Editor* getEditor() const noexcept                    { return toolBox.get(); }

    juce::ValueTree getSelectedNode() const               { return selectedNode; }
    bool isEditModeOn() const noexcept                    { return editMode; }

    /** Selects a node for the editor: its item gets the resize frame. */
    void selectNode (const juce::ValueTree& node);

    /** Switches the items' edit mode; switching it off deselects. */
    void setEditMode (bool shouldEdit);

    /** Moves a node into a "View" target at an index (appended when out of range), or next
        to another target, just before it for a negative index. One undoable transaction.

        A move that has nowhere to put the node changes nothing: onto the node itself or
        into its own subtree, or next to a target that has no parent. Returns whether the
        node moved. */
    bool moveNodeInTree (juce::ValueTree node, juce::ValueTree target, int index);

    /** Removes a class name from the "class" text of a node and all nodes below it. */
    void removeClassFromTree (juce::ValueTree node, const juce::String& className);

    ChoicesFiller makeTriggerChoicesFiller() const;
    ChoicesFiller makeParameterChoicesFiller() const;
    ChoicesFiller makePropertyChoicesFiller() const;

    /** Every button of this layout with a radio handler; the handlers keep it. */
    std::vector<juce::Button*>& getRadioButtons() noexcept   { return radioButtons; }

    //==============================================================================
    /** Chooses the current Style: the GUI tree's "Styles" child (created when missing,
        and given the built-in Style when empty), then the child its "selected" names,
        or its first child. The stylesheet then re-reads its palette, rebuilds its style
        classes and recomputes its valid size range. Undoable. */
    void refreshStyle();

    /** The stylesheet's value of a property for a node (the node itself first). */
    juce::var getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const;

    /** The built-in default of a property: "flex-direction" "row", "flex-wrap" "nowrap",
        "flex-align-content", "flex-align-items" and "flex-align-self" "stretch",
        "flex-justify-content" "start", "flex-order" 0, "flex-grow" and "flex-shrink"
        1.0, "min-width" and "min-height" 0.0, "display" "flexbox", "caption-placement"
        "centred-top", "lookAndFeel" "TavrinCrest", "font-size" 12.0; void otherwise. */
    juce::var builtInDefault (const juce::Identifier& name) const override;

    /** Tells the stylesheet the size the layout is laid out at. When the size leaves the
        valid range, the range is recomputed and the item tree is configured again, so
        media classes are re-evaluated; inside the range nothing else happens.

        Laying the tree out to its parent calls this with the parent's size, and so does
        the build, before it configures the first item: media classes are judged at the
        size the layout is built at, not at 0 x 0. */
    void setLayoutSize (int width, int height);

    /** Called after each change of the style in force that makes the builder configure
        the item tree again: a media limit crossed, a style class's "active" value
        changed. It is called whether or not a tree has been built yet, after the tree
        (when there is one) has been configured and laid out again. */
    std::function<void()> onStyleStateChanged;

    //==============================================================================
    GuiState& getGuiState() override                     { return guiState; }
    juce::ValueTree getGuiTree() const                    { return guiState.getGuiTree(); }
    Stylesheet& getStylesheet() noexcept                  { return stylesheet; }
    const Stylesheet& getStylesheet() const noexcept      { return stylesheet; }
    juce::UndoManager& getUndoManager() override          { return undoManager; }

    /** The GUI tree's first "View" child, appended (undoably) when there is none. */
    juce::ValueTree getRootViewNode();

    //==============================================================================
    /** The item tree re-applies its colours (after a palette change). */
    void refreshColours() override;

    /** A style class's "active" value changed: the tree is configured again. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    juce::ChangeListener& getStyleClassListener() override     { return *this; }

    void reconfigureTree();

    void releaseItems();

    // The builder listens to the current Style once for all its items: an edit of a
    // style class reconfigures every live item whose node names the class.
    friend class GuiItem;
    void addLiveItem (GuiItem& item);
    void removeLiveItem (GuiItem& item) noexcept;
    void listenToStyle (const juce::ValueTree& style);
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::UndoManager undoManager;
    Stylesheet stylesheet { *this };
    juce::Component::SafePointer<juce::Component> parentComponent;
    GuiState& guiState;

    // Declared before the items, so it outlives them whatever order they go in: every
    // radio handler takes its button out of it when it is destroyed.
    std::vector<juce::Button*> radioButtons;

    // Every item made with this builder, in or out of the tree; declared before the items
    // so that it outlives them. Each item keeps its own index here.
    std::vector<GuiItem*> liveItems;
    juce::ValueTree listenedStyle;

    std::unique_ptr<Container> rootItem;
    std::unique_ptr<juce::Component> overlay;
    ItemFactoryMap factories;
    bool editMode = false;
    juce::ValueTree selectedNode;
    std::unique_ptr<Editor> toolBox;
    int layoutDeferrals = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiBuilder)
};

} // namespace tavrin
