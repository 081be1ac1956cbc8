#pragma once

#include "layout/engine/GuiItem.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

namespace tavrin
{

//==============================================================================
/**
    An equaliser display: a logarithmic frequency grid from 20 Hz to 20 kHz and a gain grid
    from -12 dB to +12 dB, the magnitude response of a chain of ten IIR filters, and the
    spectra of two signals.

    Feeding it: set the sample rate and the filters' coefficients, push audio blocks into
    the two block FIFOs from the audio thread (getBlockFifo (0) and (1)), and start the
    timer (for example startTimerHz (30)). Each tick takes the blocks waiting in the
    FIFOs on the message thread (not those pushed meanwhile): blocks become spectra (2048-point FFT, Blackman-Harris window, dB from -80 up),
    spectra become curves, and the newest curve of each signal is drawn.

    The grid with its labels is drawn once per size into an image; painting draws the
    image, the response curve (one point per pixel column) and the two curves.

    @see EqComponentItem
*/
class EqComponent  : public juce::Component,
                     public juce::Timer
{
public:
    static constexpr int numFilters = 10;
    static constexpr int fifoSlots = 30;
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2;
    static constexpr float floorDecibels = -80.0f;

    using Filter = juce::dsp::IIR::Filter<float>;
    using FilterChain = juce::dsp::ProcessorChain<Filter, Filter, Filter, Filter, Filter,
                                                  Filter, Filter, Filter, Filter, Filter>;

    //==============================================================================
    /**
        30 preallocated slots of audio, written by one audio thread and read by the
        message thread without a lock; at most 29 blocks wait. A block keeps its first
        channel, at most its last 2048 samples.
    */
    class AudioBlockFifo
    {
    public:
        AudioBlockFifo();

        /** Copies a block into a free slot; false (and the block is dropped) when none is
            free or the block has no channel or no samples. Takes no lock, allocates nothing. */
        bool push (const juce::AudioBuffer<float>& block) noexcept;

        /** Hands the oldest block (one channel) to a function and frees its slot; false
            when none waits. */
        bool pop (const std::function<void (const float* samples, int numSamples)>& useBlock);

        int getNumReady() const noexcept                { return fifo.getNumReady(); }

    private:
        std::array<juce::AudioBuffer<float>, fifoSlots> slots;
        std::array<int, fifoSlots> lengths {};
        juce::AbstractFifo fifo { fifoSlots };

        JUCE_DECLARE_NON_COPYABLE (AudioBlockFifo)
    };

    //==============================================================================
    /** Turns 2048 samples into a frame of dB values (the first 1024 of 4096 floats) and
        keeps up to 29 frames until they are taken. */
    class SpectrumStage
    {
    public:
        SpectrumStage();

        /** The FFT, the window (mean 1) and empty frames. */
        void prepare();

        /** Windows and transforms channel 0 of the buffer, then queues the frame; a frame
            that finds the queue full is dropped. */
        void computeSpectrum (const juce::AudioBuffer<float>& analysisBuffer);

        /** Copies the oldest frame out and frees it; false when none waits. */
        bool popFrame (std::vector<float>& frame);

        int getNumFramesReady() const noexcept          { return frameFifo.getNumReady(); }
        const std::vector<float>& getWindow() const noexcept        { return window; }

        /** The work buffer after the last computeSpectrum: the frame that was queued. */
        const std::vector<float>& getLastSpectrum() const noexcept  { return workBuffer; }

    private:
        int order = fftOrder;
        std::unique_ptr<juce::dsp::FFT> fft;
        std::vector<float> window, workBuffer;
        std::array<std::vector<float>, fifoSlots> frames;
        juce::AbstractFifo frameFifo { fifoSlots };

        JUCE_DECLARE_NON_COPYABLE (SpectrumStage)
    };

    //==============================================================================
    /** One signal's way from its block FIFO to the curve drawn for it. */
    class ChannelAnalyser
    {
    public:
        explicit ChannelAnalyser (AudioBlockFifo& fifoToRead);

        /** Turns the blocks waiting now into spectra, the spectra into curves for a plot area of this
            size, and takes the newest curve. */
        void process (juce::Rectangle<float> plotArea, double sampleRate);

        /** The curve of a frame in a plot area of width by height (relative to its top
            left), queued for process; a curve that finds the queue full is dropped. */
        void createPath (const std::vector<float>& frame, float width, float height, double sampleRate);

        const juce::Path& getCurrentPath() const noexcept   { return currentPath; }
        SpectrumStage& getSpectrumStage() noexcept          { return spectrum; }
        const juce::AudioBuffer<float>& getAnalysisBuffer() const noexcept   { return analysisBuffer; }
        int getNumPathsReady() const noexcept               { return pathFifo.getNumReady(); }

    private:
        AudioBlockFifo* blockFifo;
        juce::AudioBuffer<float> analysisBuffer;
        SpectrumStage spectrum;
        std::array<juce::Path, fifoSlots> paths;
        juce::AbstractFifo pathFifo { fifoSlots };
        juce::Path currentPath;
        std::vector<float> frameBuffer;

        JUCE_DECLARE_NON_COPYABLE (ChannelAnalyser)
    };

    //==============================================================================
    EqComponent();
    ~EqComponent() override;

    /** The FIFO of signal 0 or 1, for the audio thread. */
    AudioBlockFifo& getBlockFifo (int index) noexcept           { return blockFifos[(size_t) (index != 0 ? 1 : 0)]; }
    ChannelAnalyser& getAnalyser (int index) noexcept           { return index != 0 ? secondAnalyser : firstAnalyser; }

    void setSampleRate (double newSampleRate) noexcept          { sampleRate = newSampleRate; repaint(); }
    double getSampleRate() const noexcept                       { return sampleRate; }

    FilterChain& getFilterChain() noexcept                      { return filterChain; }

    /** One of the ten filters (index 0 to 9). */
    Filter& getFilter (int index) noexcept                      { return *filters[(size_t) juce::jlimit (0, numFilters - 1, index)]; }

    void setFilterBypassed (int index, bool shouldBeBypassed) noexcept;
    bool isFilterBypassed (int index) const noexcept;

    //==============================================================================
    /** The bounds less 30 left, 20 right, 12 top and bottom. */
    juce::Rectangle<int> getGridArea() const;

    /** The grid area less 15 left and right, 4 top and bottom. */
    juce::Rectangle<int> getPlotArea() const;

    /** The x of a frequency in the plot area (20 Hz at its left, 20 kHz at its right). */
    float frequencyToX (float frequency) const;

    /** The y of a gain in the plot area (+12 dB at its top, -12 dB at its bottom). */
    float gainToY (float decibels) const;

    /** The chain's response in dB at a frequency (floored at -100 dB). */
    float responseDecibels (double frequency) const;

    /** The response curve, one point per pixel column of the plot area. */
    juce::Path createResponsePath() const;

    /** The grid drawn at the last resize; null while the component has no area. */
    const juce::Image& getGridImage() const noexcept            { return gridImage; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Both analysers process, then the display repaints. */
    void timerCallback() override;

private:
    template <size_t... Index>
    void collectFilters (std::index_sequence<Index...>)
    {
        filters = { &filterChain.template get<Index>()... };
    }

    FilterChain filterChain;
    std::array<Filter*, numFilters> filters {};
    double sampleRate = 0.0;
    juce::Image gridImage;
    std::array<AudioBlockFifo, 2> blockFifos;
    ChannelAnalyser firstAnalyser { blockFifos[0] };
    ChannelAnalyser secondAnalyser { blockFifos[1] };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponent)
};

//==============================================================================
/**
    The layout element "EqComponent": one EqComponent, with no properties of its own. In a
    layout nothing feeds it, so it shows its grid.

    @see EqComponent
*/
class EqComponentItem  : public GuiItem
{
public:
    EqComponentItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~EqComponentItem() override;

    juce::Component* innerComponent() override          { return &equaliser; }
    void applyProperties() override;

    EqComponent& getEqComponent() noexcept              { return equaliser; }

private:
    EqComponent equaliser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponentItem)
};

} // namespace tavrin
