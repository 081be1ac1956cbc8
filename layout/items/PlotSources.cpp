/*
 * Implements the three plot sources and the window helpers the analyser uses. The oscilloscope's
 * audio thread copies samples into a ring of relaxed atomics that the painting plot reads back
 * without a lock. The analyser's audio thread writes into an AbstractFifo, a time-slice thread
 * windows and transforms 2048-sample frames into a falling average kept under a critical section,
 * and painting copies that average out. The filter source swaps in whole response lists under a
 * write lock and builds its path under a read lock. After new data lands each source calls
 * markUpdated, and every path builder derives the filled path from the line through closeToBottom.
 */
#include "layout/items/PlotSources.h"

#include <cmath>

namespace tavrin
{

namespace
{
    /** Closes a copy of the line down to the bottom corners of the bounds. */
    void closeToBottom (const juce::Path& linePath, juce::Path& filledPath, juce::Rectangle<float> bounds)
    {
        // The fill runs from the line's first point along the line, down the right edge, across
        // the bottom and back up; an empty line leaves the fill empty as well.
        filledPath = linePath;

        if (filledPath.isEmpty())
            return;

        filledPath.lineTo (bounds.getBottomRight());
        filledPath.lineTo (bounds.getBottomLeft());
        filledPath.closeSubPath();
    }

    /** The factor that averages a block's channels, or 0 when it has none. */
    float averagingGain (int numChannels) noexcept
    {
        // For example, 2 channels give 0.5, so summing both scaled samples yields their mean.
        return numChannels > 0 ? 1.0f / (float) numChannels : 0.0f;
    }
}

//==============================================================================
std::vector<float> blackmanHarrisWindow (int size)
{
    std::vector<float> window ((size_t) juce::jmax (0, size));
    // Dividing by size - 1 makes the window symmetric, with both ends at the same value; size 1
    // falls back to 1 so nothing divides by zero, and a size of 0 or less gives an empty window.
    const auto last = (double) juce::jmax (1, size - 1);

    for (size_t i = 0; i < window.size(); ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * (double) i / last;
        // At phase 0 the four terms sum to about 0.00006, so both ends sit just above zero.
        window[i] = (float) (0.35875 - 0.48829 * std::cos (phase)
                                     + 0.14128 * std::cos (2.0 * phase)
                                     - 0.01168 * std::cos (3.0 * phase));
    }

    return window;
}

void normaliseWindowMean (std::vector<float>& window, float mean)
{
    double sum = 0.0;

    for (auto value : window)
        sum += value;

    // An empty or all-zero window has no mean to scale, so it is left unchanged.
    if (sum <= 0.0)
        return;

    // Scale is mean * n / sum; for example, 4 values summing to 1 with mean 2 give a scale of 8
    // and a new sum of 8.
    const auto scale = (float) ((double) mean * (double) window.size() / sum);

    for (auto& value : window)
        value *= scale;
}

//==============================================================================
OscilloscopeSource::OscilloscopeSource (int channelToShow)
    : channel (channelToShow)
{
}

OscilloscopeSource::~OscilloscopeSource() = default;

int OscilloscopeSource::samplesShown (double rate) noexcept
{
    // For rates above zero this equals ceil(0.01 * rate) - 1: 48000 Hz gives 480 - 1 = 479, and
    // 44100 Hz gives 440.
    return -(int) std::trunc (-0.01 * rate) - 1;
}

void OscilloscopeSource::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    ringSize = juce::jmax (0, (int) newSampleRate);
    // The ring is replaced without synchronisation, so this must not run while blocks are being
    // pushed; a rate below 1 leaves no ring, and both push and paint then return early.
    ring = ringSize > 0 ? std::make_unique<std::atomic<float>[]> ((size_t) ringSize) : nullptr;

    for (int i = 0; i < ringSize; ++i)
        ring[(size_t) i].store (0.0f, std::memory_order_relaxed);

    writePosition.store (0);
}

