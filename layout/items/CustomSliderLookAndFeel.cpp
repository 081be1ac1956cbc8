/*
 * Two look-and-feels for linear sliders built from pictures, sharing the helpers in the unnamed
 * namespace. Each stores four thumb images but draws and measures only the first. Its half-size
 * along the slider becomes the thumb radius, which the slider uses to place the position it passes
 * to drawLinearSlider, and drawThumbImage centres the picture on that position. The first look
 * layers a stretched fore image, a gradient track, a plain remainder and the thumb, with the track
 * lines moved down by grooveOffset. The second draws a background bar, the remainder and the thumb
 * on the centre line.
 */
#include "layout/items/CustomSliderLookAndFeel.h"

#include "layout/items/SliderStyles.h"

namespace tavrin
{

namespace
{
    juce::PathStrokeType trackStroke (float thickness)
    {
        // Rounded caps reach half the thickness past each end of a path, so a stroke covers a
        // little more than its points.
        return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    /** The part of the track from the thumb to the end the value runs towards: the right
        end of a horizontal slider, the bottom of a vertical one. */
    juce::Path remainderPath (int x, int y, int width, int height, float sliderPos,
                              juce::Slider::SliderStyle style)
    {
        juce::Path path;

        if (isHorizontalSliderStyle (style))
        {
            const auto centreY = (float) y + (float) height * 0.5f;
            // Runs from the thumb position to the right end, so the part left of the thumb is not
            // covered.
            path.startNewSubPath (sliderPos, centreY);
            path.lineTo ((float) (x + width), centreY);
        }
        else
        {
            const auto centreX = (float) x + (float) width * 0.5f;
            path.startNewSubPath (centreX, sliderPos);
            path.lineTo (centreX, (float) (y + height));
        }

        return path;
    }

    /** Draws the thumb image at its own size: centred on the value along a linear-vertical
        slider, and for every other style centred on the value across the slider, moved
        down by yOffset. Coordinates are cut to whole pixels. */
    void drawThumbImage (juce::Graphics& g, const juce::Image& thumb, int x, int y, int width, int height,
                         float sliderPos, juce::Slider::SliderStyle style, float yOffset)
    {
        if (thumb.isNull())
            return;

        const auto halfWidth  = (float) thumb.getWidth() * 0.5f;
        const auto halfHeight = (float) thumb.getHeight() * 0.5f;

        float left, top;

        if (style == juce::Slider::LinearVertical)
        {
            // Example: a 20×30 thumb on a vertical slider at x 0, width 40, position 100 is drawn
            // with its top-left at 10, 85.
            left = (float) x + (float) width * 0.5f - halfWidth;
            top  = sliderPos - halfHeight;
        }
        else
        {
            left = sliderPos - halfWidth;
            // Example: a 20×30 thumb at position 50 on a slider at y 0, height 30, with yOffset
            // 10, is drawn at 40, 10.
            top  = (float) y + (float) height * 0.5f - halfHeight + yOffset;
        }

        // The int casts cut toward zero, so a left edge of −0.5 becomes 0, not −1.
        g.drawImageAt (thumb, (int) left, (int) top);
    }

    /** Half the thumb's extent along the slider: its width for horizontal styles, its
        height for the others; 0 without a thumb. */
    int thumbRadiusOf (const juce::Image& thumb, juce::Slider::SliderStyle style) noexcept
    {
        if (thumb.isNull())
            return 0;

        // A 21-pixel-wide thumb on a horizontal slider gives 10; integer division drops the odd
        // pixel.
        return isHorizontalSliderStyle (style) ? thumb.getWidth() / 2 : thumb.getHeight() / 2;
    }

    void storeImages (std::array<juce::Image, 4>& stored, const std::array<juce::Image, 4>& images)
    {
        for (size_t i = 0; i < stored.size(); ++i)
            if (stored[i] != images[i])
                stored[i] = images[i];
    }

    juce::Image imageAt (const std::array<juce::Image, 4>& images, int index)
    {
        // Indices outside 0 to 3, negative ones included, give a null image rather than reading
        // past the array.
        return juce::isPositiveAndBelow (index, (int) images.size()) ? images[(size_t) index] : juce::Image();
    }

    // Horizontal sliders draw their track lines and thumb this far below the centre line.
    constexpr float grooveOffset = 10.0f;
}

//==============================================================================
CustomSliderLookAndFeel::CustomSliderLookAndFeel() = default;
CustomSliderLookAndFeel::~CustomSliderLookAndFeel() = default;

void CustomSliderLookAndFeel::setImages (const juce::Image& thumb1, const juce::Image& thumb2,
                                         const juce::Image& thumb3, const juce::Image& thumb4)
{
    storeImages (thumbImages, { thumb1, thumb2, thumb3, thumb4 });
}

void CustomSliderLookAndFeel::setForeImage (const juce::Image& image)
{
    foreImage = image;
}

juce::Image CustomSliderLookAndFeel::getThumbImage (int index) const
{
    return imageAt (thumbImages, index);
}

void CustomSliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                          float, float, float,
                                                          juce::Slider::SliderStyle, juce::Slider&)
{
    if (foreImage.isValid())
        g.drawImage (foreImage, x, y, width, height, 0, 0, foreImage.getWidth(), foreImage.getHeight());
}

void CustomSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    // One third of the height for every style, so a 300-pixel-high vertical slider gets a track
    // 100 pixels thick.
    const auto trackWidth = (float) height / 3.0f;
    const auto track      = slider.findColour (juce::Slider::trackColourId);
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto stroke     = trackStroke (trackWidth);
    const auto downToGroove = juce::AffineTransform::translation (0.0f, grooveOffset);

