/*
 * Checks the main window against the simulated ZRV51: link status, icons, enabled buttons and
 * firmware text as the device is plugged and unplugged, and factory reset with and without a
 * device.
 */
#include "MainWindowTestFixture.h"

//==============================================================================
TEST_F (MainWindowTest, LinkStatusAndFirmwareVersionFollowTheDevice)
{
    start (true);
    ASSERT_NE (window->getMainComponent(), nullptr);
    // The free accessor returns the same component that the window holds.
    EXPECT_EQ (getMainComponent(), window->getMainComponent());

    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    EXPECT_TRUE (window->hasSeenConnection());
    EXPECT_TRUE (child ("statusLinkedIcon").isVisible());
    EXPECT_FALSE (child ("statusUnlinkedIcon").isVisible());
    EXPECT_TRUE (child ("restoreDefaultButton").isEnabled());
    EXPECT_TRUE (child ("updateButton").isEnabled());
    // The default simulated device reports version 1.0.9 and model code 1.
    EXPECT_EQ (window->getDeviceVersionText(), "1.0.9");
    EXPECT_EQ (window->getDeviceModelCode(), 1);
    EXPECT_TRUE (child ("firmwareVersionLabel").isVisible());
    EXPECT_EQ (child<juce::Label> ("firmwareVersionLabel").getText(), "Firmware 1.0.9");

    zrv51sim::unplug();
    ASSERT_TRUE (runUntil ([this] { return statusText() == "No Link"; }, 3000));
    EXPECT_TRUE (child ("statusUnlinkedIcon").isVisible());
    EXPECT_FALSE (child ("statusLinkedIcon").isVisible());
    EXPECT_FALSE (child ("firmwareVersionLabel").isVisible());
    EXPECT_FALSE (child ("restoreDefaultButton").isEnabled());
    EXPECT_FALSE (child ("resetIcon").isEnabled());
    EXPECT_FALSE (child ("updateButton").isEnabled());
    // Without a link, the version text falls back to two dots.
    EXPECT_EQ (window->getDeviceVersionText(), "..");
}

TEST_F (MainWindowTest, RestoreOnALinkedDeviceSendsTheRestoreAndShowsTheToastForTwoSeconds)
{
    start (true);
    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    // Clearing the log leaves only what the reset sends; heartbeats are filtered out below.
    zrv51sim::clearPacketLog();

    window->factoryReset();

    EXPECT_EQ (requestsWithoutHeartbeat(), std::vector<std::string> { "51 C4 0B 00 00 03 0A 10 01 00 13 FF" });
    auto& toast = child<juce::TextButton> ("toastButton");
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getButtonText(), "Recovery was successful");
    EXPECT_EQ (toast.getBounds(), juce::Rectangle<int> (171, 201, 232, 49));
    // A 232-wide toast starting at x 171 has its centre at 171 + 116 = 287.
    EXPECT_EQ (toast.getBounds().getCentreX(), 287);

    // Three seconds leaves a second of margin over the two named in the test.
    EXPECT_TRUE (runUntil ([&] { return ! toast.isVisible(); }, 3000));
    EXPECT_EQ (statusText(), "Linked");
}

TEST_F (MainWindowTest, RestoreAndItsCaptionDoNothingWithoutADevice)
{
    start (false);
    // Acts only once the unplugged state has disabled the main component.
    ASSERT_TRUE (runUntil ([this] { return ! window->getMainComponent()->isEnabled(); }, 3000));
    EXPECT_EQ (statusText(), "No Link");
    zrv51sim::clearPacketLog();

    window->factoryReset();
    EXPECT_FALSE (child ("toastButton").isVisible());

    auto& caption = child<juce::Label> ("factoryResetLabel");
    window->mouseEnter (AppTestSupport::mouseEventOn (caption));
    // The disabled caption stays grey on hover.
    EXPECT_EQ (caption.findColour (juce::Label::textColourId), juce::Colour (0xFF808080));
    window->mouseUp (AppTestSupport::mouseEventOn (caption));
    EXPECT_FALSE (child ("toastButton").isVisible());

    // After 300 ms nothing has reached the device, from either the direct call or the caption
    // click.
    AppTestSupport::runFor (300);
    EXPECT_TRUE (zrv51sim::getPacketsToDevice().empty());
}
