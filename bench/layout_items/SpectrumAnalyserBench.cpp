// Blocks of 2048 samples per second through the equaliser display's spectrum stage
// (window, transform, dB conversion, queueing the frame) and through the plot analyser's
// step (window, transform, averaging), against the bare frequency-only transform of the
// same blocks. The ratio of items_per_second is what the analysis costs over the FFT.

#include "layout/items/EqComponentItem.h"
#include "layout/items/PlotSources.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

constexpr int blockSize = 2048;

/** A sine under a little noise, as a microphone might deliver it. */
juce::AudioBuffer<float> testBlock()
{
    juce::AudioBuffer<float> block (1, blockSize);
    juce::Random random (7);

    for (int i = 0; i < blockSize; ++i)
        block.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 997.0 * i / 48000.0)
                                 + 0.01f * (random.nextFloat() - 0.5f));

    return block;
}

void bareTransform (benchmark::State& state)
{
    const auto block = testBlock();
    juce::dsp::FFT fft (11);
    std::vector<float> work ((size_t) (2 * blockSize));

    for (auto _ : state)
    {
        std::copy_n (block.getReadPointer (0), blockSize, work.begin());
        fft.performFrequencyOnlyForwardTransform (work.data());
        benchmark::DoNotOptimize (work.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed ((int64_t) state.iterations());
}

void equaliserSpectrumStage (benchmark::State& state)
{
    const auto block = testBlock();
    tavrin::EqComponent::SpectrumStage stage;
    std::vector<float> frame;
    int queued = 0;

    for (auto _ : state)
    {
        stage.computeSpectrum (block);
        benchmark::DoNotOptimize (stage.getLastSpectrum().data());

        // The display takes its frames out at every tick; do the same, off the clock.
        if (++queued == 29)
        {
            state.PauseTiming();
            while (stage.popFrame (frame)) {}
            queued = 0;
            state.ResumeTiming();
        }
    }

    state.SetItemsProcessed ((int64_t) state.iterations());
}

void plotAnalyserStep (benchmark::State& state)
{
    const auto block = testBlock();
    tavrin::AnalyserSource analyser (0);
    analyser.prepareToPlay (48000.0, blockSize);

    for (auto _ : state)
    {
        analyser.pushSamples (block);
        benchmark::DoNotOptimize (analyser.useTimeSlice());
    }

    state.SetItemsProcessed ((int64_t) state.iterations());
}

BENCHMARK (bareTransform);
BENCHMARK (equaliserSpectrumStage);
BENCHMARK (plotAnalyserStep);

} // namespace

BENCHMARK_MAIN();
