#include <gtest/gtest.h>

#include "platform/Platform.h"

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
