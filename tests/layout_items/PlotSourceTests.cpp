// The plot sources fed with real signals: the oscilloscope's ring and trigger, the
// analyser's FIFO, averaging and axes, the filter response's scale, and what each does
// with a block it cannot take.

#include "AudioItemTestSupport.h"

#include "layout/items/PlotSources.h"

namespace tavrin::test
{
namespace
{

/** The points of a path, in order. */
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator i (path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (i.x1, i.y1);

    return points;
}

const juce::Rectangle<float> area (10.0f, 20.0f, 400.0f, 200.0f);

struct Paths
{
    template <typename Source>
    explicit Paths (Source& source, juce::Rectangle<float> bounds = area)
    {
        juce::Component component;
        source.createPlotPaths (line, filled, bounds, component);
    }

    juce::Path line, filled;
};

//==============================================================================
TEST (OscilloscopeSource, ShowsTenMillisecondsFromARisingZeroCrossing)
{
    EXPECT_EQ (OscilloscopeSource::samplesShown (48000.0), 479);
    EXPECT_EQ (OscilloscopeSource::samplesShown (44100.0), 440);

    for (const auto rate : { 48000.0, 44100.0 })
    {
        OscilloscopeSource scope;
        scope.prepareToPlay (rate, 512);
        EXPECT_EQ (scope.getRingSize(), (int) rate);

        // A sine whose newest samples stop mid-period: the frame still starts where the
        // signal rises through zero.
        scope.pushSamples (sineBlock (1, 4870, 1010.0, rate));
        EXPECT_EQ (scope.getWritePosition(), 4870);

        Paths paths (scope);
        const auto points = pointsOf (paths.line);
        ASSERT_EQ ((int) points.size(), OscilloscopeSource::samplesShown (rate)) << rate;

        const auto middle = area.getCentreY();
        EXPECT_GE (points[0].y, middle - 0.001f) << rate;        // at or below zero...
        EXPECT_LT (points[1].y, middle) << rate;                  // ...then above it
        EXPECT_FLOAT_EQ (points[0].x, area.getX());
        EXPECT_FLOAT_EQ (points[1].x, area.getX() + area.getWidth() / (float) points.size());

        // +1 reaches the top, -1 the bottom.
        const auto bounds = paths.line.getBounds();
        EXPECT_NEAR (bounds.getY(), area.getY(), 0.5f) << rate;
        EXPECT_NEAR (bounds.getBottom(), area.getBottom(), 0.5f) << rate;

        // The filled path closes down to the bottom corners.
        EXPECT_EQ (paths.filled.getBounds().getBottom(), area.getBottom());
        EXPECT_EQ (paths.filled.getBounds().getRight(), area.getRight());
    }
}

TEST (OscilloscopeSource, ChannelChoiceAndBlocksItCannotTake)
{
    // y of a constant value v in area: bottom + (v + 1) * (top - bottom) / 2.
    const auto yOf = [] (float v) { return area.getBottom() + (v + 1.0f) * (area.getY() - area.getBottom()) / 2.0f; };

    const struct { int channel; std::initializer_list<float> block; bool taken; float shown; } cases[] =
    {
        { 0,  { 0.5f, -0.5f },        true,  0.5f },
        { 1,  { 0.5f, -0.5f },        true,  -0.5f },
        { -1, { 0.5f, 1.0f, -0.3f },  true,  0.4f },    // the average
        { 2,  { 0.5f, -0.5f },        false, 0.0f },    // no such channel: dropped
        { -1, {},                     false, 0.0f },    // nothing to average: dropped
    };

    for (const auto& c : cases)
    {
        OscilloscopeSource scope (c.channel);
        scope.prepareToPlay (48000.0, 512);
        // Most of the ring, so that the frame shows the block wherever the trigger stops.
        scope.pushSamples (constantBlock (c.block, 47000));

        EXPECT_EQ (scope.getWritePosition(), c.taken ? 47000 : 0) << c.channel;
        EXPECT_EQ (scope.lastUpdate.load() != 0, c.taken) << c.channel;

        Paths paths (scope);
        EXPECT_NEAR (pointsOf (paths.line).back().y, yOf (c.shown), 0.01f) << c.channel;
    }

    // A block longer than the ring keeps its newest second.
    OscilloscopeSource scope;
    scope.prepareToPlay (1000.0, 512);
    juce::AudioBuffer<float> longBlock (1, 2500);
    longBlock.clear();
    for (int i = 1500; i < 2500; ++i)
        longBlock.setSample (0, i, 0.5f);
    scope.pushSamples (longBlock);

    Paths paths (scope);
    for (auto point : pointsOf (paths.line))
        EXPECT_NEAR (point.y, yOf (0.5f), 0.01f);

    // Unprepared, or prepared below 20 Hz: pushes do nothing and the paths stay as they are.
    OscilloscopeSource idle;
    idle.pushSamples (constantBlock ({ 0.5f }, 100));
    idle.prepareToPlay (10.0, 512);
    idle.pushSamples (constantBlock ({ 0.5f }, 5));

    juce::Path line, filled;
    line.addRectangle (1.0f, 2.0f, 3.0f, 4.0f);
    juce::Component component;
    idle.createPlotPaths (line, filled, area, component);
    EXPECT_EQ (line.getBounds(), juce::Rectangle<float> (1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_TRUE (filled.isEmpty());
}

//==============================================================================
TEST (AnalyserSource, AveragesItsSpectrumAndFallsOff)
{
    const auto rate = 48000.0;
    const auto binFrequency = 43 * rate / AnalyserSource::fftSize;   // 1007.8125 Hz
    AnalyserSource analyser;
    analyser.prepareToPlay (rate, 512);
    EXPECT_EQ (analyser.getFifoSize(), 48000);

    // Not enough samples yet: ask again in 10 ms. Two channels, averaged.
    analyser.pushSamples (sineBlock (2, 1024, binFrequency, rate));
    EXPECT_EQ (analyser.useTimeSlice(), 10);
    EXPECT_EQ (analyser.lastUpdate.load(), 0);

    analyser.pushSamples (sineBlock (2, 1024, binFrequency, rate, 1.0f, 1024));
    EXPECT_EQ (analyser.useTimeSlice(), 1);
    EXPECT_NEAR (analyser.getAverages()[43], 1.0f, 0.006f);   // full scale reads 0 dB
    EXPECT_NE (analyser.lastUpdate.load(), 0);

    const auto stepWith = [&] (float amplitude)
    {
        analyser.pushSamples (sineBlock (2, AnalyserSource::fftSize, binFrequency, rate, amplitude));

        while (analyser.getNumSamplesWaiting() >= AnalyserSource::fftSize)
            EXPECT_EQ (analyser.useTimeSlice(), 1);

        return analyser.getAverages()[43];
    };

    EXPECT_NEAR (stepWith (1.0f), 1.0f, 0.006f);
    EXPECT_NEAR (stepWith (0.5f), 0.8f, 0.006f);   // falls by 0.8 per frame, not to 0.5
    EXPECT_NEAR (stepWith (0.5f), 0.64f, 0.006f);
    EXPECT_NEAR (stepWith (0.0f), 0.0f, 1.0e-6f);  // below -99 dB: gone at once
}

TEST (AnalyserSource, TakesOnlyBlocksThatFitAndHaveItsChannel)
{
    AnalyserSource analyser;
    analyser.prepareToPlay (1000.0, 512);   // room for 999 samples

    analyser.pushSamples (constantBlock ({ 0.5f }, 999));
    EXPECT_EQ (analyser.getNumSamplesWaiting(), 999);
    analyser.pushSamples (constantBlock ({ 0.5f }, 1));
    EXPECT_EQ (analyser.getNumSamplesWaiting(), 999);   // full: dropped whole

    AnalyserSource second (2);
    second.prepareToPlay (48000.0, 512);
    second.pushSamples (constantBlock ({ 0.5f, 0.5f }, 100));
    EXPECT_EQ (second.getNumSamplesWaiting(), 0);       // no third channel

    AnalyserSource average;
    average.prepareToPlay (48000.0, 512);
    average.pushSamples (juce::AudioBuffer<float> (0, 100));
    EXPECT_EQ (average.getNumSamplesWaiting(), 0);      // no channel to average

    AnalyserSource unprepared;
    unprepared.pushSamples (constantBlock ({ 0.5f }, 100));
    EXPECT_EQ (unprepared.getNumSamplesWaiting(), 0);
}

TEST (AnalyserSource, DrawsDecibelsOverALogarithmicFrequencyAxis)
{
    const auto rate = 48000.0;
    AnalyserSource analyser;
    analyser.prepareToPlay (rate, 512);
    analyser.pushSamples (sineBlock (1, AnalyserSource::fftSize, 43 * rate / AnalyserSource::fftSize, rate));
    analyser.useTimeSlice();

    Paths paths (analyser);
    const auto points = pointsOf (paths.line);

    // Bin 0 at the left edge; bins 1..65 one point each, then groups of 2, 3, ... bins per
    // 64 points: 1 + 65 + 4 x 64 + 11 points for 1024 bins.
    ASSERT_EQ (points.size(), 333u);
    EXPECT_FLOAT_EQ (points[0].x, area.getX());

    // The peak: bin 43 at 0 dB (the top), at x = left + width / 10 x ln ((f + 20) / 20).
    const auto peak = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ (peak - points.begin(), 43);
    EXPECT_NEAR (peak->y, area.getY(), 0.2f);
    EXPECT_NEAR (peak->x, area.getX() + area.getWidth() / 10.0f * std::log ((1007.8125f + 20.0f) / 20.0f), 0.01f);

    // Silent bins sit at -100 dB, the bottom; the fill closes to the bottom corners.
    EXPECT_NEAR (points.back().y, area.getBottom(), 0.01f);
    EXPECT_EQ (paths.filled.getBounds().getBottom(), area.getBottom());
}

//==============================================================================
TEST (FilterPlotSource, DrawsGainsOnItsScaleAndSurvivesNoScale)
{
    const auto top = area.getY(), height = area.getHeight(), bottom = area.getBottom();

    // y = top + height / 2 - (2 height / maxGain) log2 (gain); no positive gain, or no
    // positive maximum (which would divide by zero), puts the point on the bottom.
    const struct { float maxDB; double gain; float y; } cases[] =
    {
        { 0.0f,    1.0,   top + height / 2 },
        { 0.0f,    0.5,   top + height / 2 + 2 * height },
        { 6.0206f, 0.5,   top + height / 2 + height },
        { 0.0f,    0.0,   bottom },
        { -100.0f, 1.0,   bottom },
        { -120.0f, 2.0,   bottom },
    };

    for (const auto& c : cases)
    {
        FilterPlotSource source;
        source.setResponse ({ 100.0, 1000.0 }, { c.gain, c.gain }, c.maxDB);
        EXPECT_NE (source.lastUpdate.load(), 0);

        Paths paths (source);
        const auto points = pointsOf (paths.line);
        ASSERT_EQ (points.size(), 2u);
        EXPECT_NEAR (points[0].y, c.y, 0.01f) << c.maxDB << " " << c.gain;
        EXPECT_FLOAT_EQ (points[1].x, area.getX() + area.getWidth() / 2);
        EXPECT_TRUE (paths.filled.getBounds().isFinite());
    }

    // Lists of different lengths are cut to the shorter; empty lists draw nothing.
    FilterPlotSource source;
    source.setResponse ({ 100.0, 200.0, 300.0 }, { 1.0 }, 0.0f);
    EXPECT_EQ (pointsOf (Paths (source).line).size(), 1u);
    source.setResponse ({}, {}, 0.0f);
    EXPECT_TRUE (Paths (source).line.isEmpty());
    EXPECT_TRUE (Paths (source).filled.isEmpty());
}

} // namespace
} // namespace tavrin::test
