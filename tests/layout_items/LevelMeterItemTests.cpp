// The "Meter" element: one bar per channel of its level source on a -100 dB to 0 dB
// scale, the RMS filled and the peak as a line, only the background without a source,
// and a look-and-feel that can take the drawing over.

#include "AudioItemTestSupport.h"

#include "layout/items/LevelMeterItem.h"

namespace tavrin::test
{
namespace
{

const juce::Colour fill (0xff006400), barBackground (0xff555555), outline (0xffc0c0c0);

/** Made before the panel, whose construction fills it. */
struct MeterObjects
{
    LevelSource* levels = nullptr;
};

struct OneMeter  : MeterObjects, ItemPanel
{
    explicit OneMeter (const juce::String& attributes = "source=\"levels\"", int width = 20, int height = 108)
        : ItemPanel (layoutWith ("<Meter id=\"meter\" " + attributes + "/>"), width, height,
                     [this] (GuiState& state)
                     {
                         auto made = std::make_unique<LevelSource> (1);
                         levels = made.get();
                         state.setObject ("levels", std::move (made));
                         state.setObject ("empty", std::make_unique<LevelSource>());
                         state.setObject ("plot", std::make_unique<BandSource>());
                     })
    {
    }

    LevelMeter& meter()         { return item<LevelMeterItem> ("meter").getLevelMeter(); }
};

TEST (LevelMeter, FullScaleReachesTheTopOfTheBar)
{
    // 20 x 108: the frame is (4, 4, 12, 100), the bar inside it (5, 5, 10, 98), bottom 103.
    // The RMS fills from its level down, the peak is one row at its level.
    const struct { float peak, rms; int peakRow, rmsTop; } cases[] =
    {
        { 1.0f,   1.0f,   5,  5 },
        { 1.0f,   0.1f,   5,  25 },      // -20 dB: 103 - 0.8 x 98 = 24.6
        { 0.01f,  0.001f, 44, 64 },      // -40 and -60 dB
        { 0.0f,   -1.0f,  103, 103 },    // nothing: on the bottom
    };

    for (const auto& c : cases)
    {
        OneMeter panel;
        panel.levels->setLevels (0, c.peak, c.rms);
        const auto image = renderComponent (panel.meter());

        EXPECT_TRUE (pixelIs (image, 4, 50, outline)) << c.peak;
        EXPECT_TRUE (pixelIs (image, 4, 3, juce::Colours::transparentBlack)) << c.peak;
        EXPECT_TRUE (pixelIs (image, 10, c.peakRow, fill)) << c.peak << " peak";

        if (c.rmsTop < 103)
        {
            EXPECT_TRUE (pixelIs (image, 10, c.rmsTop, fill)) << c.rms << " rms";
        }
        EXPECT_TRUE (pixelIs (image, 10, 102, c.rms > 0.0f ? fill : barBackground)) << c.rms << " rms";

        if (c.rmsTop > 7)
        {
            EXPECT_TRUE (pixelIs (image, 10, c.rmsTop - 2, barBackground)) << c.rms << " above rms";
        }
    }

    EXPECT_FLOAT_EQ (LevelMeter::levelToY (1.0f, 103.0f), 5.0f);
    EXPECT_FLOAT_EQ (LevelMeter::levelToY (0.0f, 103.0f), 103.0f);
}

TEST (LevelMeter, ShowsOnlyItsBackgroundWithoutChannels)
{
    const struct { const char* attributes; juce::Colour expected; } cases[] =
    {
        { "source=\"missing\"",                                 juce::Colours::transparentBlack },
        { "source=\"empty\" background-color=\"ff112233\"",     juce::Colour (0xff112233) },
        { "source=\"plot\" background-color=\"ff112233\"",      juce::Colour (0xff112233) },
    };

    for (const auto& c : cases)
    {
        OneMeter panel (c.attributes);
        const auto image = renderComponent (panel.meter());
        const auto differs = boundsOfPixels (image, [&] (juce::Colour p) { return ! colourNear (p, c.expected); });
        EXPECT_TRUE (differs.isEmpty()) << c.attributes << ": " << differs.toString();
    }
}

TEST (LevelMeter, OneCellPerChannelAndNoPeakInANarrowCell)
{
    // 46 wide, two channels: cells of 20 from x 3; channel 0 at -inf, channel 1 at 0 dB.
    OneMeter panel ("source=\"levels\"", 46, 108);
    panel.levels->setNumChannels (2);
    panel.levels->setLevels (1, 1.0f, 1.0f);
    auto image = renderComponent (panel.meter());
    EXPECT_TRUE (pixelIs (image, 4, 50, outline));
    EXPECT_TRUE (pixelIs (image, 10, 50, barBackground));
    EXPECT_TRUE (pixelIs (image, 24, 50, outline));
    EXPECT_TRUE (pixelIs (image, 30, 50, fill));
    EXPECT_TRUE (pixelIs (image, 30, 5, fill));

    // 9 wide: a 3-pixel cell leaves no inner width, so nothing of the bar fill shows.
    OneMeter narrow ("source=\"levels\"", 9, 108);
    narrow.levels->setLevels (0, 1.0f, 1.0f);
    image = renderComponent (narrow.meter());
    EXPECT_TRUE (boundsOfPixels (image, [] (juce::Colour p) { return colourNear (p, fill); }).isEmpty());
}

TEST (LevelMeter, SourceFromTheElementsOwnAttribute)
{
    OneMeter panel;
    auto& node = panel.item<LevelMeterItem> ("meter").getConfigNode();
    EXPECT_EQ (panel.meter().getLevelSource(), panel.levels);

    const struct { const char* source; bool keeps; } cases[] =
    {
        { "",        true },
        { "plot",    false },   // not a level source
        { "",        false },
        { "levels",  true },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree (node).setProperty (IDs::source, c.source, nullptr);
        panel.reconfigure();
        EXPECT_EQ (panel.meter().getLevelSource() == panel.levels, c.keeps) << c.source;
    }

    const auto rows = panel.item<LevelMeterItem> ("meter").editableProperties();
    ASSERT_EQ (rows.size(), 1u);
    juce::ComboBox box;
    rows[0].choicesFiller (box);
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "empty");
    EXPECT_EQ (box.getItemText (1), "levels");
}

TEST (LevelMeter, MeasuresBlocksAndALookCanDrawIt)
{
    // Peak and RMS per channel; channels beyond the source's are ignored.
    LevelSource source (2);
    source.pushSamples (sineBlock (3, 4800, 1000.0, 48000.0, 0.5f));
    EXPECT_NEAR (source.getMaxValue (0), 0.5f, 1.0e-3f);
    EXPECT_NEAR (source.getRMSValue (1), 0.5f / std::sqrt (2.0f), 1.0e-3f);
    EXPECT_EQ (source.getMaxValue (2), 0.0f);
    EXPECT_EQ (source.getRMSValue (-1), 0.0f);

    // A one-channel block leaves the second channel's levels as they were.
    source.pushSamples (constantBlock ({ 0.25f }, 10));
    EXPECT_FLOAT_EQ (source.getMaxValue (0), 0.25f);
    EXPECT_NEAR (source.getMaxValue (1), 0.5f, 1.0e-3f);

    struct DrawingLook  : juce::LookAndFeel_V4, LevelMeter::LookAndFeelMethods
    {
        void drawLevelMeter (juce::Graphics& g, LevelMeter&, LevelSource* s, juce::Rectangle<int> bounds) override
        {
            seenSource = s;
            seenBounds = bounds;
            g.fillAll (juce::Colours::red);
        }

        LevelSource* seenSource = nullptr;
        juce::Rectangle<int> seenBounds;
    } look;

    LevelMeter meter;
    meter.setSize (30, 60);
    meter.setLevelSource (&source);
    meter.setLookAndFeel (&look);
    const auto image = renderComponent (meter);
    meter.setLookAndFeel (nullptr);

    EXPECT_EQ (look.seenSource, &source);
    EXPECT_EQ (look.seenBounds, juce::Rectangle<int> (0, 0, 30, 60));
    EXPECT_TRUE (pixelIs (image, 15, 5, juce::Colours::red));
}

} // namespace
} // namespace tavrin::test
