/*
 * Draws an equaliser display and feeds it from audio. Audio blocks enter one of two lock-free
 * AudioBlockFifo queues. On each timer tick a ChannelAnalyser slides the waiting blocks into a
 * 2048-sample buffer, and its SpectrumStage windows and transforms that buffer into a dB frame
 * queued in a second FIFO. createPath turns each frame into a filled curve queued in a third FIFO,
 * of which process keeps only the newest. Painting draws a grid image rebuilt in resized, the
 * filter chain's response computed per pixel column from the current sample rate and coefficients,
 * then both curves shifted into the plot area; EqComponentItem only wraps one EqComponent as a
 * layout element.
 */
#include "layout/items/EqComponentItem.h"

#include "layout/items/PlotSources.h"

#include <cmath>
#include <cstring>

namespace tavrin
{

namespace
{
    // The frequency axis spans 20 Hz to 20 kHz, so decadeSpan is log10(20000) - log10(20) = 3
    // decades, and every frequency-to-x mapping divides by it.
    const auto lowestFrequency = 20.0, highestFrequency = 20000.0;
    const auto decadeSpan = std::log10 (highestFrequency) - std::log10 (lowestFrequency);

    // Vertical grid lines fall at the 1 to 9 steps of each decade plus the 20 kHz edge; only the
    // entries of labelledFrequencies also get text.
    constexpr std::array<int, 28> gridFrequencies { 20, 30, 40, 50, 60, 70, 80, 90,
                                                    100, 200, 300, 400, 500, 600, 700, 800, 900,
                                                    1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000,
                                                    10000, 20000 };
    constexpr std::array<int, 10> labelledFrequencies { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };
    // Gain lines every 3 dB over the ±12 dB range that gainToY maps, labelled every 6 dB.
    constexpr std::array<int, 9> gridGains { -12, -9, -6, -3, 0, 3, 6, 9, 12 };
    constexpr std::array<int, 5> labelledGains { -12, -6, 0, 6, 12 };

    juce::String frequencyLabel (int frequency)
    {
        // From 1000 up the value is shown in whole kHz: 1000 gives "1kHz", 20000 gives "20kHz";
        // below that, 500 gives "500Hz".
        if (frequency > 999)
            return juce::String (juce::roundToInt (frequency / 1000.0)) + "kHz";

        return juce::String (frequency) + "Hz";
    }

    juce::String gainLabel (int decibels)
    {
        // Positive gains get an explicit sign: 6 gives "+6db", 0 gives "0db", -6 gives "-6db".
        return (decibels > 0 ? "+" : "") + juce::String (decibels) + "db";
    }

    /** Runs a function for each filter of the chain with its bypass flag. */
    template <size_t... Index>
    void forEachFilter (const EqComponent::FilterChain& chain,
                        const std::function<void (const EqComponent::Filter&, bool)>& function,
                        std::index_sequence<Index...>)
    {
        (function (chain.template get<Index>(), chain.template isBypassed<Index>()), ...);
    }

    // Compares the runtime index with each compile-time index and bypasses only the match; an
    // index outside 0 to numFilters - 1 matches none, so nothing changes.
    template <size_t... Index>
    void setBypassed (EqComponent::FilterChain& chain, int index, bool shouldBeBypassed, std::index_sequence<Index...>)
    {
        ((index == (int) Index ? chain.template setBypassed<Index> (shouldBeBypassed) : void()), ...);
    }

    template <size_t... Index>
    bool isBypassed (const EqComponent::FilterChain& chain, int index, std::index_sequence<Index...>)
    {
        // True only when some compile-time index equals the runtime index and that filter is
        // bypassed; an out-of-range index gives false.
        return ((index == (int) Index && chain.template isBypassed<Index>()) || ...);
    }

