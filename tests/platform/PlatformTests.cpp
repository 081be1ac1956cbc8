/*
 * Tests the platform layer on a POSIX system: timed sleep, program and settings folders, bounded
 * reading of small regular files, turning termination signals into callbacks, and starting child
 * processes that end with their parent. The signal tests step the framework's message queue by
 * hand through dispatchNextMessageOnSystemQueue until the registered callback has run. The hangup
 * tests check signal dispositions directly with sigaction. The tied-child test runs a separate
 * launcher program, kills that launcher, and then polls /proc to see whether its grandchild shell
 * has gone too.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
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
        // The 0.5 ms margin tolerates a reading that lands just short. For 0 ms, the check only
        // asks that the call returns.
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, ms - 0.5) << ms << " ms";
    }
}

TEST (Platform, FoldersAreAbsoluteAndExist)
{
    EXPECT_TRUE (platform::executableFolder().isDirectory());
    // The test binary is named platform_tests, so this holds only if the folder is the one
    // containing the running executable.
    EXPECT_TRUE (platform::executableFolder().getChildFile ("platform_tests").existsAsFile());
    EXPECT_TRUE (juce::File::isAbsolutePath (platform::roamingAppDataFolder().getFullPathName()));
}

TEST (Platform, OnlyASmallRegularFileIsRead)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto dir = folder.getFile();
    // "at-limit" holds exactly 100 bytes and must be read, while "past-limit" holds 101 and gives
    // tooLarge, so the limit is inclusive.
    constexpr size_t limit = 100;

    ASSERT_TRUE (dir.getChildFile ("at-limit").replaceWithText (juce::String::repeatedString ("a", (int) limit)));
    ASSERT_TRUE (dir.getChildFile ("past-limit").replaceWithText (juce::String::repeatedString ("a", (int) limit + 1)));
    ASSERT_TRUE (dir.getChildFile ("empty").create());
    ASSERT_TRUE (dir.getChildFile ("folder").createDirectory());
    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ (::mkfifo (dir.getChildFile ("fifo").getFullPathName().toRawUTF8(), 0600), 0);
    // "link" points at "at-limit" and is expected to read its 100 bytes, so a symbolic link to a
    // regular file is followed.
    ASSERT_TRUE (dir.getChildFile ("at-limit").createSymbolicLink (dir.getChildFile ("link"), false));

    // Paths through a missing folder or through a regular file ("at-limit/below") both count as
    // missing, not as notRegular.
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
        // The block starts non-empty, so the size check shows that every failure leaves it empty
        // and that a success replaces the old content rather than appending to it.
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

    // The loop allows up to 500 rounds of one dispatched message or a 2 ms sleep, and stops as
    // soon as the callback has run.
    for (int i = 0; i < 500 && calls == 0; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);

    // Exactly one call, and it must have been made on the message thread rather than on the
    // signalling thread.
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (onMessageThread);
}

TEST (Platform, EveryEndingSignalBecomesOneCall)
{
    int calls = 0;
    platform::callOnTerminationRequest ([&] { ++calls; });

    const auto dispatchFor = [] (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    };

    // A closed terminal: the terminal's hangup and the shell's, which is no second request
    // (a second request of any other kind would end the process at once).
    for (auto signalNumber : { SIGHUP, SIGHUP })
        std::thread ([signalNumber] { ::kill (::getpid(), signalNumber); }).join();

    // Dispatching for a full 200 ms, instead of stopping at the first call, gives a wrongly queued
    // second call time to show up.
    dispatchFor (200);
    EXPECT_EQ (calls, 1);
}

TEST (Platform, AHangupIgnoredFromTheStartStaysIgnored)
{
    // As nohup starts a program.
    struct sigaction ignore {}, previous {}, now {};
    // The hangup is ignored before registration, so registration must notice the existing SIG_IGN
    // and keep it.
    ignore.sa_handler = SIG_IGN;
    ::sigaction (SIGHUP, &ignore, &previous);

    platform::callOnTerminationRequest ([] {});
    ::sigaction (SIGHUP, nullptr, &now);
    EXPECT_EQ (now.sa_handler, SIG_IGN);

    ::sigaction (SIGTERM, nullptr, &now);
    EXPECT_NE (now.sa_handler, SIG_DFL) << "the other signals are still taken";

    ::sigaction (SIGHUP, &previous, nullptr);
}

namespace
{
    /** True once the process is gone or a zombie that no longer runs. */
    bool hasEnded (pid_t pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        // In /proc/<pid>/stat the state letter follows the last ")", because the command name in
        // parentheses may itself contain ")". "Z" means zombie, and an empty read means the entry
        // is gone.
        return stat.isEmpty() || stat.fromLastOccurrenceOf (")", false, false).trim().startsWith ("Z");
    }
}

TEST (Platform, AChildDiesWithTheProgramThatStartedIt)
{
    const auto folder = juce::File::createTempFile ("tied-child");
    ASSERT_TRUE (folder.createDirectory());
    const auto pidFile = folder.getChildFile ("pid");

    // The launcher starts a shell that writes its pid and becomes a long sleep.
    const auto script = "echo $$ > '" + pidFile.getFullPathName() + "'; exec sleep 60";
    juce::ChildProcess launcher;
    // The launcher macro names the helper program. Passing 0 stream flags asks for none of its
    // output streams.
    ASSERT_TRUE (launcher.start (juce::StringArray { ZRV51_TIED_CHILD_LAUNCHER, "/bin/sh", "-c", script }, 0));

    // This polls for up to about 5 s, until the shell has written its pid.
    for (int i = 0; i < 500 && pidFile.loadFileAsString().trim().isEmpty(); ++i)
        juce::Thread::sleep (10);

    const auto child = (pid_t) pidFile.loadFileAsString().trim().getIntValue();
    ASSERT_GT (child, 0);
    EXPECT_FALSE (hasEnded (child));

    // Killed outright: the program gets no chance to end its child itself.
    launcher.kill();
    // The wait is bounded at 2 s, so a launcher that somehow survives cannot hang the test.
    launcher.waitForProcessToFinish (2000);

    for (int i = 0; i < 500 && ! hasEnded (child); ++i)
        juce::Thread::sleep (10);

    EXPECT_TRUE (hasEnded (child)) << "the child outlived its parent";

    // This cleans up after a failure, so that sleep 60 is not left running.
    if (! hasEnded (child))
        ::kill (child, SIGKILL);

    folder.deleteRecursively();
}

TEST (Platform, AChildThatCannotBeStartedIsReportedAtOnce)
{
    platform::ChildProcess child;
    // Each of these must fail inside start itself: a missing path, a file without execute
    // permission, and an empty argument list.
    EXPECT_FALSE (child.start ({ "/nonexistent/program" }));
    EXPECT_FALSE (child.start ({ "/etc/hostname" })) << "not executable";
    EXPECT_FALSE (child.start ({}));
    EXPECT_FALSE (child.isRunning());

    ASSERT_TRUE (child.start ({ "/bin/sh", "-c", "exit 0" }));

    for (int i = 0; i < 500 && child.isRunning(); ++i)
        juce::Thread::sleep (10);

    // isRunning must report false once the child has exited, rather than leaving it as an
    // uncollected zombie.
    EXPECT_FALSE (child.isRunning()) << "ended and collected";
    child.kill();    // nothing left to end
}