    juce::Path fullTrack;

    if (isHorizontalSliderStyle (style))
    {
        const auto centreY = (float) y + (float) height * 0.5f;
        fullTrack.startNewSubPath ((float) (x + width), centreY);
        // Drawn from the right end to the left. For vertical styles the rectangle's outline is
        // stroked, not filled.
        fullTrack.lineTo ((float) x, centreY);
    }
    else
    {
        fullTrack.addRectangle ((float) x + (float) width * 0.5f - trackWidth * 0.5f, (float) y,
                                trackWidth, (float) height);
    }

    // The gradient is fixed in the component's own coordinates, not the track's: it runs
    // from the track colour at x 0 to the background colour at x 100 on every slider.
    g.setGradientFill (juce::ColourGradient (track, 0.0f, 0.0f, background, 100.0f, 0.0f, false));
    // The transform moves the full track down by grooveOffset for every style, vertical ones
    // included.
    g.strokePath (fullTrack, stroke, downToGroove);

    g.setColour (track);
    // Painted over the gradient from the thumb onward, so only the part before the thumb keeps the
    // gradient.
    g.strokePath (remainderPath (x, y, width, height, sliderPos, style), stroke, downToGroove);

    // Drawn last so it sits above both track strokes. drawThumbImage ignores the offset for
    // linear-vertical sliders.
    drawThumbImage (g, thumbImages[0], x, y, width, height, sliderPos, style, grooveOffset);
}

int CustomSliderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // The slider insets its position range by this amount, so at either end of the value range the
    // whole thumb stays inside the area.
    return thumbRadiusOf (thumbImages[0], slider.getSliderStyle());
}

void CustomSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPosProportional, float rotaryStartAngle,
                                                float rotaryEndAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill    = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto thumb   = slider.findColour (juce::Slider::thumbColourId);

    const auto radius    = (float) juce::jmin (width, height) * 0.5f;
    // Example: a 60×40 area gives radius 20, line width 3 (capped) and arc radius 18.5, so the
    // stroke's outer edge touches the area's shorter side.
    const auto lineWidth = juce::jmin (radius * 0.5f, 3.0f);
    const auto arcRadius = radius - lineWidth * 0.5f;
    const auto centreX   = (float) x + (float) width * 0.5f;
    const auto centreY   = (float) y + (float) height * 0.5f;
    const auto angle     = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto stroke    = trackStroke (lineWidth);

    juce::Path background;
    background.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (outline);
    g.strokePath (background, stroke);

    // Disabled sliders show only the outline arc and the dot.
    if (slider.isEnabled())
    {
        juce::Path valueArc;
        valueArc.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
        g.setColour (fill);
        g.strokePath (valueArc, stroke);
    }

    // With the 60×40 example the dot sits 9.5 from the centre, three line widths inside the arc,
    // and is 6 across.
    const auto dotDistance = arcRadius - 3.0f * lineWidth;
    // Subtracting a quarter turn makes angle 0 point straight up, with angles growing clockwise,
    // matching the arc's angles.
    const auto dotCentre = juce::Point<float> (centreX + dotDistance * std::cos (angle - juce::MathConstants<float>::halfPi),
                                               centreY + dotDistance * std::sin (angle - juce::MathConstants<float>::halfPi));
    g.setColour (thumb);
    g.fillEllipse (juce::Rectangle<float> (lineWidth * 2.0f, lineWidth * 2.0f).withCentre (dotCentre));
}

//==============================================================================
CustomSliderLookAndFeel_NoForeImage::CustomSliderLookAndFeel_NoForeImage() = default;
CustomSliderLookAndFeel_NoForeImage::~CustomSliderLookAndFeel_NoForeImage() = default;

void CustomSliderLookAndFeel_NoForeImage::setImages (const juce::Image& thumb1, const juce::Image& thumb2,
                                                     const juce::Image& thumb3, const juce::Image& thumb4)
{
    storeImages (thumbImages, { thumb1, thumb2, thumb3, thumb4 });
}

juce::Image CustomSliderLookAndFeel_NoForeImage::getThumbImage (int index) const
{
    return imageAt (thumbImages, index);
}

void CustomSliderLookAndFeel_NoForeImage::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                            float sliderPos, float, float,
                                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // One fifth of the width for both styles, so a 200-pixel-wide horizontal slider gets a
    // 40-pixel-high bar.
    const auto trackWidth = (float) width / 5.0f;

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));

    if (isHorizontalSliderStyle (style))
        g.fillRect ((float) x, (float) y + (float) height * 0.5f - trackWidth * 0.5f, (float) width, trackWidth);
    else
        g.fillRect ((float) x + (float) width * 0.5f - trackWidth * 0.5f, (float) y, trackWidth, (float) height);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // Because it is stroked with the bar's thickness, the remainder's rounded caps stick out half
    // that thickness past both ends.
    g.strokePath (remainderPath (x, y, width, height, sliderPos, style), trackStroke (trackWidth));

    // No offset, so the thumb sits on the centre line.
    drawThumbImage (g, thumbImages[0], x, y, width, height, sliderPos, style, 0.0f);
}

int CustomSliderLookAndFeel_NoForeImage::getSliderThumbRadius (juce::Slider& slider)
{
    return thumbRadiusOf (thumbImages[0], slider.getSliderStyle());
}

} // namespace tavrin
