/*
 * Tests the updater module's pieces one at a time. interpretProgressLine turns one line into a
 * percentage or a result, readLastLine picks the progress file's last non-empty line, and
 * UpdaterProcess starts and ends a child program. The process tests run small shell scripts
 * written into a folder that TemporaryFolder removes at the end, and they use /proc/<pid> to tell
 * whether a child still exists.
 */
#include <gtest/gtest.h>

#include "update/UpdaterRun.h"

namespace
{
    // The folder is created under a fresh temporary name and removed with its contents when the
    // test ends, even when an ASSERT returns early.
    struct TemporaryFolder
    {
        TemporaryFolder()  { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }

        const juce::File folder { juce::File::createTempFile ("zrv51-updater-run") };
    };

    /** A shell script standing in for the updater: it writes its arguments, one a line. */
    juce::File writeArgumentEcho (const juce::File& folder, const juce::File& output)
    {
        // Writes each argument on its own line, so an argument holding blanks or quotes arrives as
        // one line. Each run overwrites output.
        const auto script = folder.getChildFile ("echo-args");
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                + output.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);
        return script;
    }
}

TEST (UpdaterProgress, LastLineReadsAsPercentageOrResult)
{
    using Kind = updater::ProgressLine::Kind;

    // A trailing percent sign, even after a blank, is accepted. Text without leading digits reads
    // as 0. Only "success 1" and "success -1" are results; any other success value reads as 0%. A
    // number too large is capped, here at 1000000.
    const struct { const char* line; Kind kind; int percent; } cases[] = {
        { "12",         Kind::percentage, 12 },
        { "57%",        Kind::percentage, 57 },
        { "100%",       Kind::percentage, 100 },
        { "100",        Kind::percentage, 100 },
        { "57 %",       Kind::percentage, 57 },
        { "",           Kind::percentage, 0 },
        { "abc",        Kind::percentage, 0 },
        { "-5",         Kind::percentage, 0 },
        { "success 1",  Kind::succeeded,  100 },
        { "success -1", Kind::failed,     0 },
        { "success 2",  Kind::percentage, 0 },
        { "99999999999", Kind::percentage, 1000000 },
    };

    for (const auto& c : cases)
    {
        const auto result = updater::interpretProgressLine (c.line);
        EXPECT_EQ (result.kind, c.kind) << c.line;
        EXPECT_EQ (result.percent, c.percent) << c.line;
    }
}

TEST (UpdaterProgress, LastNonEmptyLineOfTheFile)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("RV51_bin.txt");

    // Both line-ending kinds are handled, trailing empty lines are skipped, and a last line
    // without a newline still counts. A file with no non-empty line gives the empty string.
    const struct { const char* content; const char* expected; } cases[] = {
        { "0%\n5%\n10%\n",            "10%" },
        { "0%\r\n5%\r\nsuccess 1\r\n", "success 1" },
        { "5%\n\n\n",                  "5%" },
        { "57%",                       "57%" },
        { "",                          "" },
        { "\n\n",                      "" },
    };

    for (const auto& c : cases)
    {
        // nullptr as the line feed keeps each case's endings exactly as written.
        ASSERT_TRUE (file.replaceWithText (c.content, false, false, nullptr));
        EXPECT_EQ (updater::readLastLine (file), c.expected) << juce::String (c.content).quoted();
    }

    // A missing file gives the empty string rather than an error.
    EXPECT_EQ (updater::readLastLine (temp.folder.getChildFile ("missing.txt")), "");
    EXPECT_EQ (updater::readLastLine (temp.folder), "") << "a folder is no progress file";
}

TEST (UpdaterProcess, ArgumentsArriveAsGivenWithoutAShell)
{
    TemporaryFolder temp;
    const auto output = temp.folder.getChildFile ("args.txt");
    const auto echo = writeArgumentEcho (temp.folder, output);
    const auto marker = temp.folder.getChildFile ("injected");

    // Blanks, quotes and shell syntax in an image path are the path's own characters.
    const juce::String awkwardPath = temp.folder.getFullPathName()
                                       + "/My \"firmware\" $(touch " + marker.getFullPathName() + "); ok.bin";

    updater::UpdaterProcess run;
    ASSERT_TRUE (run.start (echo, { awkwardPath }));
    EXPECT_TRUE (run.wasStarted());

    // Waits up to about 2 s (200 × 10 ms) for the script to exit before its output is read.
    for (int i = 0; i < 200 && run.isRunning(); ++i)
        juce::Thread::sleep (10);

    juce::StringArray received;
    received.addLines (output.loadFileAsString());
    received.removeEmptyStrings();

    EXPECT_EQ (received, juce::StringArray { awkwardPath });
    EXPECT_FALSE (marker.exists());
}

TEST (UpdaterProcess, TerminateEndsARunningProgramAndLeavesNoZombie)
{
    TemporaryFolder temp;
    const auto pidFile = temp.folder.getChildFile ("pid");
    const auto script = temp.folder.getChildFile ("hang");
    script.replaceWithText ("#!/bin/sh\necho $$ > '" + pidFile.getFullPathName() + "'\nexec sleep 30\n", false, false, "\n");
    script.setExecutePermission (true);

    updater::UpdaterProcess run;
    run.terminate();    // nothing started: nothing happens
    EXPECT_FALSE (run.isRunning());

    ASSERT_TRUE (run.start (script, {}));

    // Waits up to about 2 s for the pid. exec makes sleep keep that pid.
    for (int i = 0; i < 200 && pidFile.loadFileAsString().trim().isEmpty(); ++i)
        juce::Thread::sleep (10);

    const auto processEntry = juce::File ("/proc/" + pidFile.loadFileAsString().trim());
    ASSERT_TRUE (processEntry.isDirectory());
    EXPECT_TRUE (run.isRunning());

    // terminate returns only once the child has ended and been collected, so the process is no
    // longer running, it no longer counts as started, and its /proc entry is already gone.
    run.terminate();
    EXPECT_FALSE (run.isRunning());
    EXPECT_FALSE (run.wasStarted());
    EXPECT_FALSE (processEntry.exists()) << "ended and collected";
}

TEST (UpdaterProcess, DescribesTheCommandLineForTheLog)
{
    // The program and each argument are put in double quotes and separated by blanks, so a path
    // containing a blank stays one token in the log.
    EXPECT_EQ (updater::UpdaterProcess::describe (juce::File ("/opt/ZRV51/pack/RV51.exe"), { "/home/u/a b.bin" }),
               "\"/opt/ZRV51/pack/RV51.exe\" \"/home/u/a b.bin\"");
}
