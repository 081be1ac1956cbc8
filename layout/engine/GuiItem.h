#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "layout/engine/EditableProperty.h"
#include "layout/engine/ItemDecoration.h"
#include "layout/engine/StyleValues.h"

namespace tavrin
{

class GuiBuilder;
class GuiState;

/** One row of an item's colour-name table: a style property naming a colour and the
    colour id of the item's widget that it sets.
*/
struct ColourNameEntry
{
    juce::Identifier styleName;
    int colourId = 0;
};

//==============================================================================
/**
    The base of every element of a built layout: one component standing for one node of the
    layout document.

    An item usually wraps one widget (innerComponent()), draws its decoration around it,
    reads every common property of its node through the stylesheet and binds its
    visibility to a property path of the GUI state. configureItem() re-reads everything and
    may run any number of times over the item's life (after the build, after a media or
    class change, after document edits).

    Item types derive from this class, create their widget in their constructor, fill the
    colour-name table with setColourTranslation() and read their own properties in
    applyProperties(). The builder's factory table makes them.

    The widget is hidden while the item is too small to show it (less than 3 by 3 pixels
    inside the decoration) and shown again when the item grows; a widget that the program
    itself hid stays hidden.

    @see Container, GuiBuilder, ItemDecoration
*/
class GuiItem  : public juce::Component,
                 public juce::Value::Listener,
                 public juce::ValueTree::Listener,
                 public juce::DragAndDropTarget
{
public:
    //==============================================================================
    GuiItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~GuiItem() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** The wrapped widget, or nullptr (containers wrap none). */
    virtual juce::Component* innerComponent() = 0;

    /** Reads the item type's own properties; runs inside configureItem(). */
    virtual void applyProperties() = 0;

    /** Applies the decoration colours and the colour-name table to the widget. */
    virtual void applyColours();

    /** The item type's properties as the layout editor offers them; empty here. */
    virtual std::vector<EditableProperty> editableProperties();

    /** The item's table of style colour names and widget colour ids (the layout editor
        offers a colour row per distinct name). */
    const std::vector<ColourNameEntry>& getColourTranslation() const noexcept   { return colourTranslation; }

    /** The parameter a MIDI controller dropped on the item is mapped to; empty here. */
    virtual juce::String boundParameterId();

    /** This item when its node's own "id" attribute is exactly the text, else nullptr.
        Containers search their subtree, depth first.
    */
    virtual GuiItem* findItemById (const juce::String& id);

    virtual bool isContainerItem() const;

    /** Builds one child item per child node; nothing for widget items. */
    virtual void createChildItems();

    /** Lays out the children; widget items place their widget. */
    virtual void layoutChildren();

    /** This item when it stands for that node (the same shared tree), else nullptr. */
    virtual GuiItem* findItemForNode (const juce::ValueTree& node);

    /** In edit mode a click reaches the item instead of its widget. */
    virtual void setEditing (bool shouldEdit);

    //==============================================================================
    /** Full configuration from the style: look-and-feel, decoration, component settings,
        flex item, position, colours, the item's own properties and the edit flag.
    */
    void configureItem();

    /** The widget's settings from the style, then the visibility binding; nothing for an
        item without a widget. */
    void configureComponent();
    void configureFlexItem();
    void configurePosition();

    /** The item's bounds in a reference rectangle, from "pos-x", "pos-y", "pos-width" and
        "pos-height" (pixels, or percent of the reference's width and height).
    */
    juce::Rectangle<int> positionInArea (juce::Rectangle<int> reference) const;

    /** Edit mode: writes the item's bounds back into its node, in pixels or percent as
        each position was written.
    */
    void savePosition();

    /** Edit mode: gives the selected item a resize frame and lets it be dragged, inside a
        container that lays out absolutely.
    */
    void setDraggable (bool shouldBeDraggable);

    /** The style names of the colour-name table, in order, without repetitions. */
    juce::StringArray listColourPropertyNames() const;

    //==============================================================================
    /** The stylesheet's value of a property for this item's node (void when nothing sets it). */
    juce::var getProperty (const juce::Identifier& name) const;

    GuiBuilder& getBuilder() const noexcept                { return builder; }
    GuiState& getGuiState() const;
    const juce::ValueTree& getConfigNode() const noexcept  { return configNode; }

    ItemDecoration& getDecoration() noexcept               { return decoration; }
    const juce::FlexItem& getFlexItem() const noexcept     { return flexItem; }

    /** The decoration's content area of the local bounds: where the widget goes. */
    juce::Rectangle<int> getClientBounds() const;

    juce::String getTabCaption (const juce::String& defaultText) const;
    juce::Colour getTabColour() const;

    /** The layout mode of the parent container, 0 when the parent is not a container. */
    int getParentLayoutMode() const;

    //==============================================================================
    void valueChanged (juce::Value&) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    //==============================================================================
    /** The resize frame of the selected item in edit mode. */
    class BorderDragger  : public juce::ResizableBorderComponent
    {
    public:
        explicit BorderDragger (juce::Component& componentToResize);

        std::function<void()> onMouseDown, onDrag, onMouseUp;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BorderDragger)
    };

protected:
    //==============================================================================
    /** Item constructors fill the table of style colour names and widget colour ids. */
    void setColourTranslation (std::vector<ColourNameEntry> entries);

    /** The widget settings of configureComponent(): id, tooltip, accessibility, title,
        description, help text and focus order. */
    void configureWidget (juce::Component& widget);

    /** The visibility binding of configureComponent(): the item follows the property path
        that "visibility" names (when it names one). */
    void bindVisibility();

    /** Binds a Value to the property path a property names, when it names one. A given
        listener starts listening to the value just before its first binding (a value
        that is never bound costs no registration). */
    bool bindToPropertyPath (juce::Value& value, const juce::Identifier& property,
                             juce::Value::Listener* listener = nullptr);

    GuiBuilder& builder;
    juce::ValueTree configNode;
    ItemDecoration decoration;
    juce::FlexItem flexItem;

private:
    //==============================================================================
    void placeInnerComponent();
    GuiItem* findParentItem() const;
    void moveNodeOntoThis (const juce::ValueTree& node);

    std::vector<ColourNameEntry> colourTranslation;
    std::vector<juce::Identifier> colourPropertyNames;   // the style names, interned once
    std::unique_ptr<BorderDragger> borderDragger;
    std::unique_ptr<juce::ComponentDragger> componentDragger;
    juce::Value visibility;
    juce::String highlightText;
    RelativeBox position;

    // Its place in the builder's list of live items (see GuiBuilder::addLiveItem).
    friend class GuiBuilder;
    size_t liveIndex = 0;

    // Set while the widget is hidden because the item is too small for it. Only then does
    // growing the item show the widget again.
    bool widgetHiddenForSize = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiItem)
};

} // namespace tavrin
