#pragma once

#include <gtest/gtest.h>

#include "app/MainComponent.h"
#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"
#include "sim/SimulatedZrv51.h"
#include "tests/app/AppTestSupport.h"

using AppTestSupport::heartbeatPacket;
using AppTestSupport::requestsWithoutHeartbeat;
using AppTestSupport::runFor;
using AppTestSupport::runUntil;

/**
    A control panel on its own, linked to the simulated ZRV51.

    The panel installs the device link's callbacks, which look the panel up through the
    running application; a test has none, so the fixture points the two slots at this
    panel instead. Everything else (the device link's jobs, the simulated device answering
    the panel's requests) runs for real while the message loop turns.
*/
class ControlPanelTest  : public testing::Test
{
protected:
    /** Starts the panel with the simulated device in the given state. */
    void startPanel (const zrv51sim::DeviceState& state = {}, bool plugged = true)
    {
        dropQueuedDeviceMessages();
        zrv51sim::reset (state);

        if (! plugged)
            zrv51sim::unplug();

        panel = std::make_unique<MainComponent>();
        current() = panel.get();

        DeviceComm::reportCallback = [] (juce::uint16 id, juce::int16 w1, juce::uint16 w2,
                                         juce::int16 w3, juce::uint16 w4, juce::int16)
        {
            if (auto* p = current())
                p->applyDeviceReport (id, w1, w2, w3, w4);
        };

        DeviceComm::connectionCallback = [] (bool opened)
        {
            if (auto* p = current())
                p->applyConnectionChange (opened);
        };
    }

    void TearDown() override
    {
        current() = nullptr;
        panel.reset();
        dropQueuedDeviceMessages();
    }

    /** Reports and link changes that an earlier link posted and nobody has handled yet
        would otherwise reach this test's panel. */
    static void dropQueuedDeviceMessages()
    {
        DeviceComm::reportCallback = nullptr;
        DeviceComm::connectionCallback = nullptr;
        runFor (50);
    }

    /** Links the panel and lets the replies to its reads arrive. */
    void linkPanel()
    {
        ASSERT_TRUE (runUntil ([this] { return panel->isConnected() && panel->isEnabled(); }));
        ASSERT_TRUE (runUntil ([this] { return panel->getFirmwareVersionZ().isNotEmpty(); }));
        runFor (150);   // the monitor and enhancement replies come last

        // The read-back's gain reaches the slider, whose change goes back to the device
        // after the debounce: that send is done before a test clears the packet log.
        const auto deviceGain = juce::jlimit (1, 100, zrv51sim::getState().gain);
        ASSERT_TRUE (runUntil ([this, deviceGain] { return panel->getGain() == deviceGain; }));
        handleQueuedMessages();
        ASSERT_TRUE (runUntil ([this] { return panel->getPendingGainSendWait() == 0; }));
    }

    /** Handles the messages already queued, and those that handling them queues, a few
        rounds deep: a click's or a keystroke's chain of changes (the text editor's
        change message, then the slider's change notification), however slow the
        machine, and without waiting for any timer. */
    static void handleQueuedMessages (int rounds = 4)
    {
        for (int i = 0; i < rounds; ++i)
        {
            auto handled = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([handled] { *handled = true; });
            runUntil ([handled] { return *handled; }, 60000);
        }
    }

    /** A set request as the device receives it, in the hex form of the packet log. */
    static std::string setRequest (juce::uint16 parameterId, int value)
    {
        const auto packet = DeviceProtocol::makeSetPacket (parameterId, (juce::int16) value);
        return zrv51sim::toHex ({ packet.data(), packet.data() + packet.size });
    }

    template <typename ComponentType>
    ComponentType& child (const char* id)
    {
        auto* c = dynamic_cast<ComponentType*> (panel->findChildWithID (id));
        jassert (c != nullptr);
        return *c;
    }

    std::unique_ptr<MainComponent> panel;

private:
    static MainComponent*& current()
    {
        static MainComponent* instance = nullptr;
        return instance;
    }
};
