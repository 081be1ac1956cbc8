// Measures how long destroying a running DeviceComm takes, in the link's three states:
// a device open (the reader reading), no device (the scanner between passes), and a
// device that cannot be opened. The jobs wait in short slices that check whether the
// link is stopping, so destruction should take tens of milliseconds, never a whole
// 560 ms scanner pause. It also times startThreads on a running link, which deletes the
// old pool: its jobs must notice that too, not only a cleared running flag.
//
//   devicelink_shutdown_bench [ROUNDS]

#include "devicelink/DeviceComm.h"
#include "sim/SimulatedZrv51.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
    struct Scenario
    {
        const char* name;
        void (*prepare)();
    };

    void report (const char* name, std::vector<double> times)
    {
        std::sort (times.begin(), times.end());
        const auto at = [&] (double q) { return times[(size_t) (q * (double) (times.size() - 1))]; };
        std::printf ("%-32s  min %6.1f ms   median %6.1f ms   p90 %6.1f ms   max %6.1f ms   (%zu rounds)\n",
                     name, times.front(), at (0.5), at (0.9), times.back(), times.size());
    }
}

int main (int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 20;
    juce::MessageManager::getInstance();

    const Scenario scenarios[] {
        { "device open (reader reading)",  [] { zrv51sim::reset(); } },
        { "no device (scanner pausing)",   [] { zrv51sim::reset(); zrv51sim::unplug(); } },
        { "device that cannot be opened",  [] { zrv51sim::reset(); zrv51sim::failNextOpens (1 << 30); } },
    };

    // Stop the link at varying points of the scanner's and reader's cycles.
    std::mt19937 random (51);
    std::uniform_int_distribution<int> runFor (100, 700);

    for (const auto& s : scenarios)
    {
        std::vector<double> times;

        for (int i = 0; i < rounds; ++i)
        {
            s.prepare();
            auto link = std::make_unique<DeviceComm>();
            link->startThreads();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (runFor (random));

            const auto start = juce::Time::getMillisecondCounterHiRes();
            link.reset();
            times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }

        report (s.name, times);
    }

    std::vector<double> restarts;

    for (int i = 0; i < rounds; ++i)
    {
        zrv51sim::reset();
        DeviceComm link;
        link.startThreads();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (runFor (random));

        const auto start = juce::Time::getMillisecondCounterHiRes();
        link.startThreads();
        restarts.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    report ("startThreads on a running link", restarts);

    juce::MessageManager::deleteInstance();
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
