/*
 * Drives a whole MainComponent against the simulated device through the ControlPanelTest fixture:
 * the connect read-back and heartbeat start, unplug and replug, report dispatch, clicks that send
 * set requests, the defaults restore, pausing the heartbeat, and language and drawing. A test
 * starts the panel with a chosen DeviceState, links it with linkPanel, and usually clears the
 * packet log afterwards so that the read-back's gain send is left out. It then compares the
 * requests the simulated device logged, in hex, with expected lists. startPanel must come before
 * linkPanel, since linking waits on the panel that startPanel creates.
 */
#include "tests/app/ControlPanelTestFixture.h"

using AppTestSupport::mouseEventOn;

namespace
{
    // The requests the panel sends on every connect, in the order the device must see them: the
    // firmware-version and the noise-cancellation-and-gain reads go out three times each, before
    // the device-information, monitor and enhancement queries.
    const std::vector<std::string> onConnectRequests {
        "51 C4 0B 00 00 06 0B 00 03 00 1D FF",   // firmware version, 3 values
        "51 C4 0B 00 00 06 27 20 02 00 E2 FE",   // noise cancellation and gain, 2 values
        "51 C4 0B 00 00 06 0B 00 03 00 1D FF",
        "51 C4 0B 00 00 06 27 20 02 00 E2 FE",
        "51 C4 0B 00 00 06 0B 00 03 00 1D FF",
        "51 C4 0B 00 00 06 27 20 02 00 E2 FE",
        "51 C4 0B 00 00 06 00 00 03 00 28 FF",   // device information, 3 values
        "51 C4 09 00 00 04 26 20 E9 FE",         // monitor query
        "51 C4 09 00 00 04 2C 20 E3 FE",         // enhancement query
    };
}

//==============================================================================
TEST_F (ControlPanelTest, ConnectReadsTheDeviceBackThenStartsTheHeartbeatAndEnablesThePanel)
{
    // Each field gets a value that the read-back can be checked against below; model word 0x3131
    // is the one the panel shows as model code 11.
    zrv51sim::DeviceState state;
    state.firmwareMajor = 1; state.firmwareMinor = 0; state.firmwarePatch = 6;
    state.modelWord = 0x3131;
    state.noiseCancellation = 1; state.gain = 57;
    state.monitor = 2000; state.enhancement = 1;
    startPanel (state);

    EXPECT_TRUE (panel->isEnabled()) << "enabled until the first link change";
    linkPanel();
    // Waits for three packets beyond the connect sequence, which leaves room for the gain set and
    // the heartbeat packets that follow it before the log is compared.
    ASSERT_TRUE (runUntil ([] { return zrv51sim::getPacketsToDevice().size() >= onConnectRequests.size() + 3; }));

    // The read-back moves the gain slider from 1 to the device's 57, and the slider's
    // change sends that gain once, as any move does; the rest is the heartbeat.
    auto expected = onConnectRequests;
    // The gain set comes after the whole connect sequence, because only the read-back's gain reply
    // moves the slider off 1.
    expected.push_back (setRequest (DeviceProtocol::ParameterId::gain, 57));
    EXPECT_EQ (requestsWithoutHeartbeat(), expected);

    const auto packets = zrv51sim::getPacketsToDevice();
    // The raw log, heartbeat included, must begin with exactly the connect requests, so neither a
    // heartbeat nor the gain set goes out before the read-back has been sent.
    for (size_t i = 0; i < onConnectRequests.size(); ++i)
        EXPECT_EQ (zrv51sim::toHex (packets[i]), onConnectRequests[i]) << "packet " << i;

    EXPECT_EQ (panel->getFirmwareVersionX(), "1");
    EXPECT_EQ (panel->getFirmwareVersionY(), "0");
    EXPECT_EQ (panel->getFirmwareVersionZ(), "6");
    EXPECT_EQ (panel->getModelCode(), 11);
    EXPECT_TRUE (panel->isNoiseCancellingOn());
    EXPECT_EQ (panel->getGain(), 57);
    EXPECT_TRUE (child<MyToggleButton> ("monitorToggle").isOn());
    EXPECT_TRUE (child<MyToggleButton> ("enhancementToggle").isOn());
    EXPECT_TRUE (child<MyToggleButton> ("monitorToggle").isInteractive());
    EXPECT_TRUE (child<juce::Component> ("onKnob").isVisible());
    EXPECT_TRUE (child<juce::Component> ("onLabel").isVisible());
    EXPECT_FALSE (child<juce::Component> ("offLabel").isVisible());

    // The heartbeat starts only once the read-back is done, and a connect leaves an update offer
    // pending.
    EXPECT_TRUE (panel->isHeartbeatRunning());
    EXPECT_TRUE (panel->hasPendingUpdateOffer());
    EXPECT_FALSE (panel->wasReconnected()) << "a first connect is no reconnect";
    EXPECT_EQ (zrv51sim::getBadPacketCount(), 0);
}

