#pragma once

#include "layout/items/JuceLookAndFeels.h"

namespace tavrin
{

//==============================================================================
/**
    The engine's default look, registered as "TavrinCrest": every item that names no
    other look gets it. It sets no colours of its own; everything it draws takes the
    widget's colours (the widget's own, else its look-and-feel chain), so a layout's
    colour properties decide how it looks.

    - Rotary sliders: a track arc in the outline colour with the value arc in the fill
      colour over it, a shaded knob with a ring and a pointer; large knobs get nine tick
      dots around them, and knobs over 180 pixels in both directions nine scale texts.
      A disabled slider shows a flat knob, no value arc, and a grey-ish pointer.
    - Combo boxes: a plain rounded box (square inside property panels) with no arrow;
      its text spans the whole box but one pixel.
    - Tab buttons: a shaded tab with one-pixel outline strips on the sides away from
      the content, the text turned for tabs at the left and right.
    - Popup-menu items as every standard look draws them (drawStandardPopupMenuItem).

    Everything else is the framework's look of version 4.
*/
class LookAndFeel  : public JuceLookAndFeel_V4
{
public:
    LookAndFeel() = default;

    //==============================================================================
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

} // namespace tavrin