void OscilloscopeSource::pushSamples (const juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();
    const auto shown = channel.load();

    if (ringSize <= 0 || buffer.getNumSamples() <= 0)
        return;

    // A block without the channel shown (or without any channel to average) carries
    // nothing to show: reading it would run past its channel list.
    if (shown >= numChannels || numChannels == 0)
        return;

    // Of a block longer than the ring only the newest second survives anyway.
    const auto numSamples = juce::jmin (buffer.getNumSamples(), ringSize);
    // Example: with a 48000-sample ring and a 50000-sample block, copying starts at sample 2000.
    const auto firstSample = buffer.getNumSamples() - numSamples;
    const auto gain = averagingGain (numChannels);
    auto position = writePosition.load();

    for (int i = 0; i < numSamples; ++i)
    {
        float value;

        if (shown >= 0)
        {
            value = buffer.getSample (shown, firstSample + i);
        }
        else
        {
            value = buffer.getSample (0, firstSample + i) * gain;

            for (int c = 1; c < numChannels; ++c)
                value += buffer.getSample (c, firstSample + i) * gain;
        }

        ring[(size_t) position].store (value, std::memory_order_relaxed);

        if (++position == ringSize)
            position = 0;
    }

    // The position is published only after the whole block is stored, and markUpdated follows it,
    // so a plot that sees the new time also sees the samples.
    writePosition.store (position);
    markUpdated();
}

void OscilloscopeSource::createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                                          juce::Rectangle<float> bounds, juce::Component&)
{
    // Rates below 20 Hz would give no search budget; the early return leaves both paths as they
    // were drawn last.
    if (sampleRate < 20.0 || ringSize <= 0)
        return;

    const auto count = juce::jmax (1, samplesShown (sampleRate));
    // The double modulo keeps negative indices in range: with a ring of 100, -3 maps to 97.
    const auto wrap = [this] (int index) { return ((index % ringSize) + ringSize) % ringSize; };

    // Back from the newest 10 ms to the start of a rising run, within 50 ms.
    auto start = wrap (writePosition.load() - count);
    // The budget is 50 ms of steps, 2400 at 48 kHz, shared by both backward scans.
    auto budget = (int) (sampleRate / 20.0);

    while (budget > 0 && sampleAt (start) <= 0.0f)
    {
        start = wrap (start - 1);
        --budget;
    }

    // The first scan skips back over non-positive samples and this one over the positive run
    // before them, so start lands on the last non-positive sample ahead of a rise; if the budget
    // runs out, start stays wherever the scan stopped.
    while (budget > 0 && sampleAt (start) > 0.0f)
    {
        start = wrap (start - 1);
        --budget;
    }

    const auto left = bounds.getX(), top = bounds.getY(), bottom = bounds.getBottom(), width = bounds.getWidth();
    // A sample of -1 maps to the bottom, +1 to the top and 0 to the vertical middle.
    const auto toY = [top, bottom] (float sample) { return bottom + (sample + 1.0f) * (top - bottom) / 2.0f; };

    linePath.clear();
    linePath.startNewSubPath (left, toY (sampleAt (start)));

    for (int i = 1; i < count; ++i)
        linePath.lineTo (left + (float) i * width / (float) count, toY (sampleAt (wrap (start + i))));

    closeToBottom (linePath, filledPath, bounds);
}

//==============================================================================
AnalyserSource::AnalyserSource (int channelToAnalyse)
    : window (blackmanHarrisWindow (fftSize)),
      fftBuffer ((size_t) (2 * fftSize)),
      averages ((size_t) numBins),
      averagesForPaths ((size_t) numBins),
      channel (channelToAnalyse)
{
    // Mean 2: a full-scale sine then has the magnitude fftSize, which reads as 1.0 (0 dB)
    // after the division by fftSize.
    normaliseWindowMean (window, 2.0f);
}

AnalyserSource::~AnalyserSource() = default;

void AnalyserSource::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    const auto size = juce::jmax (1, (int) newSampleRate);
    fifoBuffer.setSize (1, size);
    fifoBuffer.clear();
    fifo.setTotalSize (size);
    fifo.reset();

    const juce::ScopedLock sl (lock);
    std::fill (averages.begin(), averages.end(), 0.0f);
}

