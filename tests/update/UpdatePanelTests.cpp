/*
 * Drives the update panel against a real child process. Each test either sets the ZRV51_UPDATER_
 * variables for the stored updater (duration, mode, arguments file) or replaces the updater with a
 * shell script that writes progress lines to RV51_bin.txt under XDG_CONFIG_HOME. startUpdate
 * begins a run, runUntil pumps messages until isUpdating turns false, and the test then checks the
 * result texts, the shown button id, that the progress file was removed, and that the control
 * panel's heartbeat stopped during the run and came back after it. SetUp must redirect the
 * environment before anything is written.
 */
#include "tests/app/ControlPanelTestFixture.h"

#include "app/NoiseControlApplication.h"
#include "platform/Platform.h"
#include "update/FirmwareImage.h"
#include "update/UpdateComponent.h"
#include "update/UpdaterRun.h"

#include <cstdlib>
#include <set>

/**
    The update panel on a window whose content is a control panel linked to the simulated
    ZRV51, as in the program. Every test gets an application-data folder of its own (the
    stored image and the progress file live there), and the stored updater archive is
    unpacked next to the test program, where the panel looks for the updater.
*/
class UpdatePanelTest  : public ControlPanelTest
{
protected:
    // HOME and XDG_CONFIG_HOME are set first because the stored image and the progress file are
    // both placed under the roaming folder. The assertion ends the test if the platform layer
    // resolves that folder anywhere other than the temporary one.
    void SetUp() override
    {
        // The roaming application-data folder is ~/.config here, for the panel and the
        // updater alike.
        setEnvironment ("HOME", temp.getFullPathName());
        setEnvironment ("XDG_CONFIG_HOME", configFolder.getFullPathName());
        ASSERT_EQ (platform::roamingAppDataFolder(), configFolder);
        // setenv changes the whole process, so the updater started later inherits these values: a
        // short run, success by default, and a file where it records its arguments.
        setEnvironment ("ZRV51_UPDATER_DURATION_MS", "1000");
        setEnvironment ("ZRV51_UPDATER_MODE", "success");
        setEnvironment ("ZRV51_UPDATER_ARGS_FILE", argumentsFile.getFullPathName());

        // configFolder is created first so that replaceWithData has a folder to write into. The
        // 128 zero bytes give storedImageFile a file whose full path is passed to the updater.
        ASSERT_TRUE (configFolder.createDirectory());
        juce::MemoryBlock image (128, true);
        ASSERT_TRUE (firmware::storedImageFile().replaceWithData (image.getData(), image.getSize()));

        // Unpacks the stored updater archive two folders above the executable. The failure loop
        // calls this again for each case before it chooses a script or a mode.
        NoiseControlApplication::prepareUpdaterFolder (updater::executableFile().getParentDirectory().getParentDirectory());
        ASSERT_TRUE (updater::executableFile().existsAsFile());

        // The control panel is started and linked before the update panel exists, so the heartbeat
        // the tests watch is already running.
        startPanel();
        linkPanel();

        // The window shows panel without owning it, and the update panel is added to the window
        // itself rather than to its content.
        host = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::black, 0, false);
        host->setContentNonOwned (panel.get(), true);
        updatePanel = std::make_unique<updateComponent>();
        host->juce::Component::addAndMakeVisible (*updatePanel);
        // Retry is allowed by default. Failure cases that expect updatebtn_again_no turn it off.
        updatePanel->setRetryAllowed (true);
    }

    // Order matters here. The update panel goes first, which ends any updater still running (the
    // closing test shows this). Then the window that refers to panel goes, then the fixture's own
    // teardown runs. The temporary folder is deleted last and HOME is restored.
    void TearDown() override
    {
        updatePanel.reset();
        host.reset();
        ControlPanelTest::TearDown();
        temp.deleteRecursively();
        setEnvironment ("HOME", originalHome);
    }

    // An overwrite argument of 1 replaces any value already set.
    static void setEnvironment (const char* name, const juce::String& value)
    {
        ::setenv (name, value.toRawUTF8(), 1);
    }

    /** Puts a shell script in the updater's place. */
    static void replaceUpdaterWith (const juce::String& body)
    {
        // The script's prefix sets f to the progress file and creates its folder, so a body only
        // writes to "$f". A body's > truncates the file and >> appends to it. Lines end with a
        // line feed, and the execute bit lets the panel start the script as a program.
        const auto program = updater::executableFile();
        ASSERT_TRUE (program.replaceWithText ("#!/bin/sh\nf=\"$XDG_CONFIG_HOME/RV51/RV51_bin.txt\"\nmkdir -p \"$(dirname \"$f\")\"\n" + body,
                                                false, false, "\n"));
        ASSERT_TRUE (program.setExecutePermission (true));
    }

    // Leaves a finished, successful result in the progress file before a run. A panel that took
    // this for its own run's result would report success.
    static void leaveStaleProgressFile()
    {
        updater::progressFile().getParentDirectory().createDirectory();
        updater::progressFile().replaceWithText ("100%\nsuccess 1\n", false, false, "\n");
    }

    // Counts the logged packets to the simulator whose hex form equals the fixture's
    // heartbeatPacket. Clearing the log beforehand limits the count to packets sent after that
    // point.
    static int heartbeatsSent()
    {
        int count = 0;

        for (auto& packet : zrv51sim::getPacketsToDevice())
            if (zrv51sim::toHex (packet) == heartbeatPacket)
                ++count;

        return count;
    }

    // True once the panel has left the updating state, whether the run succeeded or failed.
    bool runUntilResult (int timeoutMs)
    {
        return runUntil ([this] { return ! updatePanel->isUpdating(); }, timeoutMs);
    }

    // originalHome is read when the fixture is constructed, before SetUp changes HOME.
    const juce::String originalHome { juce::SystemStats::getEnvironmentVariable ("HOME", {}) };
    // configFolder and argumentsFile lie inside temp, so TearDown's deleteRecursively removes
    // everything a test wrote.
    const juce::File temp { juce::File::createTempFile ("zrv51-update-panel") };
    const juce::File configFolder { temp.getChildFile (".config") };
    const juce::File argumentsFile { temp.getChildFile ("updater-arguments.txt") };

    std::unique_ptr<juce::DocumentWindow> host;
    std::unique_ptr<updateComponent> updatePanel;
};

