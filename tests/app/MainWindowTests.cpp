#include "AppTestHelpers.h"

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "devicelink/DeviceComm.h"
#include "sim/SimulatedZrv51.h"
#include "tests/app/AppTestSupport.h"

/**
    The running application with its main window and control panel, linked to the
    simulated ZRV51 through the same callbacks as in the shipped program.
*/
using AppTestSupport::requestsWithoutHeartbeat;
using AppTestSupport::runUntil;

class MainWindowTest  : public testing::Test
{
protected:
    void start (bool plugged)
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs a display";

        // Nothing an earlier link posted may reach this window's panel.
        DeviceComm::reportCallback = nullptr;
        DeviceComm::connectionCallback = nullptr;
        AppTestSupport::runFor (50);

        zrv51sim::reset();

        if (! plugged)
            zrv51sim::unplug();

        app = std::make_unique<NoiseControlApplication>();
        app->initialise ({});
        window = app->getMainWindow();
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        if (app != nullptr)
            app->shutdown();

        app.reset();
    }

    template <typename ComponentType = juce::Component>
    ComponentType& child (const char* id)
    {
        auto* c = dynamic_cast<ComponentType*> (window->findChildWithID (id));
        jassert (c != nullptr);
        return *c;
    }

    juce::String statusText()   { return child<juce::Label> ("statusLabel").getText(); }

    std::unique_ptr<NoiseControlApplication> app;
    NoiseControlApplication::MainWindow* window = nullptr;
};

//==============================================================================
TEST_F (MainWindowTest, LinkStatusAndFirmwareVersionFollowTheDevice)
{
    start (true);
    ASSERT_NE (window->getMainComponent(), nullptr);
    EXPECT_EQ (getMainComponent(), window->getMainComponent());

    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    EXPECT_TRUE (window->hasSeenConnection());
    EXPECT_TRUE (child ("statusLinkedIcon").isVisible());
    EXPECT_FALSE (child ("statusUnlinkedIcon").isVisible());
    EXPECT_TRUE (child ("restoreDefaultButton").isEnabled());
    EXPECT_TRUE (child ("updateButton").isEnabled());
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
    EXPECT_EQ (window->getDeviceVersionText(), "..");
}

TEST_F (MainWindowTest, RestoreOnALinkedDeviceSendsTheRestoreAndShowsTheToastForTwoSeconds)
{
    start (true);
    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    zrv51sim::clearPacketLog();

    window->factoryReset();

    EXPECT_EQ (requestsWithoutHeartbeat(), std::vector<std::string> { "51 C4 0B 00 00 03 0A 10 01 00 13 FF" });
    auto& toast = child<juce::TextButton> ("toastButton");
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getButtonText(), "Recovery was successful");
    EXPECT_EQ (toast.getBounds(), juce::Rectangle<int> (171, 201, 232, 49));
    EXPECT_EQ (toast.getBounds().getCentreX(), 287);

    EXPECT_TRUE (runUntil ([&] { return ! toast.isVisible(); }, 3000));
    EXPECT_EQ (statusText(), "Linked");
}

TEST_F (MainWindowTest, RestoreAndItsCaptionDoNothingWithoutADevice)
{
    start (false);
    ASSERT_TRUE (runUntil ([this] { return ! window->getMainComponent()->isEnabled(); }, 3000));
    EXPECT_EQ (statusText(), "No Link");
    zrv51sim::clearPacketLog();

    window->factoryReset();
    EXPECT_FALSE (child ("toastButton").isVisible());

    auto& caption = child<juce::Label> ("factoryResetLabel");
    window->mouseEnter (AppTestSupport::mouseEventOn (caption));
    EXPECT_EQ (caption.findColour (juce::Label::textColourId), juce::Colour (0xFF808080));
    window->mouseUp (AppTestSupport::mouseEventOn (caption));
    EXPECT_FALSE (child ("toastButton").isVisible());

    AppTestSupport::runFor (300);
    EXPECT_TRUE (zrv51sim::getPacketsToDevice().empty());
}