void AnalyserSource::pushSamples (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    const auto analysed = channel.load();

    // AbstractFifo keeps one slot unused, so its free space is total - ready - 1; this rejects
    // exactly the blocks larger than that, and nothing is written partially.
    if (numSamples >= fifo.getTotalSize() - fifo.getNumReady())
        return;

    if (analysed >= numChannels || numChannels == 0)
        return;

    // The write scope commits when the function returns, after both ranges are copied, so the
    // analysis thread never reads a range that is still being filled.
    const auto scope = fifo.write (numSamples);
    auto* destination = fifoBuffer.getWritePointer (0);

    const auto writeRange = [&] (int start, int size, int sourceOffset)
    {
        if (size <= 0)
            return;

        if (analysed >= 0)
        {
            juce::FloatVectorOperations::copy (destination + start, buffer.getReadPointer (analysed, sourceOffset), size);
            return;
        }

        juce::FloatVectorOperations::copy (destination + start, buffer.getReadPointer (0, sourceOffset), size);

        for (int c = 1; c < numChannels; ++c)
            juce::FloatVectorOperations::add (destination + start, buffer.getReadPointer (c, sourceOffset), size);

        if (const auto gain = averagingGain (numChannels); gain != 0.0f)
            juce::FloatVectorOperations::multiply (destination + start, gain, size);
        else
            juce::FloatVectorOperations::clear (destination + start, size);
    };

    writeRange (scope.startIndex1, scope.blockSize1, 0);
    // A write that wraps around the FIFO's end comes as two ranges; the second takes its samples
    // from the block starting after the first range's length.
    writeRange (scope.startIndex2, scope.blockSize2, scope.blockSize1);
}

int AnalyserSource::useTimeSlice()
{
    // With fewer than 2048 samples waiting, the thread is asked back in 10 ms.
    if (fifo.getNumReady() < fftSize)
        return 10;

    // The buffer is twice fftSize because the frequency-only transform works in place over 2 *
    // size values; zeroing also clears what the previous frame left in the upper half.
    std::fill (fftBuffer.begin(), fftBuffer.end(), 0.0f);

    {
        const auto scope = fifo.read (fftSize);
        const auto* source = fifoBuffer.getReadPointer (0);

        if (scope.blockSize1 > 0)
            std::copy (source + scope.startIndex1, source + scope.startIndex1 + scope.blockSize1, fftBuffer.begin());

        if (scope.blockSize2 > 0)
            std::copy (source + scope.startIndex2, source + scope.startIndex2 + scope.blockSize2,
                       fftBuffer.begin() + scope.blockSize1);
    }

    {
        const juce::ScopedNoDenormals noDenormals;
        juce::FloatVectorOperations::multiply (fftBuffer.data(), window.data(), juce::jmin ((int) window.size(), fftSize));
    }

    fft.performFrequencyOnlyForwardTransform (fftBuffer.data());

    {
        const juce::ScopedLock sl (lock);

        for (size_t i = 0; i < (size_t) numBins; ++i)
        {
            // Dividing by fftSize brings a full-scale sine to about 1.0 because of the window's
            // mean of 2.
            const auto value = fftBuffer[i] / (float) fftSize;

            // A rising value replaces the average at once; a falling one that is still above the
            // threshold takes 0.8 of the old average rather than the new value, so 1.0 then 0.9
            // gives 0.8; a falling one below the threshold clears the bin.
            if (value < averages[i])
                averages[i] = value < 1.12202e-5f ? 0.0f : averages[i] * 0.8f;
            else
                averages[i] = value;
        }
    }

    markUpdated();
    // Returning 1 brings the thread back after 1 ms, so a backlog of several frames is worked
    // through quickly.
    return 1;
}

std::vector<float> AnalyserSource::getAverages() const
{
    const juce::ScopedLock sl (lock);
    return averages;
}

