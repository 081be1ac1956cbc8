// The real DeviceComm against the simulated ZRV51, linked in place of hidapi.

#include <gtest/gtest.h>

#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"
#include "sim/SimulatedZrv51.h"

#include <functional>

using Bytes = std::vector<std::uint8_t>;
using Words = DeviceProtocol::ReportWords;

namespace
{
    /** What reached the callback slots, in order, with the time and thread it came on. */
    struct Delivery
    {
        double timeMs = 0;
        bool isConnection = false;
        bool connected = false;
        Words words;
        // The report's sixth value, kept so the test can check that it always arrives as 0.
        juce::int16 sixth = 0;
        bool onMessageThread = false;
    };

    // The callbacks carry no context, so recordings go to this file-level vector; SetUp clears it
    // before each test.
    std::vector<Delivery> deliveries;

    bool onMessageThread()
    {
        // Asked inside each callback, so a test can prove every delivery came through the message
        // thread and not from the link's own threads.
        return juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    void recordReport (juce::uint16 id, juce::int16 w1, juce::uint16 w2, juce::int16 w3, juce::uint16 w4, juce::int16 sixth)
    {
        deliveries.push_back ({ juce::Time::getMillisecondCounterHiRes(), false, false,
                                Words { id, w1, w2, w3, w4 }, sixth, onMessageThread() });
    }

    void recordConnection (bool connected)
    {
        deliveries.push_back ({ juce::Time::getMillisecondCounterHiRes(), true, connected, {}, 0, onMessageThread() });
    }

    Bytes bytesOf (const DeviceProtocol::Packet& p)
    {
        return Bytes (p.data(), p.data() + p.size);
    }

    Bytes report (std::uint8_t op, std::initializer_list<std::uint16_t> words)
    {
        const std::vector<std::uint16_t> w (words);
        // Built with the same packet builder as outgoing requests, so injected reports use the
        // same framing as the device's own replies.
        return bytesOf (DeviceProtocol::buildPacket (0x51, op, w.data(), w.size()));
    }
}

//==============================================================================
class DeviceCommTest  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The simulator is reset before the recorders are installed, so nothing left from an
        // earlier test reaches them.
        zrv51sim::reset();
        deliveries.clear();
        DeviceComm::reportCallback = recordReport;
        DeviceComm::connectionCallback = recordConnection;
    }

    void TearDown() override
    {
        // The link is destroyed first, then the loop runs for 50 ms while the recorders are still
        // installed. The leak checks afterwards show that it closed every handle and freed every
        // device list.
        link.reset();
        pump (50);      // let reports posted before the link went away arrive
        DeviceComm::reportCallback = nullptr;
        DeviceComm::connectionCallback = nullptr;
        EXPECT_EQ (zrv51sim::getOpenHandleCount(), 0) << "a handle outlived the link";
        EXPECT_EQ (zrv51sim::getUnfreedEnumerationCount(), 0) << "a device list was not freed";
    }

    void startLink()
    {
        link = std::make_unique<DeviceComm>();
        // Constructing the link does not start its threads; tests start them here.
        link->startThreads();
    }

    static void pump (int milliseconds)
    {
        // Runs the dispatch loop on the calling thread, so deliveries posted by the link's threads
        // are handled while the test waits.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs the message loop until the condition holds; the limit is only a safety net. */
    static bool waitFor (const std::function<bool()>& condition, int limitMs = 10000)
    {
        // The condition is checked before each 5 ms pump, so one that already holds returns at
        // once. False comes back only after the limit passes, and callers assert on it.
        const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            pump (5);
        }

        return true;
    }

    static int count (bool connected)
    {
        // Counts only connection events with the given state, ignoring reports.
        return (int) std::count_if (deliveries.begin(), deliveries.end(),
                                    [=] (auto& d) { return d.isConnection && d.connected == connected; });
    }

    static std::vector<Words> reports()
    {
        std::vector<Words> r;

        for (auto& d : deliveries)
            if (! d.isConnection)
                r.push_back (d.words);

        return r;
    }

    void startLinkAndWaitUntilUp()
    {
        startLink();
        ASSERT_TRUE (waitFor ([] { return count (true) == 1; }));
        zrv51sim::clearPacketLog();
    }

    std::unique_ptr<DeviceComm> link;
};

