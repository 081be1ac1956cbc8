#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace tavrin
{

//==============================================================================
/**
    Draws linear sliders with pictures: a fore image stretched behind the slider, the
    track as a line whose left part runs from the track colour into the background colour
    and whose part beyond the thumb is the track colour, and a thumb image at its own size.
    Both track lines and the thumb of horizontal sliders sit 10 pixels below the slider's
    centre line, where the fore image's groove is.

    The thumb is the first of four thumb images; it also sets the thumb radius, so the
    slider's value range ends half a thumb inside either end. The slider item gives the
    look the images a layout names ("thumbnormal_image", "forenormal_image"); a program
    can give them directly:

    @code
    look.setImages (thumb, thumb, thumb, thumb);
    look.setForeImage (groove);
    slider.setLookAndFeel (&look);
    @endcode

    Colours come from the slider: Slider::trackColourId and Slider::backgroundColourId;
    rotary sliders are drawn as an arc in the rotary colours with a small thumb dot, no
    image. A null image draws nothing and gives a thumb radius of 0.

    One look object may serve many sliders; the images set last are used by all of them.

    @see CustomSliderLookAndFeel_NoForeImage, SliderItem
*/
class CustomSliderLookAndFeel  : public juce::LookAndFeel_V4
{
public:
    CustomSliderLookAndFeel();
    ~CustomSliderLookAndFeel() override;

    //==============================================================================
    /** Stores the four thumb images; only the first one is drawn. An image equal to the
        one already stored is left in place. */
    void setImages (const juce::Image& thumb1, const juce::Image& thumb2,
                    const juce::Image& thumb3, const juce::Image& thumb4);

    /** Stores the image drawn stretched behind the slider. */
    void setForeImage (const juce::Image& image);

    const juce::Image& getForeImage() const noexcept           { return foreImage; }

    /** One of the four thumb images (0 to 3); a null image for another index. */
    juce::Image getThumbImage (int index) const;

    //==============================================================================
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

    int getSliderThumbRadius (juce::Slider&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    juce::Image foreImage;
    std::array<juce::Image, 4> thumbImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderLookAndFeel)
};

//==============================================================================
/**
    Draws linear sliders with a thumb picture and no fore image: a bar one fifth of the
    slider's width thick in the background colour, the part beyond the thumb stroked in the
    track colour, and the first of four thumb images at its own size on the centre line.

    @see CustomSliderLookAndFeel
*/
class CustomSliderLookAndFeel_NoForeImage  : public juce::LookAndFeel_V4
{
public:
    CustomSliderLookAndFeel_NoForeImage();
    ~CustomSliderLookAndFeel_NoForeImage() override;

    /** Stores the four thumb images; only the first one is drawn. */
    void setImages (const juce::Image& thumb1, const juce::Image& thumb2,
                    const juce::Image& thumb3, const juce::Image& thumb4);

    /** One of the four thumb images (0 to 3); a null image for another index. */
    juce::Image getThumbImage (int index) const;

    //==============================================================================
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    int getSliderThumbRadius (juce::Slider&) override;

private:
    std::array<juce::Image, 4> thumbImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderLookAndFeel_NoForeImage)
};

} // namespace tavrin
