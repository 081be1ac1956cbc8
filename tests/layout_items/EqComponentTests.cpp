// The equaliser display: its spectrum stage against figures computed independently from
// the window and transform, its grid geometry at 580 x 300, the response of its filter
// chain, its FIFOs' limits, and the element built from a layout.

#include "AudioItemTestSupport.h"

#include "layout/items/EqComponentItem.h"
#include "layout/items/PlotSources.h"

namespace tavrin::test
{
namespace
{

/** The 2048 samples of a sine, as the analysis buffer holds them. */
juce::AudioBuffer<float> analysisSine (double frequency, float amplitude)
{
    return sineBlock (1, EqComponent::fftSize, frequency, 48000.0, amplitude);
}

TEST (EqSpectrum, WindowAndBinsMatchTheReferenceFigures)
{
    const auto raw = blackmanHarrisWindow (2048);
    EXPECT_NEAR (std::accumulate (raw.begin(), raw.end(), 0.0), 734.361, 0.001);

    EqComponent::SpectrumStage stage;
    const auto& window = stage.getWindow();
    EXPECT_NEAR (std::accumulate (window.begin(), window.end(), 0.0) / 2048.0, 1.0, 1.0e-5);
    EXPECT_DOUBLE_EQ (48000.0 / EqComponent::fftSize, 23.4375);

    const struct { double frequency; float amplitude; std::vector<std::pair<int, float>> bins; } cases[] =
    {
        { 1007.8125, 1.0f, { { 43, 0.00f }, { 42, -3.34f }, { 44, -3.34f }, { 41, -14.10f }, { 45, -14.10f } } },
        { 1000.0,    1.0f, { { 43, -0.37f }, { 42, -1.47f }, { 44, -6.02f } } },
        { 1007.8125, 0.5f, { { 43, -6.02f } } },
        { 1007.8125, 0.0f, { { 0, -80.0f }, { 43, -80.0f }, { 1023, -80.0f } } },
    };

    for (const auto& c : cases)
    {
        stage.computeSpectrum (analysisSine (c.frequency, c.amplitude));
        const auto& spectrum = stage.getLastSpectrum();

        for (const auto& [bin, decibels] : c.bins)
            EXPECT_NEAR (spectrum[(size_t) bin], decibels, 0.05f) << c.frequency << " Hz x " << c.amplitude << ", bin " << bin;
    }

    // Nothing in the spectrum lies below the floor.
    stage.computeSpectrum (analysisSine (5000.0, 1.0f));
    const auto& spectrum = stage.getLastSpectrum();
    EXPECT_GE (*std::min_element (spectrum.begin(), spectrum.begin() + 1024), -80.0f);
}

TEST (EqSpectrum, QueuesHoldTwentyNineAndDropTheRest)
{
    EqComponent::SpectrumStage stage;
    const auto sine = analysisSine (1000.0, 1.0f);

    for (int i = 0; i < 30; ++i)
        stage.computeSpectrum (sine);

    EXPECT_EQ (stage.getNumFramesReady(), 29);

    EqComponent::AudioBlockFifo blocks;
    int taken = 0;

    for (int i = 0; i < 30; ++i)
        taken += blocks.push (sine) ? 1 : 0;

    EXPECT_EQ (taken, 29);
    EXPECT_FALSE (EqComponent::AudioBlockFifo().push (juce::AudioBuffer<float> (0, 512)));   // no channel
    EXPECT_FALSE (EqComponent::AudioBlockFifo().push (juce::AudioBuffer<float> (1, 0)));     // no samples

    EqComponent::AudioBlockFifo fifo;
    EqComponent::ChannelAnalyser analyser (fifo);
    std::vector<float> frame (4096, -20.0f);

    for (int i = 0; i < 30; ++i)
        analyser.createPath (frame, 500.0f, 268.0f, 48000.0);

    EXPECT_EQ (analyser.getNumPathsReady(), 29);

    // A block longer than the analysis buffer keeps its last 2048 samples.
    juce::AudioBuffer<float> longBlock (2, 3000);
    longBlock.clear();
    for (int i = 952; i < 3000; ++i)
        longBlock.setSample (0, i, 0.25f);

    ASSERT_TRUE (fifo.push (longBlock));
    analyser.process ({ 0.0f, 0.0f, 500.0f, 268.0f }, 48000.0);
    const auto& analysed = analyser.getAnalysisBuffer();
    EXPECT_EQ (analysed.getMagnitude (0, 0, 2048), 0.25f);
    EXPECT_EQ (juce::FloatVectorOperations::findMinimum (analysed.getReadPointer (0), 2048), 0.25f);
}

TEST (EqComponent, GridGeometryAt580By300)
{
    EqComponent eq;
    eq.setSize (580, 300);
    EXPECT_EQ (eq.getGridArea(), juce::Rectangle<int> (30, 12, 530, 276));
    EXPECT_EQ (eq.getPlotArea(), juce::Rectangle<int> (45, 16, 500, 268));

    const auto& grid = eq.getGridImage();
    ASSERT_EQ (grid.getBounds(), juce::Rectangle<int> (0, 0, 580, 300));
    EXPECT_FALSE (grid.hasAlphaChannel());

    const juce::Colour green (0xff008000);
    const auto isGreen = [&] (int x, int y) { return colourNear (grid.getPixelAt (x, y), green); };

    // Vertical lines: 20 Hz, 100 Hz, 1 kHz, 10 kHz, 20 kHz, and the grid's edges.
    const struct { float frequency; int x; } lines[] =
    {
        { 20.0f, 45 }, { 100.0f, 161 }, { 1000.0f, 328 }, { 10000.0f, 494 }, { 20000.0f, 545 },
    };

    for (const auto& line : lines)
    {
        EXPECT_EQ ((int) eq.frequencyToX (line.frequency), line.x) << line.frequency;
        EXPECT_TRUE (isGreen (line.x, 100)) << line.frequency;
        EXPECT_TRUE (isGreen (line.x, 16)) << line.frequency;
        EXPECT_TRUE (isGreen (line.x, 283)) << line.frequency;
        EXPECT_FALSE (isGreen (line.x, 286)) << line.frequency;   // the lines end at the plot's bottom
    }

    EXPECT_TRUE (isGreen (30, 100));
    EXPECT_TRUE (isGreen (560, 100));
    EXPECT_FALSE (isGreen (495, 100));

    // Horizontal lines every 3 dB, 0 dB at y 150, from the grid's left to its right.
    EXPECT_FLOAT_EQ (eq.gainToY (0.0f), 150.0f);
    EXPECT_FLOAT_EQ (eq.gainToY (12.0f), 16.0f);
    EXPECT_FLOAT_EQ (eq.gainToY (-12.0f), 284.0f);
    EXPECT_TRUE (isGreen (250, 150));
    EXPECT_FALSE (isGreen (250, 149));
    EXPECT_FALSE (isGreen (250, 151));
    EXPECT_TRUE (isGreen (31, 150));
    EXPECT_FALSE (isGreen (561, 150));
    EXPECT_TRUE (isGreen (250, (int) eq.gainToY (-3.0f)));

    // Labels: grey frequencies under the plot, white gains left of it; black elsewhere.
    const auto has = [&] (juce::Rectangle<int> area, juce::Colour colour)
    {
        return ! boundsOfPixels (grid.getClippedImage (area), [&] (juce::Colour p) { return colourNear (p, colour, 40); }).isEmpty();
    };
    EXPECT_TRUE (has ({ 310, 287, 40, 10 }, juce::Colour (0xffd3d3d3)));   // "1kHz"
    EXPECT_TRUE (has ({ 0, 145, 30, 10 }, juce::Colours::white));          // "0db"
    EXPECT_TRUE (has ({ 0, 11, 30, 10 }, juce::Colours::white));           // "+12db"
    EXPECT_TRUE (pixelIs (grid, 5, 100, juce::Colours::black));
}

TEST (EqComponent, ResponseOfTheFilterChain)
{
    EqComponent eq;
    eq.setSize (580, 300);

    // No sample rate: -100 dB everywhere, far below the plot.
    auto bounds = eq.createResponsePath().getBounds();
    EXPECT_GT (bounds.getY(), 300.0f);

    // Pass-through filters: a flat line at 0 dB, one point per column.
    eq.setSampleRate (48000.0);
    bounds = eq.createResponsePath().getBounds();
    EXPECT_EQ (bounds, juce::Rectangle<float> (45.0f, 150.0f, 499.0f, 0.0f));

    // A 6 dB peak at 1 kHz in one filter: 6 dB at its column; bypassed, flat again.
    eq.getFilter (3).coefficients = juce::dsp::IIR::Coefficients<float>::makePeakFilter (48000.0, 1000.0, 1.0, 2.0f);
    EXPECT_NEAR (eq.responseDecibels (1000.0), 6.02f, 0.01f);
    EXPECT_NEAR (eq.createResponsePath().getBounds().getY(), eq.gainToY (6.02f), 0.2f);

    eq.setFilterBypassed (3, true);
    EXPECT_TRUE (eq.isFilterBypassed (3));
    EXPECT_FALSE (eq.isFilterBypassed (2));
    EXPECT_NEAR (eq.responseDecibels (1000.0), 0.0f, 1.0e-4f);

    // Too narrow or too low for a plot area: no columns.
    for (auto size : { juce::Point<int> (79, 300), juce::Point<int> (580, 31), juce::Point<int> (80, 32) })
    {
        eq.setSize (size.x, size.y);
        EXPECT_TRUE (eq.createResponsePath().isEmpty()) << size.toString();
        EXPECT_TRUE (eq.getPlotArea().isEmpty()) << size.toString();
    }
}

TEST (EqComponent, SizeZeroHasNoGridAndPaintsSafely)
{
    EqComponent eq;
    eq.setSize (580, 300);
    ASSERT_TRUE (eq.getGridImage().isValid());

    eq.setSize (0, 0);
    EXPECT_TRUE (eq.getGridImage().isNull());

    eq.setSize (580, 0);
    EXPECT_TRUE (eq.getGridImage().isNull());

    auto image = blankImage (4, 4);
    juce::Graphics g (image);
    eq.paintEntireComponent (g, false);

    eq.setSize (1, 1);
    EXPECT_EQ (eq.getGridImage().getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST (EqComponent, TimerTurnsBlocksIntoTheNewestCurve)
{
    EqComponent eq;
    eq.setSize (580, 300);
    eq.setSampleRate (48000.0);
    EXPECT_TRUE (eq.getAnalyser (0).getCurrentPath().isEmpty());

    // One full analysis buffer of a 1007.8125 Hz sine into the first signal.
    ASSERT_TRUE (eq.getBlockFifo (0).push (analysisSine (1007.8125, 1.0f)));
    eq.timerCallback();

    const auto& curve = eq.getAnalyser (0).getCurrentPath();
    ASSERT_FALSE (curve.isEmpty());
    EXPECT_TRUE (eq.getAnalyser (1).getCurrentPath().isEmpty());

    // Relative to the plot area: the peak at 0 dB (y 0), at x = floor (W (log f - log 20) / 3).
    juce::Point<float> highest { 0.0f, 1.0e9f };
    for (juce::Path::Iterator i (curve); i.next();)
        if (i.elementType == juce::Path::Iterator::lineTo && i.y1 < highest.y)
            highest = { i.x1, i.y1 };

    EXPECT_NEAR (highest.y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ (highest.x, std::floor (500.0f * (float) ((std::log10 (1007.8125) - std::log10 (20.0)) / 3.0)));
    EXPECT_EQ (curve.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 500.0f, 268.0f));

    // Several blocks in one tick: the newest curve wins (here: silence, a flat floor).
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (eq.getBlockFifo (0).push (analysisSine (1007.8125, 1.0f)));
    ASSERT_TRUE (eq.getBlockFifo (0).push (analysisSine (1007.8125, 0.0f)));
    eq.timerCallback();
    EXPECT_GT (eq.getAnalyser (0).getCurrentPath().getBounds().getY(), 200.0f);
}

TEST (EqComponentItem, FromALayoutShowsItsGrid)
{
    ItemPanel panel (layoutWith ("<EqComponent id=\"eq\"/>"), 580, 300);
    auto& eq = panel.item<EqComponentItem> ("eq").getEqComponent();
    EXPECT_EQ (eq.getBounds(), juce::Rectangle<int> (0, 0, 580, 300));
    EXPECT_FALSE (eq.isTimerRunning());
    EXPECT_TRUE (panel.item<EqComponentItem> ("eq").editableProperties().empty());

    const auto image = renderComponent (eq);
    EXPECT_TRUE (pixelIs (image, 250, 150, juce::Colour (0xff008000)));
    EXPECT_TRUE (pixelIs (image, 5, 100, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, 250, 140, juce::Colours::black));   // no response curve in sight

    writeArtifact (renderComponent (panel.parent), "eq-component-from-layout.png");
}

} // namespace
} // namespace tavrin::test