void AnalyserSource::createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                                      juce::Rectangle<float> bounds, juce::Component&)
{
    {
        const juce::ScopedLock sl (lock);
        // Copying under the lock keeps the time-slice thread blocked only for the copy, not for
        // the whole path build.
        std::copy (averages.begin(), averages.end(), averagesForPaths.begin());
    }

    const auto left = bounds.getX(), top = bounds.getY(), bottom = bounds.getBottom(), width = bounds.getWidth();
    const auto rate = sampleRate;

    const auto toY = [top, bottom] (float gain)
    {
        const auto dB = gain > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (gain)) : -100.0f;
        // A gain of 1 lands on the top, 0.001 (-60 dB) 40% of the way up, and 0 or anything below
        // -100 dB lands on the bottom.
        return bottom + (top - bottom) * (dB + 100.0f) / 100.0f;
    };

    const auto toX = [left, width, rate] (int bin)
    {
        const auto frequency = (double) bin * rate / (double) fftSize;

        if (frequency <= 0.01)
            return left;

        // One width spans a ratio of e^10 in (f + 20) / 20; at 48 kHz bin 1 is about 23.4 Hz, and
        // the top bin (about 23977 Hz) lands roughly 71% of the way across.
        return left + (width / 10.0f) * (float) std::log ((frequency + 20.0) / 20.0);
    };

    linePath.clear();
    linePath.startNewSubPath (toX (0), toY (averagesForPaths[0]));

    // Low bins one point each; higher up, bins are averaged in groups that grow by one
    // every 64 points, so the curve stays light where the axis crowds the bins.
    int groupSize = 1, pointsUntilGrowth = 65;

    // Bins 1 to 65 get one point each, bins 66 to 193 go in pairs, and the next 64 points take
    // three bins each, and so on up to numBins.
    for (int bin = 1; bin < numBins;)
    {
        const auto end = juce::jmin (bin + groupSize, numBins);
        float sum = 0.0f;

        for (int i = bin; i < end; ++i)
            sum += averagesForPaths[(size_t) i];

        linePath.lineTo (toX (bin), toY (sum / (float) groupSize));
        bin += groupSize;

        if (--pointsUntilGrowth == 0)
        {
            ++groupSize;
            pointsUntilGrowth = 64;
        }
    }

    closeToBottom (linePath, filledPath, bounds);
}

//==============================================================================
FilterPlotSource::FilterPlotSource() = default;
FilterPlotSource::~FilterPlotSource() = default;

void FilterPlotSource::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;
}

void FilterPlotSource::setResponse (std::vector<double> newFrequencies, std::vector<double> newMagnitudes, float maximumDecibels)
{
    // The lists are cut before the lock is taken, so the write lock covers only the moves.
    const auto size = juce::jmin (newFrequencies.size(), newMagnitudes.size());
    newFrequencies.resize (size);
    newMagnitudes.resize (size);

    {
        const juce::ScopedWriteLock sl (lock);
        frequencies = std::move (newFrequencies);
        magnitudes = std::move (newMagnitudes);
        maxDB = maximumDecibels;
    }

    markUpdated();
}

void FilterPlotSource::createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                                        juce::Rectangle<float> bounds, juce::Component&)
{
    // The read lock is held for the whole build, so setResponse waits until the path is finished.
    const juce::ScopedReadLock sl (lock);

    linePath.clear();
    filledPath.clear();

    if (magnitudes.empty())
        return;

    const auto left = bounds.getX(), top = bounds.getY(), bottom = bounds.getBottom();
    const auto width = bounds.getWidth(), height = bounds.getHeight();
    // For example, 0 dB gives maxGain 1 and 6 dB about 2; a maximum of -100 dB or lower gives 0.
    const auto maxGain = maxDB > -100.0f ? std::pow (10.0, (double) maxDB / 20.0) : 0.0;
    const auto xFactor = width / (float) magnitudes.size();

    // Without a positive maximum there is no gain scale (it would divide by zero): every
    // point then sits on the bottom, as a response of no gain does.
    const auto yFactor = maxGain > 0.0 ? 2.0 * height / maxGain : 0.0;

    for (size_t i = 0; i < magnitudes.size(); ++i)
    {
        const auto x = left + (float) i * xFactor;
        // With maxGain 1, a magnitude of 1 lands on the vertical middle and 2 lands 2 * height
        // above it; magnitudes of 0 or below lie on the bottom.
        const auto y = magnitudes[i] > 0.0 && yFactor > 0.0
                         ? (float) (top + height / 2.0 - yFactor * std::log2 (magnitudes[i]))
                         : bottom;

        if (i == 0)
            linePath.startNewSubPath (x, y);
        else
            linePath.lineTo (x, y);
    }

    closeToBottom (linePath, filledPath, bounds);
}

} // namespace tavrin
