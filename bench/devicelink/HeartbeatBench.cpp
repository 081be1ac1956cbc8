// What one heartbeat costs the message thread: the 700 ms request that keeps an open
// ZRV51 linked is one set request written to the device, with no reply to handle. Timed
// on the calling thread's CPU clock against the simulated ZRV51 (a real device's write
// is one system call on its hidraw node).
//
//     build/bench/devicelink/devicelink_heartbeat_bench

#include <benchmark/benchmark.h>

#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"
#include "sim/SimulatedZrv51.h"

namespace
{
    bool linked = false;

    void heartbeat (benchmark::State& state)
    {
        juce::MessageManager::getInstance();
        zrv51sim::reset();
        linked = false;
        DeviceComm::connectionCallback = [] (bool opened) { linked = linked || opened; };

        DeviceComm link;
        link.startThreads();

        for (int i = 0; i < 200 && ! linked; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        if (! linked)
        {
            state.SkipWithError ("the simulated device was not opened");
            return;
        }

        for (auto _ : state)
            link.sendSetCommand (DeviceProtocol::ParameterId::heartbeat, DeviceProtocol::heartbeatValue);

        DeviceComm::connectionCallback = nullptr;
    }
}

BENCHMARK (heartbeat)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
