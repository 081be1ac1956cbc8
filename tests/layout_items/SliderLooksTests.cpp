// The image-drawn looks, painted with the software renderer. Expected pixels follow from
// the looks' geometry: the thumb radius is half the thumb's extent along the slider, the
// framework then keeps that much room at either end of the value range, and horizontal
// thumbs and track lines sit 10 pixels below the centre line.

#include "ItemTestSupport.h"

#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"

namespace tavrin::test
{
namespace
{

const juce::Colour red        { 0xffff0000 };
const juce::Colour blue       { 0xff0000ff };
const juce::Colour green      { 0xff00ff00 };
const juce::Colour yellow     { 0xffffff00 };
const juce::Colour track      { 0xff30333c };
const juce::Colour background { 0xffc0c0c0 };
const juce::Colour clear      { 0x00000000 };

/** A slider with the colours of the control panel's gain slider and a look. */
struct LookedSlider
{
    LookedSlider (juce::LookAndFeel& look, juce::Slider::SliderStyle style, int width, int height)
    {
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::backgroundColourId, background);
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 100.0, 1.0);
        slider.setSize (width, height);
    }

    ~LookedSlider()     { slider.setLookAndFeel (nullptr); }

    juce::Image renderAt (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return renderComponent (slider);
    }

    juce::Slider slider;
};

juce::Rectangle<int> redArea (const juce::Image& image)
{
    return boundsOfPixels (image, [] (juce::Colour c) { return c == red; });
}

//==============================================================================
TEST (CustomSliderLook, ThumbSitsWhereTheValueIs)
{
    CustomSliderLookAndFeel look;
    const auto thumb = fixtureImage ("thumb");
    look.setImages (thumb, thumb, thumb, thumb);

    // 200 x 50 horizontal: radius 10, value range x 10 to 190; the thumb's top is
    // 25 - 10 + 10 = 25. 50 x 200 vertical: range y 190 (minimum) to 10, thumb centred
    // across at x 25 - 10 = 15.
    const struct { juce::Slider::SliderStyle style; int width, height; double value; juce::Rectangle<int> expected; } cases[] =
    {
        { juce::Slider::LinearHorizontal, 200, 50,   0.0, {   0,  25, 20, 20 } },
        { juce::Slider::LinearHorizontal, 200, 50,  50.0, {  90,  25, 20, 20 } },
        { juce::Slider::LinearHorizontal, 200, 50, 100.0, { 180,  25, 20, 20 } },
        { juce::Slider::LinearVertical,    50, 200,  0.0, {  15, 180, 20, 20 } },
        { juce::Slider::LinearVertical,    50, 200, 50.0, {  15,  90, 20, 20 } },
        { juce::Slider::LinearVertical,    50, 200, 100.0, { 15,   0, 20, 20 } },
    };

    for (const auto& c : cases)
    {
        LookedSlider slider (look, c.style, c.width, c.height);
        EXPECT_EQ (redArea (slider.renderAt (c.value)), c.expected) << "style " << (int) c.style << " value " << c.value;
    }
}

TEST (CustomSliderLook, StylesOtherThanLinearVerticalPlaceTheThumbAcross)
{
    // A two-value vertical slider lays its thumb out by the horizontal rule: centred on
    // the position across, 10 below the centre line along.
    CustomSliderLookAndFeel look;
    const auto thumb = fixtureImage ("thumb");
    look.setImages (thumb, thumb, thumb, thumb);

    juce::Slider slider;
    auto image = blankImage (200, 250);
    juce::Graphics g (image);
    look.drawLinearSlider (g, 0, 10, 50, 180, 100.0f, 0.0f, 0.0f, juce::Slider::TwoValueVertical, slider);

    EXPECT_EQ (redArea (image), juce::Rectangle<int> (90, 100, 20, 20));   // 100 - 10; 10 + 90 - 10 + 10
}

