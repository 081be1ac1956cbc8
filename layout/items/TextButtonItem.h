#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/engine/ParameterBindings.h"

namespace tavrin
{

//==============================================================================
/**
    The layout element "TextButton": one juce::TextButton showing "text". A click runs
    the trigger that "onClick" names. With a radio group ("button-radio-group" above 0)
    or a "parameter" the button toggles on click; a radio group works across the whole
    layout, and with a parameter the button stands for its "button-radio-value". With a
    "parameter" but no radio value the button is attached to the parameter.

    Colours: "button-color", "button-on-color", "button-off-text", "button-on-text".

    @see RadioButtonHandler
*/
class TextButtonItem  : public GuiItem
{
public:
    TextButtonItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~TextButtonItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    juce::TextButton& getButton() noexcept                        { return button; }
    RadioButtonHandler& getRadioHandler() noexcept                { return radioHandler; }
    juce::ButtonParameterAttachment* getParameterAttachment() const noexcept   { return parameterAttachment.get(); }

private:
    juce::TextButton button;
    RadioButtonHandler radioHandler;
    std::unique_ptr<juce::ButtonParameterAttachment> parameterAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonItem)
};

//==============================================================================
/**
    The layout element "ComboBox": one juce::ComboBox whose entries come from
    "item-text" (parts separated by "|") or, with a "parameter", from the parameter's
    value names, to which it is then attached.

    Entries from "item-text" get ids counted across every configuration: an empty part
    adds no entry but uses up an id ("red||blue" gives red 1 and blue 3), and a second
    configuration appends the entries again with new ids. "text" is shown, and selects
    the entry that has it once the entries exist.

    Colours: "combo-background", "combo-text", "combo-outline", "combo-button",
    "combo-arrow", "combo-focused-outline", and for the menu "combo-menu-background",
    "combo-menu-background-highlight", "combo-menu-text", "combo-menu-text-highlight".
*/
class ComboBoxItem  : public GuiItem
{
public:
    ComboBoxItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~ComboBoxItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    juce::ComboBox& getComboBox() noexcept                        { return comboBox; }
    juce::ComboBoxParameterAttachment* getParameterAttachment() const noexcept { return parameterAttachment.get(); }

private:
    int nextItemId = 1;
    juce::ComboBox comboBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> parameterAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxItem)
};

} // namespace tavrin
