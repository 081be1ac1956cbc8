#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A label look that draws bold text in the label's own typeface.

    The program's fonts are made from TrueType data stored inside it and have no bold
    face; asking the framework for a bold version of such a font drops the stored
    typeface and looks for a system font of that name instead, which draws Chinese as
    empty boxes where no such font is installed. This look keeps the label's regular
    stored font and thickens its glyph outlines instead.
*/
class EmboldenedLabelLook  : public juce::LookAndFeel_V4
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** How much thicker each stroke gets, as a fraction of the font's height. */
    static constexpr float strokeFraction = 0.045f;
};