//==============================================================================
TEST_F (DeviceCommTest, LinkComesUpOnPlugGoesDownOnUnplugAndUpAgainOnReplug)
{
    startLink();
    ASSERT_TRUE (waitFor ([] { return count (true) == 1; }));
    EXPECT_EQ (count (false), 0);
    EXPECT_EQ (zrv51sim::getOpenHandlePaths(), std::vector<std::string> { zrv51sim::getInterfacePath (0) });

    // The heartbeat is what notices the loss: its next write fails and closes the device.
    link->setHeartbeatValue (700);
    zrv51sim::unplug();
    ASSERT_TRUE (waitFor ([] { return count (false) >= 1; }));
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 0);

    zrv51sim::plug();
    ASSERT_TRUE (waitFor ([] { return count (true) == 2; }));
    // After replug, the first interface is open again with exactly one handle.
    EXPECT_EQ (zrv51sim::getOpenHandlePaths(), std::vector<std::string> { zrv51sim::getInterfacePath (0) });
    EXPECT_TRUE (deliveries.back().isConnection && deliveries.back().connected);

    // Up and down events alike must have arrived on the message thread.
    for (auto& d : deliveries)
        EXPECT_TRUE (d.onMessageThread);

    link.reset();
    // Destroying the link closes its handle before the destructor returns.
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 0);
}

TEST_F (DeviceCommTest, PausedHeartbeatKeepsAnUnpluggedDeviceOpenUntilTheNextWrite)
{
    startLinkAndWaitUntilUp();
    // A value of 0 pauses the heartbeat, so nothing writes and the unplug goes unnoticed through
    // the 1600 ms below.
    link->setHeartbeatValue (0);
    zrv51sim::unplug();

    pump (1600);    // several heartbeat periods and scanner passes
    EXPECT_EQ (count (false), 0);
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 1);
    EXPECT_TRUE (zrv51sim::getPacketsToDevice().empty());

    link->sendSetCommand (DeviceProtocol::ParameterId::gain, 20);
    // The failing write closes the handle at once, within the call. The disconnection event comes
    // later through the message loop.
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 0);
    EXPECT_TRUE (waitFor ([] { return count (false) >= 1; }));
}

TEST_F (DeviceCommTest, FailedWriteClosesTheDeviceAndTheScannerOpensItAgain)
{
    startLinkAndWaitUntilUp();

    zrv51sim::failNextWrites (1);
    link->sendSetCommand (DeviceProtocol::ParameterId::noiseCancellation, 0);
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 0) << "the failed write must close the device at once";

    // The scanner reopens the device and posts a second "connected" with no "disconnected" in
    // between.
    ASSERT_TRUE (waitFor ([] { return count (true) == 2; }));
    EXPECT_EQ (count (false), 0) << "the device never left";
    // The failed value is not retried, so the simulator keeps its earlier value.
    EXPECT_EQ (zrv51sim::getState().noiseCancellation, 1) << "the failed request is lost";

    link->sendSetCommand (DeviceProtocol::ParameterId::noiseCancellation, 0);
    EXPECT_EQ (zrv51sim::getPacketsToDevice(), std::vector<Bytes> { bytesOf (DeviceProtocol::makeSetPacket (0x2027, 0)) });
    EXPECT_EQ (zrv51sim::getState().noiseCancellation, 0);
}

