// What one failed firmware download attempt costs in CPU time: the program retries every
// 500 ms for as long as it runs when the server cannot be reached, so this is a standing
// cost of the idle program. Each iteration is one attempt as the download job makes it (a
// transfer started, waited for until it gives up, and destroyed), timed by the process's
// CPU clock, which holds the attempt's own threads too.
//
//     build/bench/update/update_failed_attempt_bench [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "update/FirmwareDownload.h"

namespace
{
    void attempt (benchmark::State& state, const char* address)
    {
        juce::ScopedJuceInitialiser_GUI framework;
        juce::TemporaryFile target (".bin");
        juce::WaitableEvent changed;
        const juce::URL url (address);

        for (auto _ : state)
        {
            firmware::FirmwareTransfer transfer (url, target.getFile(), 5000, 1 << 20, &changed);

            while (transfer.getState() == firmware::FirmwareTransfer::State::connecting)
                changed.wait (100);

            if (transfer.getState() != firmware::FirmwareTransfer::State::notCreated)
            {
                state.SkipWithError ("the attempt did not fail");
                break;
            }
        }
    }

    // A name that does not resolve (as the built-in server's does where it is not
    // reachable), and an address that refuses the connection (no name lookup).
    void unresolvableName (benchmark::State& state)   { attempt (state, "https://firmware.zrv51.invalid/zrv51/firmware.bin"); }
    void refusedConnection (benchmark::State& state)  { attempt (state, "http://127.0.0.1:9/zrv51/firmware.bin"); }
}

BENCHMARK (unresolvableName)->MeasureProcessCPUTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (refusedConnection)->MeasureProcessCPUTime()->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