TEST_F (ControlPanelTest, UnplugResetsThePanelAndReplugRunsTheWholeSequenceAgain)
{
    startPanel();
    linkPanel();

    zrv51sim::unplug();
    // Only the heartbeat notices the unplug here, so the wait has to span at least one of its
    // periods.
    ASSERT_TRUE (runUntil ([this] { return ! panel->isConnected(); }, 3000)) << "the heartbeat notices the unplug";

    // The lost link puts every control back to its unlinked state: disabled, switch off, gain 1,
    // empty version, and both toggles off and not interactive.
    EXPECT_FALSE (panel->isEnabled());
    EXPECT_FALSE (panel->isNoiseCancellingOn());
    EXPECT_EQ (panel->getGain(), 1);
    EXPECT_TRUE (panel->getFirmwareVersionX().isEmpty());
    EXPECT_TRUE (panel->getFirmwareVersionZ().isEmpty());
    EXPECT_TRUE (child<juce::Component> ("offKnob").isVisible());
    EXPECT_TRUE (child<juce::Component> ("offLabel").isVisible());

    for (auto* id : { "monitorToggle", "enhancementToggle" })
    {
        EXPECT_FALSE (child<MyToggleButton> (id).isOn()) << id;
        EXPECT_FALSE (child<MyToggleButton> (id).isInteractive()) << id;
    }

    // Cleared before plugging back in, so the log holds only the second connect's requests.
    zrv51sim::clearPacketLog();
    zrv51sim::plug();
    linkPanel();

    EXPECT_TRUE (panel->wasReconnected()) << "the heartbeat was running at this connect";
    EXPECT_EQ (panel->getFirmwareVersionX(), "1");

    // The unplug put the slider back to 1, so the read-back's gain is sent once again.
    auto expected = onConnectRequests;
    // The default DeviceState's own gain is used, since this test never sets one; it is sent back
    // because the unplug left the slider at 1.
    expected.push_back (setRequest (DeviceProtocol::ParameterId::gain, zrv51sim::getState().gain));
    ASSERT_TRUE (runUntil ([&] { return requestsWithoutHeartbeat().size() >= expected.size(); }, 1000));
    EXPECT_EQ (requestsWithoutHeartbeat(), expected);
}