TEST (CustomSliderLook, TrackWithoutImages)
{
    CustomSliderLookAndFeel look;
    LookedSlider slider (look, juce::Slider::LinearHorizontal, 200, 50);
    auto image = blankImage (200, 50);
    juce::Graphics g (image);

    // No images: no thumb, no room kept for one. The track is height / 3 = 16.7 thick on
    // the line y = 25 + 10; left of the thumb position (120) the full track's gradient,
    // from the track colour at x 0 to the background colour at x 100, beyond it the
    // track colour.
    look.drawLinearSlider (g, 0, 0, 200, 50, 120.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider.slider);

    EXPECT_TRUE (pixelIs (image, 150, 35, track, 1));
    EXPECT_TRUE (pixelIs (image, 50, 35, track.interpolatedWith (background, 50.5f / 100.0f), 3));
    EXPECT_TRUE (pixelIs (image, 105, 35, background, 1));            // the gradient ends at x 100
    EXPECT_TRUE (pixelIs (image, 150, 28, track, 1));                 // 35 - 8.3 < 28
    EXPECT_TRUE (pixelIs (image, 150, 25, clear, 0));                 // the centre line itself is above the track
    EXPECT_TRUE (pixelIs (image, 150, 45, clear, 0));
    EXPECT_TRUE (redArea (image).isEmpty());
}

TEST (CustomSliderLook, ForeImageFillsTheSliderArea)
{
    CustomSliderLookAndFeel look;
    look.setForeImage (fixtureImage ("fore"));
    LookedSlider slider (look, juce::Slider::LinearHorizontal, 220, 50);
    auto image = blankImage (220, 50);
    juce::Graphics g (image);

    look.drawLinearSlider (g, 10, 0, 200, 50, 200.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider.slider);

    EXPECT_EQ (boundsOfPixels (image, [] (juce::Colour c) { return c == blue; }), juce::Rectangle<int> (10, 0, 200, 50));
}

TEST (CustomSliderLookNoForeImage, VerticalBarIsAFifthOfTheWidthAndCentred)
{
    CustomSliderLookAndFeel_NoForeImage look;
    const auto thumb = fixtureImage ("thumb");
    look.setImages (thumb, thumb, thumb, thumb);
    LookedSlider slider (look, juce::Slider::LinearVertical, 50, 200);
    auto image = blankImage (50, 200);
    juce::Graphics g (image);

    // Bar 50 / 5 = 10 wide at x 20 to 30; the track colour from the position (y 100)
    // down; the thumb at (25 - 10, 100 - 10), with no offset.
    look.drawLinearSlider (g, 0, 0, 50, 200, 100.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider.slider);

    EXPECT_TRUE (pixelIs (image, 20, 50, background, 0));
    EXPECT_TRUE (pixelIs (image, 29, 50, background, 0));
    EXPECT_TRUE (pixelIs (image, 19, 50, clear, 0));
    EXPECT_TRUE (pixelIs (image, 30, 50, clear, 0));
    EXPECT_TRUE (pixelIs (image, 25, 150, track, 1));
    EXPECT_EQ (redArea (image), juce::Rectangle<int> (15, 90, 20, 20));
}

TEST (SliderLooks, ThumbRadiusIsHalfTheThumbAlongTheSlider)
{
    const juce::Image wide (juce::Image::ARGB, 21, 9, true);
    CustomSliderLookAndFeel withFore;
    CustomSliderLookAndFeel_NoForeImage withoutFore;
    juce::Slider slider;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &withFore, &withoutFore })
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        EXPECT_EQ (look->getSliderThumbRadius (slider), 0);                // no thumb yet

        if (auto* a = dynamic_cast<CustomSliderLookAndFeel*> (look))    a->setImages (wide, {}, {}, {});
        if (auto* b = dynamic_cast<CustomSliderLookAndFeel_NoForeImage*> (look)) b->setImages (wide, {}, {}, {});

        EXPECT_EQ (look->getSliderThumbRadius (slider), 10);              // 21 / 2
        slider.setSliderStyle (juce::Slider::LinearVertical);
        EXPECT_EQ (look->getSliderThumbRadius (slider), 4);               // 9 / 2
        slider.setSliderStyle (juce::Slider::Rotary);
        EXPECT_EQ (look->getSliderThumbRadius (slider), 4);
    }
}

//==============================================================================
/** Colours of row y of an image, run-length encoded: (colour, first x, last x). */
struct Run { juce::Colour colour; int from, to; };

std::vector<Run> runsOfRow (const juce::Image& image, int y, int tolerance = 2)
{
    std::vector<Run> runs;

    for (int x = 0; x < image.getWidth(); ++x)
    {
        const auto c = image.getPixelAt (x, y);

        if (! runs.empty() && colourNear (c, runs.back().colour, tolerance))
            runs.back().to = x;
        else
            runs.push_back ({ c, x, x });
    }

    return runs;
}

