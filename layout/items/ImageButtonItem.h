#pragma once

#include "layout/engine/GuiItem.h"

namespace tavrin
{

//==============================================================================
/**
    A juce::ImageButton that writes its text over its state image: on one line inside the
    button, shortened with an ellipsis when it does not fit, in the button's
    TextButton::buttonColourId colour, at a chosen height, plain or bold, placed by a
    justification name ("centred" when the name is empty or unknown).

    @see ImageButtonItem
*/
class ImageTextButton  : public juce::ImageButton
{
public:
    ImageTextButton();
    ~ImageTextButton() override;

    /** A justification name ("centred", "centred-left", ...) placing the text. */
    void setJustificationName (const juce::String& name);
    const juce::String& getJustificationName() const noexcept     { return justificationName; }

    /** The text height, read as a number when the button paints. */
    void setFontSize (const juce::var& size);
    const juce::var& getFontSize() const noexcept                  { return fontSize; }

    void setFontBold (bool shouldBeBold);
    bool isFontBold() const noexcept                               { return fontBold; }

    /** The font and the placement the text is painted with. */
    juce::Font getTextFont() const;
    juce::Justification getTextJustification() const;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String justificationName;
    juce::var fontSize;
    bool fontBold = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageTextButton)
};

//==============================================================================
/**
    The layout element "ImageButton": one ImageTextButton showing the stored images that
    "normal_image", "over_image" and "down_image" name, stretched to the button's size, at
    opacity 1 with a black overlay of alpha 1 in every state, and clickable over its whole
    area. A click runs the trigger that "onClick" names.

    Properties read through the stylesheet: the three images, "text", "justification",
    "font-size", "font-bold", "onClick", and the colour "text-color" (the text).

    Programs find the button by id and use it as a juce::ImageButton (or as an
    ImageTextButton), setting its text and visibility directly:

    @code
    if (auto* upgrade = builder.findWidgetById<juce::ImageButton> ("updatebtn_repare"))
        upgrade->setButtonText ("Upgrade now");
    @endcode

    @see ImageTextButton
*/
class ImageButtonItem  : public GuiItem
{
public:
    ImageButtonItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~ImageButtonItem() override;

    //==============================================================================
    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    ImageTextButton& getButton() noexcept                 { return button; }

    /** The overlay colour of every state: black at alpha 1 of 255, which leaves the
        images as they are. */
    static constexpr juce::uint32 overlayColour = 0x01000000;

private:
    ImageTextButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButtonItem)
};

} // namespace tavrin
