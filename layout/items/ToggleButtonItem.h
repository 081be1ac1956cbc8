#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/engine/ParameterBindings.h"

namespace tavrin
{

//==============================================================================
/**
    A juce::ToggleButton drawn entirely from pictures: a background image filling the
    button and a fore image in a rectangle of its own, one pair for the off (normal), on
    (down) and disabled states, with the button text in a second rectangle. The over
    images are kept but never drawn.

    The rectangles are texts of four integers x, y, width, height ("10,5,80,20" or
    "0 0 16 16"); an empty text draws nothing there, and null images draw nothing.

    The text is drawn in the ToggleButton's textColourId colour when off, tickColourId
    when on and tickDisabledColourId when disabled.

    @see ToggleButtonItem
*/
class customToggleButton  : public juce::ToggleButton
{
public:
    customToggleButton();
    ~customToggleButton() override;

    /** Background images, in the order normal, over, down, disabled. */
    void setButtonImages (const juce::Image& normal, const juce::Image& over,
                          const juce::Image& down, const juce::Image& disabled);

    /** Fore images in the same order and the rectangle they are drawn into. */
    void setButtonForeImages (const juce::Image& normal, const juce::Image& over,
                              const juce::Image& down, const juce::Image& disabled,
                              const juce::String& position);

    void setTextPosition (const juce::String& position)      { textPosition = position; repaint(); }
    void setFontSize (const juce::var& size)                 { fontSize = size; repaint(); }

    const juce::String& getTextPosition() const noexcept     { return textPosition; }
    const juce::String& getForeImagePosition() const noexcept { return foreImagePosition; }

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void internalClickCallback (const juce::ModifierKeys&) override;

private:
    juce::Image backgroundImages[4];
    juce::Image foreImages[4];
    juce::String foreImagePosition;
    juce::String textPosition;
    juce::var fontSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (customToggleButton)
};

//==============================================================================
/**
    The layout element "ToggleButton": one customToggleButton. Its toggle state can be
    shared with a property path ("value"), it can join a radio group
    ("button-radio-group", any number above 0, across the whole layout) standing for a
    value ("button-radio-value") of a parameter ("parameter"), and a click runs the
    trigger that "onClick" names.

    With a "parameter" but no radio value, the button is attached to the parameter
    (a boolean parameter follows the toggle state).

    Properties read through the stylesheet: "text", "font-size", "value",
    "button-radio-group", "button-radio-value", "onClick", the images "normal_image",
    "over_image", "down_image", "disable_image", "forenormal_image", "foreover_image",
    "foredown_image", "foredisable_image", and the colours "toggle-text", "toggle-tick",
    "toggle-tick-disabled". "parameter", "text_position" and "foreimage_position" are
    read from the element itself.

    @see customToggleButton, RadioButtonHandler
*/
class ToggleButtonItem  : public GuiItem
{
public:
    ToggleButtonItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~ToggleButtonItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    customToggleButton& getButton() noexcept                      { return button; }
    RadioButtonHandler& getRadioHandler() noexcept                { return radioHandler; }
    juce::ButtonParameterAttachment* getParameterAttachment() const noexcept   { return parameterAttachment.get(); }

private:
    customToggleButton button;
    RadioButtonHandler radioHandler;
    std::unique_ptr<juce::ButtonParameterAttachment> parameterAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonItem)
};

} // namespace tavrin