TEST_F (DeviceCommTest, SecondMatchingInterfaceIsOpenedInTheSamePassWhenTheFirstFails)
{
    // With a serial number the interfaces are told apart by serial and interface
    // number; without one by the interface number alone.
    for (const std::wstring serial : { L"ZRV51-SIM-0001", L"" })
    {
        zrv51sim::reset();
        zrv51sim::setInterfaceCount (2);
        zrv51sim::setSerialNumber (serial);
        zrv51sim::failNextOpens (1);
        deliveries.clear();

        startLink();
        ASSERT_TRUE (waitFor ([] { return count (true) == 1; }));
        // The extra 300 ms gives a wrongly posted disconnection time to arrive.
        pump (300);

        EXPECT_EQ (count (false), 0) << "serial '" << juce::String (serial.c_str()) << "'";
        EXPECT_EQ (zrv51sim::getOpenHandlePaths(), std::vector<std::string> { zrv51sim::getInterfacePath (1) });
        // SetUp runs once for both cases, so the link is destroyed and the simulator reset inside
        // the loop.
        link.reset();
    }
}

TEST_F (DeviceCommTest, WithoutAnOpenableDeviceFalseIsPostedEveryPass)
{
    const struct { const char* what; bool plugged; } cases[] {
        { "no device", false },
        { "a device that cannot be opened", true },
    };

    for (const auto& c : cases)
    {
        zrv51sim::reset();
        deliveries.clear();

        if (c.plugged)
            zrv51sim::failNextOpens (1000000);
        else
            zrv51sim::unplug();

        startLink();
        pump (1800);
        link.reset();   // also shows that destruction completes in this state

        EXPECT_EQ (count (true), 0) << c.what;
        EXPECT_GE (count (false), 2) << c.what;

        // Gaps of more than 450 ms allow for timer slack against the 560 ms pass period. 1800 ms
        // leaves room for at least two passes.
        for (size_t i = 1; i < deliveries.size(); ++i)
            EXPECT_GT (deliveries[i].timeMs - deliveries[i - 1].timeMs, 450.0) << c.what << ": passes come every 560 ms";
    }
}

TEST_F (DeviceCommTest, RequestsReachTheDeviceByteExactAndReadsPauseTheCaller)
{
    startLinkAndWaitUntilUp();

    // Only the read and the query are timed. Each must hold the caller for at least 59 ms, while
    // the sets are sent without waiting.
    link->sendSetCommand (0x2027, 1);

    auto start = juce::Time::getMillisecondCounterHiRes();
    link->sendReadCommand (0x000B, 3);
    const auto readTook = juce::Time::getMillisecondCounterHiRes() - start;

    start = juce::Time::getMillisecondCounterHiRes();
    link->sendQueryCommand (0x2026);
    const auto queryTook = juce::Time::getMillisecondCounterHiRes() - start;

    link->sendSetCommand (0x2026, 3000);

    const std::vector<Bytes> expected {
        { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x27, 0x20, 0x01, 0x00, 0xE6, 0xFE },
        { 0x51, 0xC4, 0x0B, 0, 0, 0x06, 0x0B, 0x00, 0x03, 0x00, 0x1D, 0xFF },
        { 0x51, 0xC4, 0x09, 0, 0, 0x04, 0x26, 0x20, 0xE9, 0xFE },
        { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x26, 0x20, 0xB8, 0x0B, 0x25, 0xFE },
    };
    // Packets are compared whole and in the order sent, so every byte, including length and check
    // bytes, must match.
    EXPECT_EQ (zrv51sim::getPacketsToDevice(), expected);
    // The simulator also counts nothing it could not parse.
    EXPECT_EQ (zrv51sim::getBadPacketCount(), 0);
    EXPECT_GE (readTook, 59.0);
    EXPECT_GE (queryTook, 59.0);
}

TEST_F (DeviceCommTest, SendsWithoutADeviceWriteNothing)
{
    zrv51sim::unplug();
    startLink();
    // The scanner's first pass reports no device before any request is tried.
    ASSERT_TRUE (waitFor ([] { return count (false) >= 1; }));

    link->sendSetCommand (0x2027, 1);
    link->sendReadCommand (0x000B, 3);
    link->sendQueryCommand (0x2026);

    // With no device open, all three kinds of request leave the packet log empty.
    EXPECT_TRUE (zrv51sim::getPacketLog().empty());
}

