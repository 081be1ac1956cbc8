#pragma once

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
    void start (bool plugged, const zrv51sim::DeviceState& state = {})
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs a display";

        // Nothing an earlier link posted may reach this window's panel.
        DeviceComm::reportCallback = nullptr;
        DeviceComm::connectionCallback = nullptr;
        AppTestSupport::runFor (50);

        zrv51sim::reset (state);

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
