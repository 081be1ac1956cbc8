#pragma once

#include "layout/engine/EditableProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

class GuiBuilder;

//==============================================================================
/**
    The property panel of the layout editor's tool box: the rows of one node (a layout
    element, or an entry of the current Style's "Types", "Nodes", "Classes" or
    "Palettes") in sections, a style menu that picks which Style entry to edit and
    creates or deletes classes, and a field with "+" that adds a colour to the current
    palette.

    Every edit goes through the builder's undo manager.

    @code
    tavrin::PropertiesEditor properties { builder };
    properties.setStyle (builder.getStylesheet().getCurrentStyle());
    properties.showNode (selectedNode);
    @endcode

    @see StylePropertyComponent, ToolBox
*/
class PropertiesEditor  : public juce::Component,
                          private juce::ValueTree::Listener
{
public:
    explicit PropertiesEditor (GuiBuilder& builder);
    ~PropertiesEditor() override;

    //==============================================================================
    /** The Style whose entries the menu offers; the editor follows its changes. */
    void setStyle (const juce::ValueTree& style);

    /** Shows a node's rows; an invalid node shows "Nothing selected". */
    void showNode (const juce::ValueTree& node);

    /** Rebuilds the style menu from the Style's entries. */
    void refreshStyleMenu();

    void styleMenuChanged();
    void showNewClassDialog();
    void newClassDialogClosed (int result);
    void deleteClass (const juce::String& name);
    void addPaletteColourFromField();

    //==============================================================================
    const juce::ValueTree& getShownNode() const noexcept     { return node; }
    const juce::ValueTree& getStyle() const noexcept         { return style; }
    juce::ComboBox& getStyleMenu() noexcept                  { return styleMenu; }
    juce::PropertyPanel& getPropertyPanel() noexcept         { return properties; }
    juce::TextEditor& getNewColourField() noexcept           { return newColourName; }
    juce::TextButton& getAddButton() noexcept                { return addButton; }
    juce::AlertWindow* getNewClassDialog() const noexcept    { return newClassDialog.get(); }

    /** A name as the editor writes it into the layout: ".&$@ " become "---__" as the
        designer expects, and whatever else could not stand in an XML name becomes "_",
        with "_" in front of a leading digit, hyphen or full stop, so that the saved
        layout always loads again. Empty stays empty. */
    static juce::String makeStyleName (const juce::String& text);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}

    void showPaletteColours();
    void addNodeOrClassSection();
    void addDecoratorSection();
    void addItemSection();
    void addContainerSection();
    void addTypeSection (const juce::String& typeName);

    GuiBuilder& builder;
    juce::UndoManager* undoManager;
    juce::ComboBox styleMenu;
    juce::PropertyPanel properties;
    juce::TextEditor newColourName;
    juce::TextButton addButton { "+" };
    juce::ValueTree style;
    juce::ValueTree node;
    std::unique_ptr<juce::AlertWindow> newClassDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesEditor)
};

/** The row for an item's editable property over a node, or null (colour entries get
    their rows from the item's colour names). */
std::unique_ptr<juce::PropertyComponent> makeStylePropertyComponent (GuiBuilder& builder,
                                                                     const EditableProperty& property,
                                                                     const juce::ValueTree& node);

} // namespace tavrin