    using FilterIndices = std::make_index_sequence<EqComponent::numFilters>;
}

//==============================================================================
EqComponent::AudioBlockFifo::AudioBlockFifo()
{
    // Every slot is preallocated at one channel of fftSize samples, so push only copies and never
    // resizes on the audio thread.
    for (auto& slot : slots)
        slot.setSize (1, fftSize);
}

bool EqComponent::AudioBlockFifo::push (const juce::AudioBuffer<float>& block) noexcept
{
    // A block without a channel has nothing to analyse.
    if (block.getNumChannels() < 1 || block.getNumSamples() < 1)
        return false;

    // write(1) yields no space once the queue already holds fifoSlots - 1 blocks, and the block is
    // then dropped.
    const auto scope = fifo.write (1);

    if (scope.blockSize1 < 1)
        return false;

    // Only the newest 2048 samples fit the analysis buffer.
    const auto numSamples = juce::jmin (block.getNumSamples(), fftSize);
    const auto slot = (size_t) scope.startIndex1;
    // Copies the tail: a 4096-sample block keeps samples 2048 to 4095, a 512-sample block keeps
    // all of them. lengths records how many are valid, since the slot itself has room for fftSize.
    slots[slot].copyFrom (0, 0, block, 0, block.getNumSamples() - numSamples, numSamples);
    lengths[slot] = numSamples;
    return true;
}

bool EqComponent::AudioBlockFifo::pop (const std::function<void (const float*, int)>& useBlock)
{
    // The read scope frees the slot only when it ends, after useBlock has returned, so the audio
    // thread cannot overwrite the samples while they are being read.
    const auto scope = fifo.read (1);

    if (scope.blockSize1 < 1)
        return false;

    const auto slot = (size_t) scope.startIndex1;
    useBlock (slots[slot].getReadPointer (0), lengths[slot]);
    return true;
}

//==============================================================================
EqComponent::SpectrumStage::SpectrumStage()
{
    prepare();
}

void EqComponent::SpectrumStage::prepare()
{
    order = fftOrder;
    fft = std::make_unique<juce::dsp::FFT> (order);

    // The window and the FFT are built once here, outside the per-frame work.
    window = blackmanHarrisWindow (fftSize);
    normaliseWindowMean (window, 1.0f);

    // The frequency-only transform works in place and needs 2 * fftSize floats; every frame slot
    // gets the same size so a whole work buffer can be copied into it.
    workBuffer.assign ((size_t) (2 * fftSize), 0.0f);

    for (auto& frame : frames)
        frame.assign ((size_t) (2 * fftSize), 0.0f);

    // Resetting the FIFO discards frames queued before, since their slots were just cleared.
    frameFifo.reset();
}

void EqComponent::SpectrumStage::computeSpectrum (const juce::AudioBuffer<float>& analysisBuffer)
{
    // Zeroing first means a buffer with no channels, or with fewer than fftSize samples, is
    // transformed as silence or zero-padded.
    std::fill (workBuffer.begin(), workBuffer.end(), 0.0f);

    if (analysisBuffer.getNumChannels() > 0)
    {
        const auto numSamples = juce::jmin (analysisBuffer.getNumSamples(), fftSize);
        std::copy_n (analysisBuffer.getReadPointer (0), numSamples, workBuffer.begin());
    }

    juce::FloatVectorOperations::multiply (workBuffer.data(), window.data(), juce::jmin ((int) window.size(), fftSize));

    // After the transform the first numBins (1024) entries hold the magnitudes of bins 0 to 1023.
    fft->performFrequencyOnlyForwardTransform (workBuffer.data());

    for (size_t i = 0; i < (size_t) numBins; ++i)
    {
        // Magnitudes are divided by numBins before conversion: 1024 becomes 1.0, i.e. 0 dB; 1.024
        // becomes 0.001, i.e. -60 dB; anything at or below 0, or quieter than -80 dB, is clamped
        // to floorDecibels.
        const auto value = workBuffer[i] / (float) numBins;
        workBuffer[i] = value > 0.0f ? juce::jmax (floorDecibels, 20.0f * std::log10 (value)) : floorDecibels;
    }

    // The whole 2 * fftSize buffer is queued, not just the dB bins; when all slots are taken the
    // frame is dropped, though getLastSpectrum still shows it.
    const auto scope = frameFifo.write (1);

    if (scope.blockSize1 > 0)
        std::copy (workBuffer.begin(), workBuffer.end(), frames[(size_t) scope.startIndex1].begin());
}

bool EqComponent::SpectrumStage::popFrame (std::vector<float>& frame)
{
    const auto scope = frameFifo.read (1);

    if (scope.blockSize1 < 1)
        return false;

    // The frame is copied out, so its slot is freed as soon as the read scope ends.
    frame = frames[(size_t) scope.startIndex1];
    return true;
}

//==============================================================================
EqComponent::ChannelAnalyser::ChannelAnalyser (AudioBlockFifo& fifoToRead)
    : blockFifo (&fifoToRead),
      analysisBuffer (1, fftSize)
{
    // Starts silent, so the first spectra see zeros before the earliest samples.
    analysisBuffer.clear();
    currentPath.setUsingNonZeroWinding (true);
}

void EqComponent::ChannelAnalyser::process (juce::Rectangle<float> plotArea, double sampleRate)
{
    const auto takeBlock = [this] (const float* samples, int numSamples)
    {
        auto* analysis = analysisBuffer.getWritePointer (0);
        // Slides the buffer left by the new block's length and appends the block, keeping the
        // newest fftSize samples: with a 512-sample block, old samples 512 to 2047 move to 0 to
        // 1535 and the block fills 1536 to 2047. push keeps numSamples at most fftSize.
        std::memmove (analysis, analysis + numSamples, sizeof (float) * (size_t) (fftSize - numSamples));
        std::memcpy (analysis + fftSize - numSamples, samples, sizeof (float) * (size_t) numSamples);
        // Every block yields one spectrum of the latest 2048 samples, so successive frames overlap
        // whenever blocks are shorter than fftSize.
        spectrum.computeSpectrum (analysisBuffer);
    };

    // Only the blocks waiting now: an audio thread that pushes faster than this step
    // analyses would otherwise keep the message thread here for ever.
    for (auto waiting = blockFifo->getNumReady(); waiting > 0 && blockFifo->pop (takeBlock); --waiting)
    {
    }

    // Curves are built for the current plot size, relative to its top-left corner; paint shifts
    // them into place.
    while (spectrum.popFrame (frameBuffer))
        createPath (frameBuffer, plotArea.getWidth(), plotArea.getHeight(), sampleRate);

    // Reading every ready path frees all their slots at once when the scope ends; the ready range
    // may wrap around the array, in which case its second part holds the newest.
    const auto scope = pathFifo.read (pathFifo.getNumReady());

    // The newest curve wins; the older ones are only taken out.
    if (scope.blockSize2 > 0)
        currentPath = paths[(size_t) (scope.startIndex2 + scope.blockSize2 - 1)];
    else if (scope.blockSize1 > 0)
        currentPath = paths[(size_t) (scope.startIndex1 + scope.blockSize1 - 1)];
}

void EqComponent::ChannelAnalyser::createPath (const std::vector<float>& frame, float width, float height, double sampleRate)
{
    // A frame shorter than numBins cannot be plotted and is ignored.
    if (frame.size() < (size_t) numBins)
        return;

    // Each bin covers sampleRate / 2048 Hz: 23.4375 Hz at 48 kHz, so bin 1 sits at 23.4 Hz and bin
    // 854 at about 20016 Hz, which ends the loop. With a sample rate of 0 every bin is at 0 Hz,
    // and the curve keeps only its left edge and bottom.
    const auto binWidth = sampleRate / fftSize;
    // Maps floorDecibels to the bottom and 0 dB to the top: -80 dB gives height, -40 dB gives
    // height / 2, 0 dB gives 0.
    const auto toY = [height] (float decibels) { return height - height * (decibels - floorDecibels) / -floorDecibels; };

    juce::Path path;
    // Bin 0 has no place on the log axis; it only sets the height of the left edge.
    const auto startY = toY (frame[0]);
    path.startNewSubPath (0.0f, startY);
    path.lineTo (0.0f, startY);

    for (int i = 1; i < numBins; ++i)
    {
        const auto y = toY (frame[(size_t) i]);

        if (! std::isfinite (y))
            continue;

        const auto frequency = i * binWidth;

        if (frequency > highestFrequency)
            break;

        // Bins below 20 Hz and points below the plot's bottom are skipped rather than drawn.
        if (frequency < lowestFrequency || y > height)
            continue;

        // Log position across the width: 20 Hz gives 0, 200 Hz gives width / 3, 2 kHz gives 2 *
        // width / 3; floor snaps it to whole pixels.
        const auto x = std::floor (width * (float) ((std::log10 (frequency) - std::log10 (lowestFrequency)) / decadeSpan));
        path.lineTo (x, y);
    }

    // Closing along the bottom edge turns the line into an area that paint fills.
    path.lineTo (width, height);
    path.lineTo (0.0f, height);
    path.closeSubPath();

    // A curve that finds all slots taken is dropped; process keeps only the newest curve anyway.
    const auto scope = pathFifo.write (1);

    if (scope.blockSize1 > 0)
        paths[(size_t) scope.startIndex1] = std::move (path);
}

//==============================================================================
EqComponent::EqComponent()
{
    // Keeps plain pointers to the chain's ten filters so getFilter can reach one by a runtime
    // index.
    collectFilters (FilterIndices());
    setOpaque (false);
}

EqComponent::~EqComponent()
{
    // Stops the ticks while the analysers that timerCallback uses still exist.
    stopTimer();
}

void EqComponent::setFilterBypassed (int index, bool shouldBeBypassed) noexcept
{
    setBypassed (filterChain, index, shouldBeBypassed, FilterIndices());
    // Repaints because the response curve leaves out bypassed filters.
    repaint();
}

bool EqComponent::isFilterBypassed (int index) const noexcept
{
    return isBypassed (filterChain, index, FilterIndices());
}

juce::Rectangle<int> EqComponent::getGridArea() const
{
    auto area = getLocalBounds();
    // Each margin is capped at what is left, so a component smaller than the margins yields an
    // empty area rather than a negative one: at width 40, 30 comes off the left and only 10 off
    // the right.
    area.removeFromLeft (juce::jmin (30, area.getWidth()));
    area.removeFromRight (juce::jmin (20, area.getWidth()));
    area.removeFromTop (juce::jmin (12, area.getHeight()));
    area.removeFromBottom (juce::jmin (12, area.getHeight()));
    return area;
}

juce::Rectangle<int> EqComponent::getPlotArea() const
{
    auto area = getGridArea();
    area.removeFromLeft (juce::jmin (15, area.getWidth()));
    area.removeFromRight (juce::jmin (15, area.getWidth()));
    area.removeFromTop (juce::jmin (4, area.getHeight()));
    area.removeFromBottom (juce::jmin (4, area.getHeight()));
    return area;
}

float EqComponent::frequencyToX (float frequency) const
{
    const auto plot = getPlotArea().toFloat();
    // 20 Hz maps to the plot's left edge and 20 kHz to its right; frequencies outside that range
    // land outside the plot, and 0 or less gives a non-finite x.
    return plot.getX() + plot.getWidth() * (float) ((std::log10 ((double) frequency) - std::log10 (lowestFrequency)) / decadeSpan);
}

float EqComponent::gainToY (float decibels) const
{
    const auto plot = getPlotArea().toFloat();
    // Linear in dB, with -12 at the bottom, +12 at the top and 0 in the middle: for a plot from y
    // 16 to 216, +6 dB gives 216 + 18 * (16 - 216) / 24 = 66.
    return plot.getBottom() + (decibels + 12.0f) * (plot.getY() - plot.getBottom()) / 24.0f;
}

float EqComponent::responseDecibels (double frequency) const
{
    // Starts at unity gain and multiplies in each active filter's magnitude in chain order;
    // bypassed filters and filters without coefficients contribute nothing.
    double magnitude = 1.0;

    forEachFilter (filterChain, [&] (const Filter& filter, bool bypassed)
                   {
                       if (bypassed || filter.coefficients == nullptr)
                           return;

                       // Without a sample rate a filter has no response to speak of.
                       magnitude *= sampleRate > 0.0 ? filter.coefficients->getMagnitudeForFrequency (frequency, sampleRate)
                                                     : std::numeric_limits<double>::quiet_NaN();
                   },
                   FilterIndices());

    // A non-positive or NaN magnitude fails the test and gives -100 dB, so without a sample rate
    // any active filter yields the floor; a chain with every filter bypassed gives 0 dB.
    return magnitude > 0.0 ? (float) juce::jmax (-100.0, 20.0 * std::log10 (magnitude)) : -100.0f;
}

juce::Path EqComponent::createResponsePath() const
{
    juce::Path path;
    const auto plot = getPlotArea();

    // A plot area without height has no columns to draw either.
    if (plot.isEmpty())
        return path;

    for (int i = 0; i < plot.getWidth(); ++i)
    {
        // Column i sits at 10^(log10 20 + 3i / width): column 0 is 20 Hz, column width / 3 is 200
        // Hz, and the last column stops just below 20 kHz.
        const auto frequency = std::pow (10.0, std::log10 (lowestFrequency) + (double) i / plot.getWidth() * decadeSpan);
        const auto x = (float) (plot.getX() + i);
        const auto y = gainToY (responseDecibels (frequency));

        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    return path;
}

//==============================================================================
void EqComponent::resized()
{
    // An image needs an area: a component of no width or height has no grid to show.
    if (getWidth() <= 0 || getHeight() <= 0)
    {
        gridImage = {};
        return;
    }

    // Rebuilt at every resize at the component's own size; the RGB image starts cleared to black.
    gridImage = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
    juce::Graphics g (gridImage);

    const auto grid = getGridArea();
    const auto plot = getPlotArea();

    g.setColour (juce::Colour (0xff008000));

    // Vertical lines span only the plot's height, while the gain lines below span the grid's full
    // width.
    const auto verticalLine = [&] (int x) { g.fillRect (x, plot.getY(), 1, plot.getHeight()); };
    // Lines at the grid's left and right edges frame the 15-pixel side margins of the plot.
    verticalLine (grid.getX());

    for (auto frequency : gridFrequencies)
        verticalLine ((int) frequencyToX ((float) frequency));

    verticalLine (grid.getRight());

    for (auto gain : gridGains)
        g.fillRect (grid.getX(), (int) gainToY ((float) gain), grid.getWidth(), 1);

    const juce::Font font (10.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0xffd3d3d3));

    for (auto frequency : labelledFrequencies)
    {
        const auto text = frequencyLabel (frequency);
        const auto textWidth = font.getStringWidthFloat (text);
        const auto x = (int) frequencyToX ((float) frequency);

        // Each label is centred on its grid line, 3 pixels below the plot and 10 pixels high.
        g.drawFittedText (text, juce::roundToInt ((float) x - textWidth / 2.0f), plot.getBottom() + 3,
                          (int) std::ceil (textWidth), 10, juce::Justification::centred, 1);
    }

    g.setColour (juce::Colours::white);

    for (auto gain : labelledGains)
        g.drawFittedText (gainLabel (gain), 0, (int) gainToY ((float) gain) - 5, 30, 10, juce::Justification::centred, 1);
}

void EqComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff403b58));

    // The image is null while the component has no area, and then only the background shows.
    if (gridImage.isValid())
        g.drawImage (gridImage, getLocalBounds().toFloat());

    const auto plot = getPlotArea();

    // Recomputed on every paint, since coefficients and sample rate can change without a resize.
    if (const auto response = createResponsePath(); ! response.isEmpty())
    {
        g.setColour (juce::Colour (0xffd3d3d3));
        g.strokePath (response, juce::PathStrokeType (2.0f));
    }

    // Analyser curves are built relative to the plot's top-left corner, so they are shifted by its
    // origin.
    const auto toPlot = juce::AffineTransform::translation ((float) plot.getX(), (float) plot.getY());
    g.setColour (juce::Colour (0xff87ceeb).withAlpha ((juce::uint8) 0x66));

    // Each curve is outlined and then filled with the same translucent colour.
    for (auto* analyser : { &firstAnalyser, &secondAnalyser })
    {
        const auto& path = analyser->getCurrentPath();

        if (path.isEmpty())
            continue;

        g.strokePath (path, juce::PathStrokeType (1.0f), toPlot);
        g.fillPath (path, toPlot);
    }
}

void EqComponent::timerCallback()
{
    // Both analysers build curves for the plot size as it is now; after a resize, curves already
    // taken keep the old size until newer frames replace them.
    const auto plot = getPlotArea().toFloat();
    firstAnalyser.process (plot, sampleRate);
    secondAnalyser.process (plot, sampleRate);
    repaint();
}

//==============================================================================
EqComponentItem::EqComponentItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    addAndMakeVisible (equaliser);
}

EqComponentItem::~EqComponentItem() = default;

void EqComponentItem::applyProperties()
{
}

} // namespace tavrin
