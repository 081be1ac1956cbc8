#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

//==============================================================================
/**
    Draws a linear juce::Slider as a progress bar: a box in the slider's
    Slider::backgroundColourId colour with the share of the progress image that the
    value stands for, stretched over the filled part. No thumb is drawn and the thumb
    radius is 0, so the value range spans the whole slider.

    Horizontal sliders fill from the left edge of the slider area to the value; vertical
    ones from the value down to the bottom edge. The filled part always starts at the
    slider area's own edge, wherever the slider area lies inside the slider (beside a
    text box, for instance).

    The update panel's progress display is a slider drawn by this look:

    @code
    look.setProgressImage (progressPicture);
    progressSlider.setLookAndFeel (&look);
    progressSlider.setValue (57.0);      // of 0..100: 57 % of the picture shows
    @endcode

    @see SliderItem, ProgressBarItem
*/
class CustomProgressLookAndFeel  : public juce::LookAndFeel_V4
{
public:
    CustomProgressLookAndFeel();
    ~CustomProgressLookAndFeel() override;

    /** Stores the progress image; an image equal to the stored one is left in place. */
    void setProgressImage (const juce::Image& image);

    const juce::Image& getProgressImage() const noexcept      { return progressImage; }

    //==============================================================================
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    int getSliderThumbRadius (juce::Slider&) override;

private:
    juce::Image progressImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomProgressLookAndFeel)
};

} // namespace tavrin
