#pragma once

#include "app/NoiseControlApplication.h"

/**
    The look of the language button on the main window's title bar: the name of the
    chosen language in grey ("English" in the Latin font, "简体中文" in the CJK one) over
    the combo-box picture. While the drop-down is open the picture is left out, as the
    drop-down's own box lies behind the button then.

    The window sets both flags: `english` when a language is chosen, `menuOpen` when the
    drop-down opens or closes.

    @see NoiseControlApplication::CustomPopupbox
*/
class NoiseControlApplication::TransparentButtonLookAndFeel  : public juce::LookAndFeel_V4
{
public:
    TransparentButtonLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The caption this look draws for a language. */
    static juce::String captionFor (bool english);

    bool menuOpen = false;
    bool english = true;

private:
    juce::Image comboBoxPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentButtonLookAndFeel)
};

//==============================================================================
/** The background of the language drop-down: the pop-up menu picture, stretched over
    the box (92 x 90 under the language button). */
class NoiseControlApplication::CustomPopupbox  : public juce::Component
{
public:
    CustomPopupbox();

    void paint (juce::Graphics&) override;

private:
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPopupbox)
};