TEST_F (DeviceCommTest, HeartbeatRepeatsEvery700msUntilPaused)
{
    startLinkAndWaitUntilUp();
    const auto heartbeat = bytesOf (DeviceProtocol::makeSetPacket (0x1000, 700));

    link->setHeartbeatValue (700);
    // Waits for two heartbeats and no more, then checks that both are the same set packet.
    ASSERT_TRUE (waitFor ([] { return zrv51sim::getPacketsToDevice().size() >= 2; }));

    const auto log = zrv51sim::getPacketLog();
    EXPECT_EQ (log[0].bytes, heartbeat);
    EXPECT_EQ (log[1].bytes, heartbeat);
    // At least 600 ms apart against the 700 ms period.
    EXPECT_GT (log[1].timeMs - log[0].timeMs, 600);

    link->setHeartbeatValue (0);
    const auto sentBeforePause = zrv51sim::getPacketsToDevice().size();
    // 1500 ms is more than two periods, and not one packet may follow the pause.
    pump (1500);
    EXPECT_EQ (zrv51sim::getPacketsToDevice().size(), sentBeforePause);
}

TEST_F (DeviceCommTest, RepliesAndReportsReachTheMessageThreadInOrder)
{
    zrv51sim::DeviceState state;
    ASSERT_TRUE (zrv51sim::parseState ("fw=1.0.6,nc=1,gain=57,monitor=2000", state));
    // The simulator starts from the parsed state, so its replies to the reads carry these values.
    zrv51sim::reset (state);

    startLinkAndWaitUntilUp();

    link->sendReadCommand (0x000B, 3);
    link->sendReadCommand (0x2027, 2);
    link->sendQueryCommand (0x2026);

    // The read reply that carries firmware 1.0.9, as the device sends it.
    zrv51sim::injectReport ({ 0x51, 0xC4, 0x11, 0, 0, 0x06, 0x0B, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x09, 0x00 });

    // Expected in order: the simulator's replies to the three requests, then the injected read
    // reply, then the eight reports injected below.
    std::vector<Words> expected {
        { 0x000B, 3, 1, 0, 6 },
        { 0x2027, 2, 1, 57, 0 },
        { 0x2026, 2000, 0, 0, 0 },
        { 0x000B, 3, 1, 0, 9 },
    };

    // Each report gives five values, but the fifth is expected to arrive as 0, so only the first
    // four reach the callback after the id.
    for (std::uint16_t i = 1; i <= 8; ++i)
    {
        zrv51sim::injectReport (report (3, { 0x2027, 1, 0x2028, i, 0x7777 }));
        expected.push_back ({ 0x2027, 1, 0x2028, (juce::int16) i, 0 });
    }

    // Waits until enough reports arrived, then compares the whole list, so an extra, missing or
    // reordered report fails.
    ASSERT_TRUE (waitFor ([&] { return reports().size() >= expected.size(); }));
    EXPECT_EQ (reports(), expected);

    for (auto& d : deliveries)
    {
        EXPECT_TRUE (d.onMessageThread);
        EXPECT_EQ (d.sixth, 0);
    }
}

TEST_F (DeviceCommTest, MalformedReportsChangeNothing)
{
    startLinkAndWaitUntilUp();

    zrv51sim::injectReport (report (5, { 0x2027, 0, 0x2028, 20 }));         // unknown operation
    zrv51sim::injectReport ({ 0x51, 0xC5, 0x0F, 0, 0, 0x03, 0x27, 0x20 });  // wrong marker
    zrv51sim::injectReport (Bytes (64, 0));
    zrv51sim::injectReport ({ 0x51, 0xC4 });                                // no operation
    zrv51sim::injectReport (report (4, { 0x202C, 1 }));                     // the one good report

    ASSERT_TRUE (waitFor ([] { return ! reports().empty(); }));
    // After the good report arrives, another 100 ms gives any late delivery from the bad ones time
    // to show.
    pump (100);

    EXPECT_EQ (reports(), (std::vector<Words> { Words { 0x202C, 1, 0, 0, 0 } }));
    // Bad input neither posts a connection change nor closes the open handle.
    EXPECT_EQ (count (true), 1);
    EXPECT_EQ (count (false), 0);
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 1);
}
