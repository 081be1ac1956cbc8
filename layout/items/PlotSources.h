#pragma once

#include "layout/items/PlotItem.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <vector>

/**
    The plot sources: an oscilloscope and a spectrum analyser fed with audio blocks, and a
    filter response drawn from a list of magnitudes.

    Feeding a source: prepare it on the message thread (prepareToPlay), then push blocks
    from the audio thread (pushSamples). A push takes no lock, allocates nothing and never
    blocks; a block the source cannot take (its channel is missing, it does not fit) is
    dropped whole. The paths are built on the message thread while a plot paints.
*/
namespace tavrin
{

//==============================================================================
/** The 4-term Blackman-Harris window of a length, not normalised. */
std::vector<float> blackmanHarrisWindow (int size);

/** Scales a window so that its values average to a mean. */
void normaliseWindowMean (std::vector<float>& window, float mean);

//==============================================================================
/**
    Shows the last 10 ms of one channel (or of the average of all channels), starting
    where the signal rises through zero when such a point lies within the last 50 ms.

    The ring holds one second of samples as relaxed atomics, so the audio thread writes
    and the plot reads them without a lock; a plot may see a block half written, which at
    worst shows as a ragged frame.
*/
class OscilloscopeSource  : public PlotSource
{
public:
    /** The channel shown; a negative channel shows the average of all channels. */
    explicit OscilloscopeSource (int channelToShow = 0);
    ~OscilloscopeSource() override;

    /** The ring gets one second of samples at the rate, all 0. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    /** Copies the shown channel (or the average) into the ring; a block whose channel is
        missing is dropped, and of a block longer than the ring only its end is kept. */
    void pushSamples (const juce::AudioBuffer<float>& buffer) override;

    void createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                          juce::Rectangle<float> bounds, juce::Component& component) override;

    /** Message thread, while no audio is pushed. */
    void setChannel (int channelToShow) noexcept        { channel.store (channelToShow); }
    int getChannel() const noexcept                     { return channel.load(); }

    double getSampleRate() const noexcept               { return sampleRate; }
    int getRingSize() const noexcept                    { return ringSize; }
    int getWritePosition() const noexcept               { return writePosition.load(); }

    /** The number of points a frame shows: 10 ms of samples, less one. */
    static int samplesShown (double sampleRate) noexcept;

private:
    float sampleAt (int index) const noexcept           { return ring[(size_t) index].load (std::memory_order_relaxed); }

    std::unique_ptr<std::atomic<float>[]> ring;
    int ringSize = 0;
    std::atomic<int> channel;
    double sampleRate = 0.0;
    std::atomic<int> writePosition { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeSource)
};

//==============================================================================
/**
    A spectrum, averaged with a fall-off of 0.8 per frame, on a logarithmic frequency axis
    and a decibel axis from -100 dB to 0 dB.

    Blocks go into a lock-free FIFO of one second; a time-slice thread (add the source to
    a juce::TimeSliceThread) takes 2048 samples at a time, windows them (Blackman-Harris,
    scaled so that a full-scale sine reads 0 dB), transforms them and updates the average.
    The average is guarded by a lock that only that thread and the painting plot take.
*/
class AnalyserSource  : public PlotSource,
                        public juce::TimeSliceClient
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize  = 1 << fftOrder;
    static constexpr int numBins  = fftSize / 2;

    /** The channel analysed; a negative channel analyses the average of all channels. */
    explicit AnalyserSource (int channelToAnalyse = -1);
    ~AnalyserSource() override;

    /** The FIFO gets one second of samples at the rate; the average is cleared. Call it
        before pushes start and before the source's time-slice thread runs it. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    /** Writes the analysed channel (or the average) into the FIFO; a block that does not
        fit its free space, or whose channel is missing, is dropped whole. */
    void pushSamples (const juce::AudioBuffer<float>& buffer) override;

    /** One analysis step when the FIFO holds enough samples; the milliseconds until the
        next call. */
    int useTimeSlice() override;

    void createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                          juce::Rectangle<float> bounds, juce::Component& component) override;

    void setChannel (int channelToAnalyse) noexcept     { channel.store (channelToAnalyse); }
    double getSampleRate() const noexcept               { return sampleRate; }
    int getNumSamplesWaiting() const noexcept           { return fifo.getNumReady(); }
    int getFifoSize() const noexcept                    { return fifo.getTotalSize(); }

    /** A copy of the averaged magnitudes (linear, 1.0 for a full-scale sine). */
    std::vector<float> getAverages() const;

    const std::vector<float>& getWindow() const noexcept    { return window; }

private:
    juce::dsp::FFT fft { fftOrder };
    std::vector<float> window;
    juce::AbstractFifo fifo { 1 };
    juce::AudioBuffer<float> fifoBuffer;
    std::vector<float> fftBuffer;
    std::vector<float> averages, averagesForPaths;
    std::atomic<int> channel;
    double sampleRate = 0.0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyserSource)
};

//==============================================================================
/**
    A filter's magnitude response given as lists of frequencies and linear gains, drawn
    one point per entry across the width, with the gain scale set by a maximum in dB.
*/
class FilterPlotSource  : public PlotSource
{
public:
    FilterPlotSource();
    ~FilterPlotSource() override;

    /** Only remembers the rate. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    /** Replaces the response; lists of different lengths are cut to the shorter. */
    void setResponse (std::vector<double> frequencies, std::vector<double> magnitudes, float maximumDecibels);

    void createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                          juce::Rectangle<float> bounds, juce::Component& component) override;

    double getSampleRate() const noexcept               { return sampleRate; }

private:
    std::vector<double> frequencies, magnitudes;
    float maxDB = 0.0f;
    juce::ReadWriteLock lock;
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPlotSource)
};

} // namespace tavrin