//==============================================================================
TEST_F (UpdatePanelTest, BarFollowsTheProgressLinesAndTheRunEndsOnTheSuccessScreen)
{
    replaceUpdaterWith ("echo 12 > \"$f\"; sleep 0.7; echo '57%' >> \"$f\"; sleep 0.7; echo 100 >> \"$f\"; "
                        "sleep 0.8; echo 'success 1' >> \"$f\"\n");
    // Image 1.0.9 is newer than device 1.0.6, so refreshing shows the update button.
    updatePanel->compareVersions ("1", "0", "9", "1", "0", "6");
    updatePanel->refreshVersionInfo();
    ASSERT_EQ (updatePanel->getShownButtonId(), "updatebtn_repare");

    // The heartbeat has stopped by the time startUpdate returns. The packet log is cleared only
    // after that, so the later count covers just the running updater.
    updatePanel->startUpdate();
    EXPECT_EQ (updatePanel->getShownButtonId(), "updatebtn_ing");
    EXPECT_FALSE (panel->isHeartbeatRunning());
    zrv51sim::clearPacketLog();

    std::set<int> barValues;
    juce::StringArray labels;
    auto* bar = updatePanel->findWidget<juce::Slider> ("progressSlider");
    ASSERT_NE (bar, nullptr);
    EXPECT_FALSE (bar->isEnabled()) << "the user cannot drag the bar";

    // Every pass samples both the bar and the label and keeps the distinct values, so a percentage
    // shown for a single poll is still recorded.
    ASSERT_TRUE (runUntil ([&]
    {
        barValues.insert ((int) bar->getValue());
        labels.addIfNotAlreadyThere (updatePanel->getResultText());
        return ! updatePanel->isUpdating();
    }, 8000));

    EXPECT_EQ (heartbeatsSent(), 0) << "no heartbeat while the updater has the device";
    EXPECT_TRUE (barValues.count (12) && barValues.count (57) && barValues.count (100));
    // The label shows 12% and 100% even though the script wrote bare numbers.
    EXPECT_TRUE (labels.contains ("12%") && labels.contains ("57%") && labels.contains ("100%")) << labels.joinIntoString (",");

    // After success the device counts as up to date, so the no-update button shows and no newer
    // version is offered.
    EXPECT_TRUE (updatePanel->didUpdateSucceed());
    EXPECT_EQ (updatePanel->getResultText(), "update success!");
    EXPECT_EQ (updatePanel->getDetailText(), "Please unplug and experience the device");
    EXPECT_EQ (updatePanel->getShownButtonId(), "updatebtn_no");
    EXPECT_FALSE (updatePanel->isNewerVersionAvailable());
    EXPECT_FALSE (updater::progressFile().exists());
    EXPECT_TRUE (panel->isHeartbeatRunning());

    // 800 ms gives the restarted heartbeat time to send at least one packet.
    runFor (800);
    EXPECT_GT (heartbeatsSent(), 0) << "the heartbeat is back";
}

