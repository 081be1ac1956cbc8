/*
 * A look-and-feel whose linear-slider drawing fills the slider area with the background colour,
 * then copies the matching share of one stored image over the filled part. The zero thumb radius
 * lets the slider position run across the whole area.
 */
#include "layout/items/CustomProgressLookAndFeel.h"

#include "layout/items/SliderStyles.h"

namespace tavrin
{

CustomProgressLookAndFeel::CustomProgressLookAndFeel() = default;
CustomProgressLookAndFeel::~CustomProgressLookAndFeel() = default;

void CustomProgressLookAndFeel::setProgressImage (const juce::Image& image)
{
    if (progressImage != image)
        progressImage = image;
}

void CustomProgressLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                  float sliderPos, float, float,
                                                  juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (x, y, width, height);

    const auto imageWidth  = (double) progressImage.getWidth();
    const auto imageHeight = (double) progressImage.getHeight();

    if (progressImage.isNull() || width <= 0 || height <= 0)
        return;

    // The slider position is a coordinate of the slider, not a length: the filled part
    // is measured from the slider area's own edge, so that source and destination agree
    // wherever the area starts.
    if (isHorizontalSliderStyle (style))
    {
        const auto filled = (double) sliderPos - x;
        // Example: x 10, width 200, position 110 and a 400-pixel-wide image give 100 filled pixels
        // showing the image's left 200 columns.
        const auto sourceWidth = (int) (imageWidth * filled / width);
        const auto destWidth = (int) filled;

        if (sourceWidth > 0 && destWidth > 0)
            g.drawImage (progressImage, x, y, destWidth, height,
                         0, 0, sourceWidth, (int) imageHeight);
    }
    else
    {
        const auto empty = (double) sliderPos - y;
        const auto sourceTop = (int) (imageHeight * empty / height);
        // Example: y 0, height 100, position 40 and a 50-pixel-high image show image rows 20 to 49
        // on destination rows 40 to 99.
        const auto sourceHeight = (int) ((1.0 - empty / height) * imageHeight);
        const auto destTop = (int) sliderPos;
        const auto destHeight = (int) ((double) (y + height) - sliderPos);

        if (sourceHeight > 0 && destHeight > 0)
            g.drawImage (progressImage, x, destTop, width, destHeight,
                         0, sourceTop, (int) imageWidth, sourceHeight);
    }
}

int CustomProgressLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // With no thumb inset, the maximum value puts the position at the area's end, so the whole
    // image shows.
    return 0;
}

} // namespace tavrin
