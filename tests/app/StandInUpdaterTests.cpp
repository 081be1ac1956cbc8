#include "AppTestHelpers.h"

namespace
{
    /** Runs the stand-in updater from a freshly unpacked archive, with a home folder of its
        own (the application-data folder is ~/.config there), and reads back the progress
        file it wrote. */
    class StandInUpdater  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            updater = unpackStoredUpdaterInto (temp.folder).getChildFile ("pack/RV51.exe");
            ASSERT_TRUE (image.replaceWithText ("firmware image"));
        }

        void TearDown() override
        {
            // A stall-mode run never ends by itself, so TearDown kills whatever is left.
            if (process.isRunning())
                process.kill();
        }

        bool start (const juce::StringArray& settings, const juce::String& imagePath)
        {
            // env sets these variables for the child only, leaving this process's environment
            // unchanged.
            juce::StringArray command { "/usr/bin/env", "HOME=" + temp.folder.getFullPathName(),
                                        "ZRV51_UPDATER_DURATION_MS=200" };
            command.addArray (settings);
            // The settings must precede the program name for env; the image path is the updater's
            // only argument.
            command.add (updater.getFullPathName());
            command.add (imagePath);
            return process.start (command, juce::ChildProcess::wantStdErr);
        }

        juce::StringArray progressLines() const
        {
            juce::StringArray lines;
            lines.addLines (configFolder.getChildFile ("RV51/RV51_bin.txt").loadFileAsString());
            lines.removeEmptyStrings();
            return lines;
        }

        TemporaryFolder temp;
        const juce::File configFolder { temp.folder.getChildFile (".config") };
        const juce::File image { temp.folder.getChildFile ("firmware.bin") };
        juce::File updater;
        juce::ChildProcess process;
    };

    // Every fifth percent below last, then last itself: percentagesUpTo (40) gives 0% to 35% and
    // then 40%; percentagesUpTo (42) would end 40%, 42%.
    juce::StringArray percentagesUpTo (int last)
    {
        juce::StringArray lines;

        for (int p = 0; p < last; p += 5)
            lines.add (juce::String (p) + "%");

        lines.add (juce::String (last) + "%");
        return lines;
    }
}

TEST_F (StandInUpdater, EachModeEndsTheWayTheUpdatePanelExpects)
{
    // Crash mode writes no closing success line and exits with 3; fail writes "success -1" and
    // exits with 1.
    const struct { const char* mode; int failAt; juce::StringArray expectedLines; juce::uint32 exitCode; } cases[] = {
        { "success", 40, percentagesUpTo (100), 0 },
        { "fail",    40, percentagesUpTo (40),  1 },
        { "crash",   30, percentagesUpTo (30),  3 },
    };

    for (auto& c : cases)
    {
        const juce::String mode (c.mode);
        SCOPED_TRACE (c.mode);
        auto expected = c.expectedLines;

        if (mode == "success")  expected.add ("success 1");
        if (mode == "fail")     expected.add ("success -1");

        ASSERT_TRUE (start ({ "ZRV51_UPDATER_MODE=" + mode, "ZRV51_UPDATER_FAIL_AT=" + juce::String (c.failAt) },
                            image.getFullPathName()));
        ASSERT_TRUE (process.waitForProcessToFinish (10000));
        EXPECT_EQ (process.getExitCode(), c.exitCode);
        // The expected lines hold only this run's output, so each run replaces the progress file
        // rather than appending to it.
        EXPECT_EQ (progressLines(), expected);
    }
}

TEST_F (StandInUpdater, StallStopsAtOneHundredPercentAndKeepsRunning)
{
    ASSERT_TRUE (start ({ "ZRV51_UPDATER_MODE=stall" }, image.getFullPathName()));

    // 200 ms to reach 100 % (longer on a busy machine), then nothing more however long
    // one waits.
    const auto reached = [&] { return progressLines().contains ("100%"); };
    // The 20-second cap allows for a busy machine, and the loop also stops if the process exits
    // early.
    const auto end = juce::Time::getMillisecondCounter() + 20000;

    while (! reached() && process.isRunning() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);

    ASSERT_TRUE (reached()) << progressLines().joinIntoString (" ");
    // Still running a second after reaching 100%, with no line added.
    EXPECT_FALSE (process.waitForProcessToFinish (1000));
    EXPECT_EQ (progressLines(), percentagesUpTo (100));
}

TEST_F (StandInUpdater, ItReceivesTheImagePathAndFailsOnAnImageItCannotRead)
{
    const auto argsFile = temp.folder.getChildFile ("args.txt");
    // The name holds spaces and percent escapes, which must reach the updater unchanged as a
    // single argument.
    const auto pathWithSpaces = temp.folder.getChildFile ("%28RV51%29 MCU V1.0.9.bin");
    ASSERT_TRUE (pathWithSpaces.replaceWithText ("image"));

    ASSERT_TRUE (start ({ "ZRV51_UPDATER_ARGS_FILE=" + argsFile.getFullPathName() }, pathWithSpaces.getFullPathName()));
    ASSERT_TRUE (process.waitForProcessToFinish (10000));
    EXPECT_EQ (argsFile.loadFileAsString(), pathWithSpaces.getFullPathName() + "\n");
    EXPECT_EQ (progressLines().strings.getLast(), "success 1");

    // No settings, so the default mode runs, but the image file does not exist.
    ASSERT_TRUE (start ({}, temp.folder.getChildFile ("missing.bin").getFullPathName()));
    ASSERT_TRUE (process.waitForProcessToFinish (10000));
    EXPECT_EQ (process.getExitCode(), 1u);
    // Only the failure line is written: the run produces no percentages at all.
    EXPECT_EQ (progressLines(), juce::StringArray ({ "success -1" }));
}