TEST_F (UpdatePanelTest, TheUpdaterGetsTheImagePathAsItsOneArgument)
{
    // The stale success line is present and the run still ends through the stored updater. It
    // received exactly one argument: the stored image's full path.
    leaveStaleProgressFile();
    updatePanel->startUpdate();
    ASSERT_TRUE (runUntilResult (8000));

    juce::StringArray arguments;
    arguments.addLines (argumentsFile.loadFileAsString());
    arguments.removeEmptyStrings();
    EXPECT_EQ (arguments, juce::StringArray { firmware::storedImageFile().getFullPathName() });

    EXPECT_TRUE (updatePanel->didUpdateSucceed());
    EXPECT_FALSE (updater::progressFile().exists());
}

// Each case ends on the failure screen. The bare-100 case sleeps 20 s against a 10 s wait, so the
// panel has to stop waiting by itself when no result line ever arrives.
TEST_F (UpdatePanelTest, EveryWayAnUpdateCanGoWrongEndsOnTheFailureScreen)
{
    const struct { const char* what; const char* mode; const char* script; bool retryAllowed; const char* button; } cases[] = {
        { "the updater reports failure",        "fail",  nullptr, true,  "updatebtn_again" },
        { "the updater crashes without result", "crash", nullptr, true,  "updatebtn_again" },
        { "the updater stalls at 100%",         "stall", nullptr, true,  "updatebtn_again" },
        { "it stalls at a bare 100",            nullptr, "echo 40 > \"$f\"; echo 100 >> \"$f\"; exec sleep 20\n", true, "updatebtn_again" },
        { "it exits at once",                   nullptr, "exit 0\n", false, "updatebtn_again_no" },
        { "it fails while unlinked",            "fail",  nullptr, false, "updatebtn_again_no" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Restores the stored updater, in case an earlier case replaced it with a script.
        NoiseControlApplication::prepareUpdaterFolder (updater::executableFile().getParentDirectory().getParentDirectory());

        if (c.script != nullptr)
            replaceUpdaterWith (c.script);
        else
            setEnvironment ("ZRV51_UPDATER_MODE", c.mode);

        // A result left by an earlier run must not count for this one.
        leaveStaleProgressFile();
        updatePanel->setRetryAllowed (c.retryAllowed);
        updatePanel->startUpdate();
        ASSERT_TRUE (runUntilResult (10000));

        EXPECT_FALSE (updatePanel->didUpdateSucceed());
        EXPECT_EQ (updatePanel->getResultText(), "Upgrade Failed!");
        EXPECT_EQ (updatePanel->getDetailText(), "Please unplug and try again");
        // The button follows setRetryAllowed: updatebtn_again when retry is allowed,
        // updatebtn_again_no when it is not.
        EXPECT_EQ (updatePanel->getShownButtonId(), c.button);
        EXPECT_FALSE (updatePanel->isUpdaterRunning());
        EXPECT_FALSE (updater::progressFile().exists());
        EXPECT_TRUE (panel->isHeartbeatRunning());
        // wasUpdateStarted stays true after a failed run. Only resetUpdate clears it, as the
        // closing test shows.
        EXPECT_TRUE (updatePanel->wasUpdateStarted());
    }
}

TEST_F (UpdatePanelTest, AnUpdaterThatCannotStartEndsOnTheFailureScreenAtOnce)
{
    // With no updater file, startUpdate fails before it returns. No messages are pumped before the
    // checks, and the heartbeat is already running again.
    ASSERT_TRUE (updater::executableFile().deleteFile());

    updatePanel->startUpdate();

    EXPECT_FALSE (updatePanel->isUpdating());
    EXPECT_EQ (updatePanel->getResultText(), "Upgrade Failed!");
    EXPECT_EQ (updatePanel->getShownButtonId(), "updatebtn_again");
    EXPECT_TRUE (panel->isHeartbeatRunning());
}

TEST_F (UpdatePanelTest, ClosingThePanelOrTheProgramDuringARunEndsTheUpdater)
{
    const auto pidFile = temp.getChildFile ("pid");
    // The script records its own pid, then exec replaces it with sleep under the same pid. That
    // pid is the process the panel has to end.
    replaceUpdaterWith ("echo $$ > '" + pidFile.getFullPathName() + "'; echo 30 > \"$f\"; exec sleep 30\n");

    // Both ways of ending a run are tried: resetUpdate on a live panel, then destroying the panel.
    for (const bool closeProgram : { false, true })
    {
        SCOPED_TRACE (closeProgram ? "program closed" : "panel closed");
        pidFile.deleteFile();

        updatePanel->startUpdate();
        // Reaching 30% means the pid was written, because the script writes it first.
        ASSERT_TRUE (runUntil ([&] { return updatePanel->getResultText() == "30%"; }, 3000));
        const juce::File processEntry ("/proc/" + pidFile.loadFileAsString().trim());
        ASSERT_TRUE (processEntry.isDirectory());

        if (closeProgram)
        {
            updatePanel.reset();
        }
        else
        {
            // resetUpdate returns the panel to its unstarted state at once. After another 1200 ms
            // the label is still empty, so no poll from the ended run writes to it.
            updatePanel->resetUpdate();
            EXPECT_FALSE (updatePanel->isUpdating());
            EXPECT_FALSE (updatePanel->wasUpdateStarted());
            EXPECT_EQ (updatePanel->getResultText(), "");
            EXPECT_EQ (updatePanel->findWidget<juce::Slider> ("progressSlider")->getValue(), 0.0);
            EXPECT_TRUE (panel->isHeartbeatRunning());

            runFor (1200);
            EXPECT_EQ (updatePanel->getResultText(), "") << "the poll ended with the run";
        }

        // This is checked with no wait. A child that was killed but not reaped would still have
        // its /proc entry.
        EXPECT_FALSE (processEntry.exists()) << "the updater was ended";
        EXPECT_FALSE (updater::progressFile().exists());
    }
}

//==============================================================================
TEST_F (UpdatePanelTest, VersionAreaShowsTheGreaterVersionAndTheButtonThatFits)
{
    // The shown number is always the greater of the two versions. The caption and the button
    // depend only on whether the image is newer.
    const struct { bool english; const char* image; const char* device; bool newer; const char* shown;
                   const char* caption; const char* button; } cases[] = {
        { true,  "1.0.9", "1.0.6", true,  "1.0.9", "New version:",    "updatebtn_repare" },
        { true,  "1.0.9", "1.0.9", false, "1.0.9", "Latest version:", "updatebtn_no" },
        { true,  "1.0.9", "1.1.0", false, "1.1.0", "Latest version:", "updatebtn_no" },
        { true,  "2.0.0", "1.9.9", true,  "2.0.0", "New version:",    "updatebtn_repare" },
        { false, "1.0.9", "1.0.6", true,  "1.0.9", "发现最新版本：",    "updatebtn_repare" },
        { false, "1.0.9", "1.0.9", false, "1.0.9", "当前为最新版本:",   "updatebtn_no" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.image) + " against " + c.device);
        // Splits "1.0.9" on the dots into the three parts that compareVersions takes as separate
        // strings.
        const auto image = juce::StringArray::fromTokens (c.image, ".", {});
        const auto device = juce::StringArray::fromTokens (c.device, ".", {});

        updatePanel->setEnglish (c.english);
        EXPECT_EQ (updatePanel->compareVersions (image[0], image[1], image[2], device[0], device[1], device[2]), c.newer);
        updatePanel->refreshVersionInfo();

        EXPECT_EQ (updatePanel->findWidget<juce::Label> ("checkMcuNum")->getText(), c.shown);
        EXPECT_EQ (updatePanel->findWidget<juce::Label> ("checkMcu")->getText(), juce::String::fromUTF8 (c.caption));
        EXPECT_EQ (updatePanel->findWidget<juce::Label> ("productName")->getText(), "ZRV51");
        EXPECT_EQ (updatePanel->getShownButtonId(), c.button);
    }
}

