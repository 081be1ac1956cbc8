// Audio pushed into the sources from a second thread, as an audio thread would push it,
// while the message thread paints: the pushes allocate nothing, and what they push
// reaches the screen at the container's repaint rate.
//
// This binary replaces the global allocation functions so that it can count what one
// thread allocates.

#include "AudioItemTestSupport.h"

#include "layout/items/EqComponentItem.h"
#include "layout/items/LevelMeterItem.h"
#include "layout/items/PlotSources.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>

namespace
{
    thread_local bool countAllocations = false;
    std::atomic<int> countedAllocations { 0 };

    void* allocate (std::size_t size)
    {
        if (countAllocations)
            countedAllocations.fetch_add (1);

        if (auto* memory = std::malloc (size > 0 ? size : 1))
            return memory;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                       { return allocate (size); }
void* operator new[] (std::size_t size)                     { return allocate (size); }
void operator delete (void* memory) noexcept                { std::free (memory); }
void operator delete[] (void* memory) noexcept              { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept   { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

namespace tavrin::test
{
namespace
{

/** Counts the allocations of the current thread while it lives. */
struct ScopedAllocationCount
{
    ScopedAllocationCount()     { countedAllocations = 0; countAllocations = true; }
    ~ScopedAllocationCount()    { countAllocations = false; }
    int count() const           { return countedAllocations.load(); }
};

/** An oscilloscope that counts how often a plot built its paths, i.e. drew new data. */
struct CountingOscilloscope  : OscilloscopeSource
{
    void createPlotPaths (juce::Path& line, juce::Path& filled, juce::Rectangle<float> bounds, juce::Component& c) override
    {
        OscilloscopeSource::createPlotPaths (line, filled, bounds, c);
        pathBuilds.fetch_add (1);
    }

    std::atomic<int> pathBuilds { 0 };
};

/** Pushes a 1 kHz sine at 48 kHz in blocks from its own thread until stopped, or until it
    has pushed a given number of blocks: either as fast as it can, or paced like a sound
    card. The blocks are made before it starts. */
class SineFeeder
{
public:
    SineFeeder (std::function<void (const juce::AudioBuffer<float>&)> pushToUse, bool pacedLikeASoundCard,
                int blocksToPush = std::numeric_limits<int>::max())
        : push (std::move (pushToUse)), paced (pacedLikeASoundCard), blockLimit (blocksToPush)
    {
        // 48 blocks of 480 samples: 480 ms of a sine that continues across blocks.
        for (int i = 0; i < 48; ++i)
            blocks.push_back (sineBlock (2, 480, 1000.0, 48000.0, 0.7f, (juce::int64) i * 480));

        thread = std::thread ([this] { run(); });
    }

    ~SineFeeder()       { stop(); }

    void stop()
    {
        shouldStop = true;

        if (thread.joinable())
            thread.join();
    }

    int getBlocksPushed() const     { return blocksPushed.load(); }
    int getAllocations() const      { return allocations.load(); }
    bool hasFinished() const        { return finished.load(); }

    /** From the first push to the last, once finished. */
    double getSecondsFed() const    { return secondsFed.load(); }

private:
    void run()
    {
        const ScopedAllocationCount counter;
        const auto start = std::chrono::steady_clock::now();
        auto next = start;

        for (size_t i = 0; ! shouldStop && blocksPushed.load() < blockLimit; i = (i + 1) % blocks.size())
        {
            push (blocks[i]);
            blocksPushed.fetch_add (1);
            allocations = counter.count();
            secondsFed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            if (blocksPushed.load() >= blockLimit)
                break;

            if (paced)
                std::this_thread::sleep_until (next += std::chrono::milliseconds (10));
            else
                std::this_thread::yield();
        }

        finished = true;
    }

    std::function<void (const juce::AudioBuffer<float>&)> push;
    const bool paced;
    const int blockLimit;
    std::atomic<bool> finished { false };
    std::atomic<double> secondsFed { 0.0 };
    std::vector<juce::AudioBuffer<float>> blocks;
    std::atomic<bool> shouldStop { false };
    std::atomic<int> blocksPushed { 0 }, allocations { 0 };
    std::thread thread;
};

/** The analysers' background steps, as the state's visualiser thread would run them. */
struct AnalyserThread  : juce::TimeSliceThread
{
    explicit AnalyserThread (AnalyserSource& s) : juce::TimeSliceThread ("Visualiser Thread"), source (s)
    {
        addTimeSliceClient (&source);
        startThread();
    }

    ~AnalyserThread() override
    {
        removeTimeSliceClient (&source);
        stopThread (2000);
    }

    AnalyserSource& source;
};

//==============================================================================
TEST (AudioFeed, PushesTakeNoLockAndAllocateNothingWhileTheMessageThreadPaints)
{
    OscilloscopeSource scope (-1);
    AnalyserSource analyser;
    LevelSource levels (2);
    EqComponent eq;

    scope.prepareToPlay (48000.0, 480);
    analyser.prepareToPlay (48000.0, 480);
    eq.setSize (580, 300);
    eq.setSampleRate (48000.0);

    PlotComponent scopePlot, spectrumPlot;
    scopePlot.setPlotSource (&scope);
    spectrumPlot.setPlotSource (&analyser);
    scopePlot.setSize (300, 150);
    spectrumPlot.setSize (300, 150);
    spectrumPlot.setDecayFactor (0.5f);

    LevelMeter meter;
    meter.setLevelSource (&levels);
    meter.setSize (40, 150);

    AnalyserThread analysis (analyser);
    SineFeeder feeder ([&] (const juce::AudioBuffer<float>& block)
                       {
                           scope.pushSamples (block);
                           analyser.pushSamples (block);
                           levels.pushSamples (block);
                           eq.getBlockFifo (0).push (block);
                           eq.getBlockFifo (1).push (block);
                       },
                       false);

    // Paint until the pushes have gone round the blocks several times and the analyser
    // has drawn a spectrum.
    int paints = 0;
    const auto end = juce::Time::getMillisecondCounter() + 20000;

    while ((feeder.getBlocksPushed() < 500 || spectrumPlot.getLastSeenUpdate() == 0 || paints < 20)
           && juce::Time::getMillisecondCounter() < end)
    {
        renderComponent (scopePlot);
        renderComponent (spectrumPlot);
        renderComponent (meter);
        eq.timerCallback();
        renderComponent (eq);
        ++paints;
    }

    feeder.stop();

    EXPECT_GE (feeder.getBlocksPushed(), 500);
    EXPECT_EQ (feeder.getAllocations(), 0);
    EXPECT_NE (scopePlot.getLastSeenUpdate(), 0);
    EXPECT_NE (spectrumPlot.getLastSeenUpdate(), 0);
    EXPECT_NEAR (levels.getMaxValue (1), 0.7f, 0.01f);
    EXPECT_FALSE (eq.getAnalyser (1).getCurrentPath().isEmpty());
}

//==============================================================================
/** Whether `import` can photograph the display this test runs on. */
bool canPhotographTheDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
        && juce::File ("/usr/bin/import").existsAsFile();
}

void photographTheDisplay (const juce::String& fileName)
{
    const juce::File folder (ZRV51_TEST_ARTIFACTS);
    folder.createDirectory();

    juce::ChildProcess import;

    if (import.start (juce::StringArray { "/usr/bin/import", "-window", "root",
                                          folder.getChildFile (fileName).getFullPathName() }))
        import.waitForProcessToFinish (20000);
}

TEST (AudioFeed, ABuiltLayoutRepaintsAtItsContainersRate)
{
    const juce::String layout = R"(<?xml version="1.0" encoding="utf-8"?>
        <layout><View display="contents" repaint-hz="30" background-color="ff1b1e26">
          <Plot id="scope" source="scope" pos-x="10" pos-y="10" pos-width="300" pos-height="140"/>
          <Plot id="spectrum" source="spectrum" plot-decay="0.6" pos-x="10" pos-y="160" pos-width="300" pos-height="140"/>
          <Meter id="meter" source="levels" pos-x="320" pos-y="10" pos-width="40" pos-height="290"/>
          <EqComponent id="eq" pos-x="370" pos-y="5" pos-width="580" pos-height="300"/>
        </View></layout>)";

    CountingOscilloscope* scope = nullptr;
    AnalyserSource* spectrum = nullptr;
    LevelSource* levels = nullptr;

    ItemPanel panel (layout, 960, 310, [&] (GuiState& state)
    {
        auto scopeSource = std::make_unique<CountingOscilloscope>();
        auto spectrumSource = std::make_unique<AnalyserSource>();
        auto levelSource = std::make_unique<LevelSource> (2);
        scope = scopeSource.get();
        spectrum = spectrumSource.get();
        levels = levelSource.get();
        scope->prepareToPlay (48000.0, 480);
        spectrum->prepareToPlay (48000.0, 480);
        state.setObject ("scope", std::move (scopeSource));
        state.setObject ("spectrum", std::move (spectrumSource));
        state.setObject ("levels", std::move (levelSource));
    });

    auto& scopePlot = panel.item<PlotItem> ("scope").getPlotComponent();
    ASSERT_EQ (scopePlot.getPlotSource(), scope);
    ASSERT_EQ (panel.builder.getRootItem()->getRefreshRate(), 30);

    // The display: a sample rate, a 6 dB peak at 1 kHz and a cut above 8 kHz, both signals.
    auto& eq = panel.item<EqComponentItem> ("eq").getEqComponent();
    eq.setSampleRate (48000.0);
    eq.getFilter (0).coefficients = juce::dsp::IIR::Coefficients<float>::makePeakFilter (48000.0, 1000.0, 1.0, 2.0f);
    eq.getFilter (1).coefficients = juce::dsp::IIR::Coefficients<float>::makeLowPass (48000.0, 8000.0);

    panel.parent.setOpaque (true);
    panel.parent.addToDesktop (0);
    // Below the window that the image-button test clicks into on the same display.
    panel.parent.setTopLeftPosition (20, 420);
    panel.parent.setVisible (true);
    ASSERT_TRUE (deliverMessagesUntil ([&] { return panel.parent.isShowing(); }, 5000));

    // The analyser's steps on the state's visualiser thread, which the state stops before
    // it deletes its objects.
    panel.state.getVisualiserThread().addTimeSliceClient (spectrum);
    panel.state.getVisualiserThread().startThread();

    juce::Random noise (51);
    juce::AudioBuffer<float> quieter (1, 480);

    // A second of sound, paced like a sound card: a hundred blocks.
    constexpr int blocksFed = 100;
    SineFeeder feeder ([&] (const juce::AudioBuffer<float>& block)
                       {
                           scope->pushSamples (block);
                           spectrum->pushSamples (block);
                           levels->pushSamples (block);
                           eq.getBlockFifo (0).push (block);

                           // The second signal: the sine at a quarter, under a little noise.
                           for (int i = 0; i < quieter.getNumSamples(); ++i)
                               quieter.setSample (0, i, block.getSample (0, i) * 0.25f + (noise.nextFloat() - 0.5f) * 0.02f);

                           eq.getBlockFifo (1).push (quieter);
                       },
                       true, blocksFed);

    // Each new frame the plot draws is one path build. Once the feed has ended, the plot
    // draws its last frame and then needs nothing more: the container's timer, which
    // repaints only for new data, leaves the message loop idle again. (While data comes,
    // a machine that paints a frame slower than the timer's period keeps the loop busy
    // throughout, so the wait ends only with the feed.)
    ASSERT_TRUE (deliverMessagesUntil ([&] { return feeder.hasFinished() && ! scopePlot.needsUpdate(); }, 120000));
    const auto frames = scope->pathBuilds.load();

    // Paced by the container's 30 Hz timer (the only thing that repaints the plot), not by
    // the feed's hundred blocks a second: a busy machine may paint less often, so only a
    // rate far above the timer's is a fault. The last frame may come after the feed.
    const auto framesPerSecond = (frames - 1) / feeder.getSecondsFed();
    RecordProperty ("plot_frames_per_second", juce::String (framesPerSecond, 1).toStdString());
    EXPECT_GE (frames, 2) << "the plot follows the feed";
    EXPECT_LE (framesPerSecond, 45.0) << frames << " frames in " << feeder.getSecondsFed() << " s";

    // The display's analysis steps (its own timer's, here run by the test) turn the queued
    // blocks of both signals into curves; the spectrum has drawn the analyser's result.
    for (int step = 0; step < 10 && eq.getAnalyser (1).getCurrentPath().isEmpty(); ++step)
        eq.timerCallback();

    EXPECT_FALSE (eq.getAnalyser (0).getCurrentPath().isEmpty());
    EXPECT_FALSE (eq.getAnalyser (1).getCurrentPath().isEmpty());
    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.item<PlotItem> ("spectrum").getPlotComponent().getLastSeenUpdate() != 0; },
                                       60000));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return ! scopePlot.needsUpdate(); }, 60000));

    writeArtifact (panel.parent.createComponentSnapshot (panel.parent.getLocalBounds()), "audio-layout.png");

    if (canPhotographTheDisplay())
        photographTheDisplay ("audio-layout-screen.png");

    panel.parent.removeFromDesktop();
}

} // namespace
} // namespace tavrin::test
