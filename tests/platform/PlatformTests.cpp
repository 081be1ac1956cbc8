#include <gtest/gtest.h>

#include "platform/Platform.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace juce
{
    // The framework's own step of its message loop (its modal loops are switched off).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

TEST (Platform, SleepLastsAtLeastTheAskedTime)
{
    for (int ms : { 0, 1, 20, 60 })
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        platform::sleepMilliseconds (ms);
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, ms - 0.5) << ms << " ms";
    }
}

TEST (Platform, FoldersAreAbsoluteAndExist)
{
    EXPECT_TRUE (platform::executableFolder().isDirectory());
    EXPECT_TRUE (platform::executableFolder().getChildFile ("platform_tests").existsAsFile());
    EXPECT_TRUE (juce::File::isAbsolutePath (platform::roamingAppDataFolder().getFullPathName()));
}

TEST (Platform, ATerminationSignalBecomesACallOnTheMessageThread)
{
    int calls = 0;
    bool onMessageThread = false;

    platform::callOnTerminationRequest ([&] {
        ++calls;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });

    // Sent from another thread, as the system may deliver it to any thread.
    std::thread ([] { ::kill (::getpid(), SIGTERM); }).join();

    for (int i = 0; i < 500 && calls == 0; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);

    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (onMessageThread);
}