// A run reaches the English failure screen, then the language is switched. The switch rewrites the
// result line and the button text but leaves the detail line as it was.
TEST_F (UpdatePanelTest, LanguageSwitchOnTheFailureScreenChangesTheFirstLineOnly)
{
    setEnvironment ("ZRV51_UPDATER_MODE", "fail");
    updatePanel->startUpdate();
    ASSERT_TRUE (runUntilResult (8000));
    ASSERT_EQ (updatePanel->getResultText(), "Upgrade Failed!");

    updatePanel->setEnglish (false);
    updatePanel->applyChineseTexts();
    EXPECT_EQ (updatePanel->getResultText(), juce::String::fromUTF8 ("升级失败！"));
    EXPECT_EQ (updatePanel->getDetailText(), "Please unplug and try again");
    EXPECT_EQ (updatePanel->findWidget<juce::Button> ("updatebtn_again")->getButtonText(), juce::String::fromUTF8 ("再次升级"));

    updatePanel->setEnglish (true);
    updatePanel->applyEnglishTexts();
    // After switching back, the result line is the text applyEnglishTexts writes, not the "Upgrade
    // Failed!" that a run sets.
    EXPECT_EQ (updatePanel->getResultText(), "update lose!");
    EXPECT_EQ (updatePanel->findWidget<juce::Button> ("updatebtn_again")->getButtonText(), "Re-Upgrade");
    EXPECT_EQ (updatePanel->findWidget<juce::Label> ("tipText")->getText(),
               "Tip: Do not unplug or exit the software\nduring the upgrade process");

    // A new screen in Chinese.
    updatePanel->setEnglish (false);
    // A run started while Chinese is selected writes both lines in Chinese. Its result line has no
    // final exclamation mark, unlike the one applyChineseTexts wrote.
    updatePanel->startUpdate();
    ASSERT_TRUE (runUntilResult (8000));
    EXPECT_EQ (updatePanel->getResultText(), juce::String::fromUTF8 ("升级失败"));
    EXPECT_EQ (updatePanel->getDetailText(), juce::String::fromUTF8 ("请拔插后重试"));
}
