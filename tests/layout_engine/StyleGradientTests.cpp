/*
 * Tests for StyleGradient, covering three things: reading gradient text into a type, an angle and
 * stops, writing it back with toString, and painting it. Colours may come from the stylesheet's
 * palette through "$name" references. Each test builds its own test::Engine, whose stylesheet is
 * passed to every parse. stopsOf flattens the stops into position/ARGB pairs so they can be
 * compared exactly. paint fills a cleared image through fillPath so single pixels can be checked.
 */
#include "EngineFixture.h"

#include "layout/engine/StyleGradient.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace
{
    using Stops = std::vector<std::pair<float, juce::uint32>>;

    // Colours become raw ARGB integers so vector equality compares exact values and gtest can
    // print any mismatch.
    Stops stopsOf (const StyleGradient& gradient)
    {
        Stops stops;

        for (const auto& [position, colour] : gradient.getStops())
            stops.emplace_back (position, colour.getARGB());

        return stops;
    }

    constexpr float halfPi = juce::MathConstants<float>::halfPi;

    /** Paints a gradient over a whole image and returns the image. */
    juce::Image paint (StyleGradient& gradient, int width, int height)
    {
        // The image starts cleared, so any pixel the gradient leaves alone reads 0, which the
        // empty-gradient test relies on.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat();
        juce::Path path;
        // The path covers the whole image, so a non-empty gradient paints every pixel.
        path.addRectangle (area);
        gradient.fillPath (g, area, path);
        return image;
    }
}

//==============================================================================
TEST (GradientText, ReadsTypeAngleAndStops)
{
    test::Engine engine;
    // Only "accent" is in the palette, so "$accent" resolves to ff102030 while "$missing" gives
    // 00000000 in the table below.
    engine.stylesheet().getCurrentPalette().setProperty ("accent", "ff102030", nullptr);

    const struct
    {
        const char* text;
        StyleGradient::Type type;
        float angle;
        Stops stops;
        // Per the table, a gradient is empty with the none type or with fewer than two stops, even
        // if its stops are kept.
        bool empty;
    }
    // The angle text is in degrees and is read in radians (90 gives halfPi). Stops without a
    // position are spread in even steps: "red, 50% lime, blue" gives 0, 0.5 and 1, and "25% red,
    // blue, lime" continues 0.25, 0.75, 1.25.
    cases[] =
    {
        { "",                                        StyleGradient::none,   0.0f,   { { 0.0f, 0xff000000 }, { 1.0f, 0xffffffff } }, true },
        { "linear-gradient(90, red, blue)",          StyleGradient::linear, halfPi, { { 0.0f, 0xffff0000 }, { 1.0f, 0xff0000ff } }, false },
        { "linear-gradient(90;red;blue)",            StyleGradient::linear, halfPi, { { 0.0f, 0xffff0000 }, { 1.0f, 0xff0000ff } }, false },
        { "radial-gradient(0% white, 100% black)",   StyleGradient::radial, 0.0f,   { { 0.0f, 0xffffffff }, { 1.0f, 0xff000000 } }, false },
        { "radial-gradient(white, black)",           StyleGradient::radial, 0.0f,   { { 0.0f, 0xffffffff }, { 1.0f, 0xff000000 } }, false },
        { "linear-gradient(0, red, 50% lime, blue)", StyleGradient::linear, 0.0f,   { { 0.0f, 0xffff0000 }, { 0.5f, 0xff00ff00 }, { 1.0f, 0xff0000ff } }, false },
        { "linear-gradient(0, 25% red, blue, lime)", StyleGradient::linear, 0.0f,   { { 0.25f, 0xffff0000 }, { 0.75f, 0xff0000ff }, { 1.25f, 0xff00ff00 } }, false },   // spread on past the end
        { "linear-gradient(0, $accent, $missing)",   StyleGradient::linear, 0.0f,   { { 0.0f, 0xff102030 }, { 1.0f, 0x00000000 } }, false },
        { "linear-gradient(45)",                     StyleGradient::linear, 0.0f,   {}, true },    // an angle alone: no stops
        { "radial-gradient(red)",                    StyleGradient::radial, 0.0f,   {}, true },
        { "linear-gradient(90, red)",                StyleGradient::linear, halfPi, { { 0.0f, 0xffff0000 } }, true },   // one stop: nothing to spread
        { "linear-gradient(0, -50% red, 150% blue)", StyleGradient::linear, 0.0f,   { { -0.5f, 0xffff0000 }, { 1.5f, 0xff0000ff } }, false },   // kept past the ends
        { "conic(red, blue)",                        StyleGradient::none,   0.0f,   { { 0.0f, 0xffff0000 }, { 1.0f, 0xff0000ff } }, true },
    };

    for (const auto& c : cases)
    {
        StyleGradient gradient;
        // Each case gets a fresh gradient because a radial or none text keeps the previous angle,
        // which would leak between cases.
        gradient.parse (c.text, engine.stylesheet());

        EXPECT_EQ (gradient.getType(), c.type) << c.text;
        // The tolerance covers the float conversion from degrees to radians.
        EXPECT_NEAR (gradient.getAngle(), c.angle, 1.0e-6f) << c.text;
        EXPECT_EQ (stopsOf (gradient), c.stops) << c.text;
        EXPECT_EQ (gradient.isEmpty(), c.empty) << c.text;

        // An empty text after it gives the default again, whatever it replaces.
        gradient.parse ("", engine.stylesheet());
        // The default is the none type with black at 0 and white at 1.
        EXPECT_EQ (gradient.getType(), StyleGradient::none) << c.text;
        EXPECT_EQ (stopsOf (gradient), (Stops { { 0.0f, 0xff000000 }, { 1.0f, 0xffffffff } })) << c.text;
    }
}

