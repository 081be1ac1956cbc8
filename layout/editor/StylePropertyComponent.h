#pragma once

#include "layout/engine/EditableProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

class GuiBuilder;

//==============================================================================
/**
    One row of the properties editor: it edits one property of one node (a layout
    element, or an entry of the current Style's "Types", "Nodes", "Classes" or
    "Palettes").

    The row shows the value the stylesheet cascade resolves for the node. When the node
    holds the value itself the row is bound: its control edits the node's property
    directly, through the builder's undo manager. Otherwise the row is detached: it shows
    the inherited (or built-in default) value in the disabled-text colour, its tooltip
    tells where the value comes from ("Class: loud (double-click)"), and the first edit
    writes an own value into the node. Double-clicking a detached row shows the node
    that supplies the value in the tool box's properties editor; "X" removes the node's
    own value again.

    Subclasses make the control (the editor) in their constructor and implement
    refresh(); the bool, text and choice rows bind through bindEditorValue().

    @see StyleBoolPropertyComponent, StyleTextPropertyComponent,
         StyleChoicePropertyComponent, StyleColourPropertyComponent
*/
class StylePropertyComponent  : public juce::PropertyComponent,   // (a juce::SettableTooltipClient too)
                                private juce::ValueTree::Listener
{
public:
    StylePropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);
    ~StylePropertyComponent() override;

    //==============================================================================
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Looks the value up again and shows it. */
    void refresh() override = 0;

    //==============================================================================
    /** The value to show: the cascade's value, or the built-in default when nothing in
        the cascade sets the property. Updates the tooltip, the remove button and the
        node the value comes from. */
    juce::var lookupValue();

    /** Removes the node's own value (one undoable step) and refreshes. */
    void removeProperty();

    /** The node that supplied the value shown (the node itself for an own value, invalid
        for a built-in default). */
    const juce::ValueTree& getInheritedFrom() const noexcept   { return inheritedFrom; }
    const juce::ValueTree& getNode() const noexcept            { return node; }
    const juce::Identifier& getProperty() const noexcept       { return property; }
    bool isOwnValue() const noexcept                           { return node.isValid() && inheritedFrom == node; }

    juce::Component* getEditor() const noexcept                { return editor.get(); }
    juce::TextButton& getRemoveButton() noexcept               { return removeButton; }

protected:
    /** Writes a value into the node's property through the undo manager (nothing for an
        invalid node). */
    void writeValue (const juce::var& value);

    /** The refresh of the bool, text and choice rows: with an own value the control's
        value refers to the node's property; otherwise it is detached and shows the
        resolved value through showDetached. Rebinding to the same property is skipped:
        every new juce::Value over a property notifies at once, so binding afresh on
        each refresh would call back into the row from inside its own refresh. */
    void bindEditorValue (juce::Value& editorValue, const std::function<void (const juce::var&)>& showDetached);

    /** True while refresh() (re)binds the control: the change notifications that binding
        sends are no edits and must not be written back. */
    bool isRefreshing() const noexcept                         { return refreshing; }

    /** The area right of the name: the editor and the buttons share it. */
    juce::Rectangle<int> getValueArea() const;

    GuiBuilder& builder;
    juce::Identifier property;
    juce::ValueTree node;
    juce::ValueTree inheritedFrom;
    std::unique_ptr<juce::Component> editor;
    juce::TextButton removeButton { "X" };

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    bool bound = false;
    bool refreshing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylePropertyComponent)
};

//==============================================================================
/** A toggle row: a click writes the toggle's state into the node. */
class StyleBoolPropertyComponent  : public StylePropertyComponent
{
public:
    StyleBoolPropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);

    void refresh() override;
    void toggleClicked();

    juce::ToggleButton* getToggle() const noexcept   { return dynamic_cast<juce::ToggleButton*> (editor.get()); }
};

//==============================================================================
/** A text row: a label edited with a single click; a finished edit writes its text. */
class StyleTextPropertyComponent  : public StylePropertyComponent
{
public:
    StyleTextPropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);

    void refresh() override;
    void textEdited();

    juce::Label* getLabel() const noexcept   { return dynamic_cast<juce::Label*> (editor.get()); }
};

//==============================================================================
/** A choice row: a combo box offering a fixed list or what a filler puts in; the chosen
    (or typed) text is written into the node. Choosing another "lookAndFeel" refreshes
    every row of the panel, since the looks decide what other rows offer. */
class StyleChoicePropertyComponent  : public StylePropertyComponent,
                                      private juce::Value::Listener
{
public:
    StyleChoicePropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node,
                                  const juce::StringArray& choices);
    StyleChoicePropertyComponent (GuiBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node,
                                  ChoicesFiller filler);
    ~StyleChoicePropertyComponent() override;

    void refresh() override;
    void comboChanged();

    juce::ComboBox* getComboBox() const noexcept   { return dynamic_cast<juce::ComboBox*> (editor.get()); }

private:
    void buildComboBox();
    void valueChanged (juce::Value&) override;

    juce::StringArray choices;
    ChoicesFiller choicesFiller;
    juce::Value proxy;
    bool updating = false;
};

//==============================================================================
/**
    Edits a list of names held as one text with a separator (a node's "class"): a label
    bound to the value, and a "..." menu that ticks the names the list holds; choosing a
    name removes it when ticked and appends it otherwise.
*/
class MultiListPropertyComponent  : public juce::PropertyComponent
{
public:
    MultiListPropertyComponent (const juce::Value& valueToControl, const juce::String& propertyName,
                                const juce::StringArray& choices, const juce::String& separator);

    void resized() override;
    void refresh() override {}

    /** The label's text with empty parts dropped, set back asynchronously. */
    void normaliseText();

    /** The menu of choices as showChoicesMenu shows it; each item's action sets the text. */
    juce::PopupMenu makeChoicesMenu();
    void showChoicesMenu();

    juce::Label& getLabel() noexcept             { return textLabel; }
    juce::TextButton& getMenuButton() noexcept   { return menuButton; }

private:
    juce::StringArray splitText() const;

    juce::StringArray choices;
    juce::String separator;
    juce::Label textLabel;
    juce::TextButton menuButton { "..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiListPropertyComponent)
};

/** Shows a node in the properties editor of the builder's tool box, when there is one. */
void showNodeInToolBox (GuiBuilder& builder, const juce::ValueTree& node);

} // namespace tavrin
