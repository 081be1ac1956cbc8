#pragma once

#include "layout/items/JuceLookAndFeels.h"

#include <map>

namespace tavrin
{

//==============================================================================
/**
    A look with moulded, hardware-like rotary knobs, registered as "Skeuomorphic".

    A knob is two pictures, a back (the dished socket with its soft rim) and a front (the
    cap with its shadow), rendered once per knob diameter and kept in a small cache; the
    value is drawn between them as a glowing pie in the slider's fill colour with a bright
    edge arc, plus a value dot on knobs of 60 pixels and more. Knobs smaller than 20 pixels
    show only a thick value arc over the socket; sliders under 16 pixels draw nothing.

    Everything else is JuceLookAndFeel_V4 (with the engine's popup-menu items).

    Message thread only: the cache is not locked.
*/
class Skeuomorphic  : public JuceLookAndFeel_V4
{
public:
    Skeuomorphic() = default;

    /** The two pictures of one knob diameter. */
    struct KnobImages
    {
        juce::Image back;    ///< diameter wide, diameter + 3 high: the socket and its lower rim
        juce::Image front;   ///< diameter square: the cap
    };

    /** The pictures for a diameter, rendered on the first request and reused after that.
        At most seven diameters are kept: a new one that finds more than six stored empties
        the cache first. */
    const KnobImages& getKnobImages (int diameter);

    //==============================================================================
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

private:
    KnobImages renderKnobImages (int diameter) const;

    std::map<int, KnobImages> knobImageCache;
    int knobImageCacheLimit = 6;

    const juce::Colour faintHighlight { 0x0AFFFFFF };
    const juce::Colour rimHighlight   { 0x2AFFFFFF };
    const juce::Colour softShade      { 0x2A000000 };
    const juce::Colour edgeShade      { 0x5C000000 };
    const juce::Colour deepShade      { 0x7A000000 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Skeuomorphic)
};

} // namespace tavrin