TEST_F (ControlPanelTest, FalseLinkChangesWithNoDeviceLeaveTheScreenAsItIs)
{
    // The paint count needs a real window peer on the desktop, which a headless run cannot create.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    // With no device, the scanner reports a lost link every 560 ms and the panel resets
    // itself each time: once the reset is on the screen, nothing needs painting again.
    startPanel ({}, false);

    // Counts the paints of any part of the panel: it covers all of it and draws nothing.
    struct PaintProbe  : juce::Component
    {
        // The probe covers the whole panel, so it must let clicks through to the controls beneath
        // it.
        PaintProbe()                             { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override    { ++paints; }
        int paints = 0;
    } probe;

    // Added last, the probe sits above every control, and any repaint of any part of the panel
    // also paints it.
    panel->addAndMakeVisible (probe);
    probe.setBounds (panel->getLocalBounds());
    panel->addToDesktop (0);
    panel->setVisible (true);
    ASSERT_TRUE (runUntil ([this] { return panel->isShowing(); }));

    // Flushes the repaints still pending, so earlier changes are not counted, then zeroes the
    // count, runs the step, lets its asynchronous messages arrive, flushes again and returns the
    // number of probe paints.
    const auto paintsOf = [&] (std::function<void()> step)
    {
        runFor (20);
        panel->getPeer()->performAnyPendingRepaintsNow();
        probe.paints = 0;
        step();
        runFor (50);   // the slider's asynchronous value notification, among others
        panel->getPeer()->performAnyPendingRepaintsNow();
        return probe.paints;
    };

    // The first reset changes what is on screen, so its paints are thrown away; each of the three
    // later resets changes nothing and must paint nothing.
    paintsOf ([this] { panel->applyConnectionChange (false); });

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (paintsOf ([this] { panel->applyConnectionChange (false); }), 0) << "reset " << i;

    EXPECT_FALSE (panel->isEnabled());
    EXPECT_TRUE (child<juce::Component> ("offKnob").isVisible());
    EXPECT_TRUE (child<juce::Component> ("offLabel").isVisible());

    // A change that is not on the screen yet still paints.
    EXPECT_GT (paintsOf ([this] { panel->setLanguage (false); panel->applyLanguage(); }), 0);

    // The probe is a local that dies at the end of this test, before TearDown destroys the panel,
    // so it has to be removed first.
    panel->removeFromDesktop();
    panel->removeChildComponent (&probe);
}

//==============================================================================
TEST_F (ControlPanelTest, ReportsAreDispatchedByParameterIdAndSendNothingBack)
{
    startPanel ({}, false);
    // Waiting for the scanner's own reset keeps it from overwriting the values set by the cases
    // below.
    ASSERT_TRUE (runUntil ([this] { return ! panel->isEnabled(); })) << "reset by the scanner's first pass";

    struct Expected { bool noiseCancelling; int gain; bool monitor; bool enhancement; int modelCode; const char* version; };
    // The cases run in order on one panel, so each expected state builds on the one before it; a
    // report that does not match keeps the earlier values. Gains are clamped to 1..100: 150
    // becomes 100, and 0 and -5 become 1. Monitor is off only for 3000. Enhancement is on for 1
    // and off for 2. Model and version replies count only when w1 is 3.
    const struct { const char* what; juce::uint16 id; juce::int16 w1; juce::uint16 w2; juce::int16 w3; juce::uint16 w4; Expected after; } cases[] = {
        { "read reply, on, gain 57",         0x2027, 2, 1, 57, 0,           { true,  57,  false, false, 0,  "" } },
        { "notification, off, gain 20",      0x2027, 0, 0x2028, 20, 0,      { false, 20,  false, false, 0,  "" } },
        { "notification without 0x2028",     0x2027, 1, 0x2029, 90, 0,      { false, 20,  false, false, 0,  "" } },
        { "gain above range is clamped",     0x2027, 1, 0x2028, 150, 0,     { true,  100, false, false, 0,  "" } },
        { "gain 0 is clamped",               0x2027, 2, 1, 0, 0,            { true,  1,   false, false, 0,  "" } },
        { "negative gain is clamped",        0x2027, 1, 0x2028, -5, 0,      { true,  1,   false, false, 0,  "" } },
        { "monitor 2000 is on",              0x2026, 2000, 0, 0, 0,         { true,  1,   true,  false, 0,  "" } },
        { "monitor 3000 is off",             0x2026, 3000, 0, 0, 0,         { true,  1,   false, false, 0,  "" } },
        { "monitor any other value is on",   0x2026, 0, 0, 0, 0,            { true,  1,   true,  false, 0,  "" } },
        { "enhancement 1 is on",             0x202C, 1, 0, 0, 0,            { true,  1,   true,  true,  0,  "" } },
        { "enhancement 2 is off",            0x202C, 2, 0, 0, 0,            { true,  1,   true,  false, 0,  "" } },
        { "model word 11",                   0x0000, 3, 7, 8, 0x3131,       { true,  1,   true,  false, 11, "" } },
        { "unknown model word keeps it",     0x0000, 3, 7, 8, 0x3230,       { true,  1,   true,  false, 11, "" } },
        { "model reply without count 3",     0x0000, 2, 7, 8, 0x3130,       { true,  1,   true,  false, 11, "" } },
        { "firmware version",                0x000B, 3, 1, 0, 9,            { true,  1,   true,  false, 11, "1.0.9" } },
        { "version reply without count 3",   0x000B, 2, 2, 2, 2,            { true,  1,   true,  false, 11, "1.0.9" } },
        { "unknown parameter",               0x1234, 1, 1, 1, 1,            { true,  1,   true,  false, 11, "1.0.9" } },
    };

    zrv51sim::clearPacketLog();

    for (const auto& c : cases)
    {
        panel->applyDeviceReport (c.id, c.w1, c.w2, c.w3, c.w4);

        SCOPED_TRACE (c.what);
        EXPECT_EQ (panel->isNoiseCancellingOn(), c.after.noiseCancelling);
        EXPECT_EQ (child<juce::Component> ("onKnob").isVisible(), c.after.noiseCancelling);
        EXPECT_EQ (panel->getGain(), c.after.gain);
        EXPECT_EQ (child<MyToggleButton> ("monitorToggle").isOn(), c.after.monitor);
        EXPECT_EQ (child<MyToggleButton> ("enhancementToggle").isOn(), c.after.enhancement);
        EXPECT_EQ (panel->getModelCode(), c.after.modelCode);

        const auto version = panel->getFirmwareVersionX() + "." + panel->getFirmwareVersionY() + "." + panel->getFirmwareVersionZ();
        // Three empty version parts joined by dots give "..", which is what an unset version is
        // compared with.
        EXPECT_EQ (version, juce::String (c.after.version).isEmpty() ? ".." : c.after.version);
    }

    runFor (100);
    // None of the reports, including the gain changes, may lead to a packet reaching the device.
    EXPECT_TRUE (zrv51sim::getPacketsToDevice().empty());
}

TEST_F (ControlPanelTest, DeviceNotificationAndReplyReachTheDisplayThroughTheLink)
{
    zrv51sim::DeviceState state;
    state.noiseCancellation = 0;
    startPanel (state);
    linkPanel();
    EXPECT_FALSE (panel->isNoiseCancellingOn());

    // The device's own button; then a malformed report (wrong marker) that must be dropped.
    zrv51sim::changeOnDevice (1, 33);
    ASSERT_TRUE (runUntil ([this] { return panel->isNoiseCancellingOn(); }, 2000));
    EXPECT_EQ (panel->getGain(), 33);

    // Noise cancellation and gain must be unchanged after both injected reports, which shows that
    // the panel dropped them.
    zrv51sim::injectReport ({ 0x51, 0xC5, 0x0B, 0, 0, 3, 0x27, 0x20, 0, 0, 0x28, 0x20, 5, 0 });
    zrv51sim::injectReport ({ 0x51, 0xC4, 0x0B, 0, 0, 5, 0x27, 0x20, 0, 0, 0x28, 0x20, 5, 0 });
    runFor (300);
    EXPECT_TRUE (panel->isNoiseCancellingOn());
    EXPECT_EQ (panel->getGain(), 33);
}

//==============================================================================
TEST_F (ControlPanelTest, ClicksOnTheSwitchesSendTheirSetRequests)
{
    zrv51sim::DeviceState state;
    state.noiseCancellation = 0; state.monitor = 3000; state.enhancement = 0;
    startPanel (state);
    linkPanel();
    zrv51sim::clearPacketLog();

    // The OFF knob, then the ON label (a click the panel receives as its children's listener).
    child<juce::Button> ("offKnob").triggerClick();
    runFor (50);
    EXPECT_TRUE (child<juce::Component> ("onKnob").isVisible());
    EXPECT_TRUE (child<juce::Component> ("onLabel").isVisible());

    panel->mouseDown (mouseEventOn (child<juce::Label> ("onLabel")));
    EXPECT_TRUE (child<juce::Component> ("offKnob").isVisible());

    auto& monitor = child<MyToggleButton> ("monitorToggle");
    auto& enhancement = child<MyToggleButton> ("enhancementToggle");
    // The toggles act on mouse release. Two releases on monitor send 2000 and then 3000, and one
    // on enhancement turns it on, in the order of the expected list.
    monitor.mouseUp (mouseEventOn (monitor));
    monitor.mouseUp (mouseEventOn (monitor));
    enhancement.mouseUp (mouseEventOn (enhancement));

    const std::vector<std::string> expected {
        "51 C4 0B 00 00 03 27 20 01 00 E6 FE",   // noise cancellation on
        "51 C4 0B 00 00 03 27 20 00 00 E7 FE",   // and off again
        "51 C4 0B 00 00 03 26 20 D0 07 11 FE",   // monitor 2000
        "51 C4 0B 00 00 03 26 20 B8 0B 25 FE",   // monitor 3000
        "51 C4 0B 00 00 03 2C 20 01 00 E1 FE",   // enhancement on
    };
    EXPECT_EQ (requestsWithoutHeartbeat(), expected);
}

TEST_F (ControlPanelTest, RestoringTheDefaultsSendsOnlyTheRestoreAndShowsTheDefaults)
{
    zrv51sim::DeviceState state;
    state.noiseCancellation = 1; state.gain = 42; state.monitor = 3000; state.enhancement = 1;
    startPanel (state);
    linkPanel();
    zrv51sim::clearPacketLog();

    // The restore is a single request; the panel then shows the defaults itself, with noise
    // cancellation off, monitor on and enhancement off, and without sending them one by one. The
    // gain stays 42, since the restore does not touch it.
    panel->resetControlsToDefaults();
    runFor (100);

    EXPECT_EQ (requestsWithoutHeartbeat(), std::vector<std::string> { "51 C4 0B 00 00 03 0A 10 01 00 13 FF" });
    EXPECT_FALSE (panel->isNoiseCancellingOn());
    EXPECT_TRUE (child<juce::Component> ("offLabel").isVisible());
    EXPECT_FALSE (child<juce::Component> ("onLabel").isVisible());
    EXPECT_TRUE (child<MyToggleButton> ("monitorToggle").isOn());
    EXPECT_FALSE (child<MyToggleButton> ("enhancementToggle").isOn());
    EXPECT_EQ (panel->getGain(), 42);
}

TEST_F (ControlPanelTest, PausedHeartbeatSendsNothingButKeepsTheDeviceOpen)
{
    startPanel();
    linkPanel();

    // The second pause checks that pausing an already paused heartbeat is harmless.
    panel->pauseHeartbeat();
    panel->pauseHeartbeat();
    EXPECT_FALSE (panel->isHeartbeatRunning());
    zrv51sim::clearPacketLog();
    // A restarted heartbeat sends within 1500 ms (checked below), so a 1600 ms silence shows that
    // the pause stopped it; the single open handle shows that the device was not closed.
    runFor (1600);
    EXPECT_TRUE (zrv51sim::getPacketsToDevice().empty());
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 1);
    EXPECT_TRUE (panel->isConnected());

    panel->startHeartbeat();
    EXPECT_TRUE (panel->isHeartbeatRunning());
    ASSERT_TRUE (runUntil ([] { return ! zrv51sim::getPacketsToDevice().empty(); }, 1500));
    EXPECT_EQ (zrv51sim::toHex (zrv51sim::getPacketsToDevice().front()), heartbeatPacket);
}