TEST (GradientText, WrittenFormReadsBackToTheSameText)
{
    test::Engine engine;

    // The written form has the angle in degrees, then each stop as a percent and eight hex digits,
    // joined by commas without spaces.
    const char* texts[] =
    {
        "linear-gradient(90,0% ff000000,100% ffffffff)",
        "linear-gradient(-45,0% 0000ff00,33% 05123456,100% 00000000)",   // alpha below 10 (hex) survives
        "radial-gradient(0% ffffffff,100% ff000000)",
        "none(0% ff000000,100% ffffffff)",
        "linear-gradient(0,-50% ffff0000,150% ff0000ff)",                  // positions past the ends stay
    };

    for (const auto* text : texts)
    {
        StyleGradient gradient;
        gradient.parse (text, engine.stylesheet());
        // Exact string equality, so any change to the formatting fails here.
        EXPECT_EQ (gradient.toString(), text);
    }

    EXPECT_EQ (StyleGradient().toString(), "none(0% ff000000,100% ffffffff)");

    // The radial and none forms carry no angle: reading one keeps the angle it had.
    StyleGradient gradient;
    gradient.parse ("linear-gradient(90, red, blue)", engine.stylesheet());
    gradient.parse ("radial-gradient(red, blue)", engine.stylesheet());
    // The halfPi from the linear text survives the radial parse.
    EXPECT_NEAR (gradient.getAngle(), halfPi, 1.0e-6f);
}

//==============================================================================
TEST (GradientPainting, AngleZeroRunsTopToBottomAndNinetyRightToLeft)
{
    test::Engine engine;
    StyleGradient gradient;

    gradient.parse ("linear-gradient(0, 0% ff000000, 100% ffffffff)", engine.stylesheet());
    // A tall strip for a vertical gradient: dark at the top row, bright at row 99, and about half
    // brightness at row 50.
    auto image = paint (gradient, 10, 100);
    EXPECT_LT (image.getPixelAt (5, 0).getBrightness(), 0.05f);
    EXPECT_GT (image.getPixelAt (5, 99).getBrightness(), 0.95f);
    EXPECT_NEAR (image.getPixelAt (5, 50).getBrightness(), 0.5f, 0.05f);

    gradient.parse ("linear-gradient(90, 0% ff000000, 100% ffffffff)", engine.stylesheet());
    // At 90 the black end lands at the right edge (x 99) and the white end at x 0.
    image = paint (gradient, 100, 10);
    EXPECT_LT (image.getPixelAt (99, 5).getBrightness(), 0.05f);
    EXPECT_GT (image.getPixelAt (0, 5).getBrightness(), 0.95f);
}

TEST (GradientPainting, StopsAwayFromTheEndsHoldTheirColourToTheEdge)
{
    // The framework's gradient starts with its first colour at 0 whatever position it was
    // given; a first stop at 50 % must keep the upper half in that colour.
    test::Engine engine;
    StyleGradient gradient;
    gradient.parse ("linear-gradient(0, 50% ffff0000, 75% ff0000ff)", engine.stylesheet());

    auto image = paint (gradient, 4, 100);
    // Rows 10 and 45 lie above the 50% stop, so they are pure red; row 90 lies past 75%, so it is
    // pure blue.
    EXPECT_EQ (image.getPixelAt (2, 10).getARGB(), 0xffff0000);
    EXPECT_EQ (image.getPixelAt (2, 45).getARGB(), 0xffff0000);
    EXPECT_EQ (image.getPixelAt (2, 90).getARGB(), 0xff0000ff);

    // Stops past the ends (kept as written) are held to them: the framework's gradient
    // takes positions from 0 to 1 only.
    gradient.parse ("linear-gradient(0, -50% ffff0000, 150% ff0000ff)", engine.stylesheet());
    image = paint (gradient, 4, 100);
    // Only the dominant channel near each end is checked, not an exact colour.
    EXPECT_GT (image.getPixelAt (2, 0).getRed(), 0xf0);
    EXPECT_GT (image.getPixelAt (2, 99).getBlue(), 0xf0);
}

TEST (GradientPainting, EmptyGradientsPaintNothingAndNewTextsRepaintWithNewColours)
{
    test::Engine engine;
    StyleGradient gradient;

    for (const auto* emptyText : { "", "linear-gradient(90, red)", "linear-gradient(45)" })
    {
        gradient.parse (emptyText, engine.stylesheet());
        // Each of these texts is empty, so nothing is drawn and the cleared pixel stays 0.
        EXPECT_EQ (paint (gradient, 8, 8).getPixelAt (4, 4).getARGB(), 0u) << emptyText;
    }

    // Same rectangle, same number of stops: the cached framework gradient must not
    // outlive the text it was made from.
    gradient.parse ("linear-gradient(0, ffff0000, ffff0000)", engine.stylesheet());
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (image);
        // setupFill prepares the fill on the context. The second call uses the same rectangle and
        // stop count, which is what puts the cached gradient to the test.
        gradient.setupFill (g, image.getBounds().toFloat());
        g.fillAll();
        gradient.parse ("linear-gradient(0, ff00ff00, ff00ff00)", engine.stylesheet());
        gradient.setupFill (g, image.getBounds().toFloat());
        g.fillAll();
    }
    // A stale red from the first text would fail this check.
    EXPECT_EQ (image.getPixelAt (4, 4).getARGB(), 0xff00ff00);
}