TEST (CustomProgressLook, FillsTheShareOfTheValue)
{
    // The progress picture is 420 wide: its left half green, its right half yellow. On a
    // 210-wide slider, value v of 0..100 shows the first 420 * v / 100 picture columns
    // stretched over x 0 to 210 * v / 100; the rest is the background box.
    CustomProgressLookAndFeel look;
    look.setProgressImage (fixtureImage ("progress"));
    LookedSlider slider (look, juce::Slider::LinearHorizontal, 210, 10);
    const juce::Colour box { 0xff3f414b };
    slider.slider.setColour (juce::Slider::backgroundColourId, box);

    auto image = slider.renderAt (0.0);
    EXPECT_EQ (boundsOfPixels (image, [&] (juce::Colour c) { return c == box; }), image.getBounds());

    image = slider.renderAt (50.0);
    const auto half = runsOfRow (image, 5);
    ASSERT_EQ (half.size(), 2u);
    EXPECT_TRUE (colourNear (half[0].colour, green));
    EXPECT_EQ (half[0].to, 104);
    EXPECT_TRUE (colourNear (half[1].colour, box));

    image = slider.renderAt (100.0);
    EXPECT_TRUE (pixelIs (image, 0, 5, green));
    EXPECT_TRUE (pixelIs (image, 103, 5, green));
    EXPECT_TRUE (pixelIs (image, 107, 5, yellow));
    EXPECT_TRUE (pixelIs (image, 209, 9, yellow));
}

TEST (CustomProgressLook, FilledPartStartsAtTheSliderArea)
{
    // The slider area starts at x 20 (say, beside a text box): the value's position 120 is
    // half of the 200-wide area, so half the picture shows over x 20 to 120.
    CustomProgressLookAndFeel look;
    look.setProgressImage (fixtureImage ("progress"));
    juce::Slider slider;
    slider.setColour (juce::Slider::backgroundColourId, background);

    auto image = blankImage (240, 10);
    {
        juce::Graphics g (image);
        look.drawLinearSlider (g, 20, 0, 200, 10, 120.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);
    }

    const auto runs = runsOfRow (image, 5);
    ASSERT_EQ (runs.size(), 4u);
    EXPECT_EQ (runs[0].to, 19);                       // nothing drawn left of the area
    EXPECT_TRUE (colourNear (runs[1].colour, green));
    EXPECT_EQ (runs[1].from, 20);
    EXPECT_EQ (runs[1].to, 119);
    EXPECT_TRUE (colourNear (runs[2].colour, background));
    EXPECT_EQ (runs[2].to, 219);

    // Vertical: the value at y 120 of an area from y 20 to 220 fills y 120 to 220 with the
    // lower half of the picture.
    juce::Image picture (juce::Image::ARGB, 2, 4, true, juce::SoftwareImageType());
    picture.clear ({ 0, 0, 2, 2 }, green);
    picture.clear ({ 0, 2, 2, 2 }, yellow);
    look.setProgressImage (picture);

    auto column = blankImage (10, 240);
    {
        juce::Graphics g (column);
        look.drawLinearSlider (g, 0, 20, 10, 200, 120.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
    }

    EXPECT_TRUE (pixelIs (column, 5, 19, clear, 0));
    EXPECT_TRUE (pixelIs (column, 5, 20, background, 0));
    EXPECT_TRUE (pixelIs (column, 5, 119, background, 0));
    EXPECT_EQ (boundsOfPixels (column, [] (juce::Colour c) { return colourNear (c, yellow); }),
               juce::Rectangle<int> (0, 120, 10, 100));
}

TEST (CustomProgressLook, WithoutAnImageOnlyTheBoxShows)
{
    CustomProgressLookAndFeel look;
    LookedSlider slider (look, juce::Slider::LinearHorizontal, 210, 10);
    const auto image = slider.renderAt (70.0);

    EXPECT_EQ (boundsOfPixels (image, [] (juce::Colour c) { return c == background; }), image.getBounds());
    EXPECT_EQ (look.getSliderThumbRadius (slider.slider), 0);
}

} // namespace
} // namespace tavrin::test
