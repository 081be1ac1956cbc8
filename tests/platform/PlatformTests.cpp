#include <gtest/gtest.h>

#include "platform/Platform.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <sys/stat.h>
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

TEST (Platform, OnlyASmallRegularFileIsRead)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto dir = folder.getFile();
    constexpr size_t limit = 100;

    ASSERT_TRUE (dir.getChildFile ("at-limit").replaceWithText (juce::String::repeatedString ("a", (int) limit)));
    ASSERT_TRUE (dir.getChildFile ("past-limit").replaceWithText (juce::String::repeatedString ("a", (int) limit + 1)));
    ASSERT_TRUE (dir.getChildFile ("empty").create());
    ASSERT_TRUE (dir.getChildFile ("folder").createDirectory());
    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ (::mkfifo (dir.getChildFile ("fifo").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (dir.getChildFile ("at-limit").createSymbolicLink (dir.getChildFile ("link"), false));

    const struct { const char* name; platform::SmallFile result; size_t size; } cases[] {
        { "at-limit", platform::SmallFile::read, limit },
        { "link", platform::SmallFile::read, limit },
        { "empty", platform::SmallFile::read, 0 },
        { "past-limit", platform::SmallFile::tooLarge, 0 },
        { "folder", platform::SmallFile::notRegular, 0 },
        { "fifo", platform::SmallFile::notRegular, 0 },
        { "missing", platform::SmallFile::missing, 0 },
        { "missing/below", platform::SmallFile::missing, 0 },
        { "at-limit/below", platform::SmallFile::missing, 0 },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock content ("left over", 9);
        EXPECT_EQ (platform::readSmallRegularFile (dir.getChildFile (c.name), limit, content), c.result) << c.name;
        EXPECT_EQ (content.getSize(), c.size) << c.name;
    }

    dir.deleteRecursively();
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