//==============================================================================
TEST_F (ControlPanelTest, LanguageSetsTextsFontsAndTheSwitchesPlaces)
{
    // Language affects only texts, fonts and layout, so no device is needed.
    startPanel ({}, false);

    // The English texts are wider, so both switches get wider bounds and the enhancement switch
    // sits further right.
    const struct { bool english; const char* title; const char* off; const char* monitorText; juce::Rectangle<int> monitor, enhancement; } cases[] = {
        { false, "降噪", "关", "监听开关", { 40, 22, 90, 20 }, { 150, 22, 90, 20 } },
        { true,  "Noise Cancelling", "OFF", "Monitor switch", { 40, 22, 140, 20 }, { 200, 22, 160, 20 } },
    };

    for (const auto& c : cases)
    {
        panel->setLanguage (c.english);
        panel->applyLanguage();

        SCOPED_TRACE (c.title);
        EXPECT_EQ (child<juce::Label> ("titleLabel").getText(), juce::String::fromUTF8 (c.title));
        // Bold is drawn by the title's look, so the font keeps the stored typeface.
        EXPECT_NE (dynamic_cast<EmboldenedLabelLook*> (&child<juce::Label> ("titleLabel").getLookAndFeel()), nullptr);
        EXPECT_FALSE (child<juce::Label> ("titleLabel").getFont().isBold());
        EXPECT_EQ (child<juce::Label> ("offLabel").getText(), juce::String::fromUTF8 (c.off));
        EXPECT_EQ (child<MyToggleButton> ("monitorToggle").getButtonText(), juce::String::fromUTF8 (c.monitorText));
        EXPECT_EQ (child<MyToggleButton> ("monitorToggle").getBounds(), c.monitor);
        EXPECT_EQ (child<MyToggleButton> ("enhancementToggle").getBounds(), c.enhancement);
        EXPECT_EQ (child<MyToggleButton> ("enhancementToggle").getLook().isLanguageEnglish(), c.english);
    }
}

TEST_F (ControlPanelTest, SwitchShowsAnOrangeTrackOnlyWhileOn)
{
    zrv51sim::DeviceState state;
    state.noiseCancellation = 0;
    startPanel (state);
    linkPanel();

    const juce::Rectangle<int> track (45, 106, 64, 20);
    const juce::Colour orange (0xFFFFA500);

    // Counts the pixels inside the switch's track that are within 30 of orange: none while off,
    // and more than 200 once the switch is toggled on.
    auto image = AppTestSupport::render (*panel);
    EXPECT_EQ (AppTestSupport::countPixelsNear (image, track, orange, 30), 0);

    panel->toggleNoiseCancelling();
    image = AppTestSupport::render (*panel);
    EXPECT_GT (AppTestSupport::countPixelsNear (image, track, orange, 30), 200);
}
