// The device-list scanner against the simulated ZRV51, linked in place of hidapi.

#include <gtest/gtest.h>

#include "devicelink/DeviceScanner.h"
#include "sim/SimulatedZrv51.h"

#include <hidapi.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
    // Counts change broadcasts so a test can check that a scan broadcasts once per change and not
    // otherwise.
    struct ChangeCounter  : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++changes; }
        int changes = 0;
    };

    /** Runs the message loop until the condition holds; the limit is only a safety net. */
    bool waitFor (const std::function<bool()>& condition, int limitMs = 10000)
    {
        // The condition is tested before the clock, so a condition that already holds returns at
        // once without pumping.
        const auto end = juce::Time::getMillisecondCounterHiRes() + limitMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            // Pumps the message loop in 5 ms slices, so async messages and timer callbacks run on
            // this thread while the test waits.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    /** Delivers everything posted so far: messages arrive in order, so once a marker
        posted now has run, any change message sent before it has been delivered. */
    void deliverPendingMessages()
    {
        // Shared ownership keeps the flag alive for the marker even if waitFor gives up and this
        // frame returns first.
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        ASSERT_TRUE (waitFor ([delivered] { return *delivered; }));
    }

    // Reduces a device list to its paths in order, so whole lists can be compared.
    std::vector<std::string> pathsOf (const juce::Array<hid::DeviceInfo>& devices)
    {
        std::vector<std::string> paths;

        for (auto& d : devices)
            paths.push_back (d.path.toStdString());

        return paths;
    }
}

//==============================================================================
class DeviceScannerTest  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting the simulated machine gives each test the default start: the ZRV51 plugged in
        // with one interface, beside one foreign device.
        zrv51sim::reset();
        scanner.addChangeListener (&counter);
    }

    void TearDown() override
    {
        // Runs after every test, so any scan path that leaves a hidapi list unfreed fails the test
        // that took it.
        scanner.removeChangeListener (&counter);
        EXPECT_EQ (zrv51sim::getUnfreedEnumerationCount(), 0) << "a device list was not freed";
    }

    /** One timer tick, then whatever it sent is delivered. */
    void rescan()
    {
        // Calls the timer callback directly, so each scan happens exactly when the test asks for
        // it.
        scanner.timerCallback();
        // The change broadcast is asynchronous; without draining the queue here, the counter would
        // lag one scan behind.
        deliverPendingMessages();
    }

    hid::DeviceScanner scanner;
    ChangeCounter counter;
};

TEST_F (DeviceScannerTest, PlugAndUnplugChangeTheCountAndBroadcastOncePerChange)
{
    // The simulated machine: one foreign device, plus the ZRV51's interfaces while it is plugged in.
    const struct { const char* step; std::function<void()> action; int expectedCount; int expectedChanges; } steps[] {
        { "first scan",                 [] {},                                   2, 1 },
        { "same count again",           [] {},                                   2, 1 },
        { "unplugged",                  [] { zrv51sim::unplug(); },              1, 2 },
        { "still unplugged",            [] {},                                   1, 2 },
        { "plugged in again",           [] { zrv51sim::plug(); },                2, 3 },
        { "a second interface appears", [] { zrv51sim::setInterfaceCount (2); }, 3, 4 },
        { "and stays",                  [] {},                                   3, 4 },
    };

    for (auto& s : steps)
    {
        SCOPED_TRACE (s.step);
        s.action();
        rescan();
        EXPECT_EQ (scanner.devices.size(), s.expectedCount);
        EXPECT_EQ (counter.changes, s.expectedChanges);
    }

    // Entries keep the library's order: the foreign device, then the ZRV51's interfaces 0 and 1.
    EXPECT_EQ (pathsOf (scanner.devices),
               (std::vector<std::string> { "sim-foreign:0", zrv51sim::getInterfacePath (0), zrv51sim::getInterfacePath (1) }));
}

TEST_F (DeviceScannerTest, AReplacedInterfaceWithTheSameCountIsNotReported)
{
    rescan();
    ASSERT_EQ (counter.changes, 1);
    const auto before = pathsOf (scanner.devices);

    // A replug between two ticks: the ZRV51 comes back under a new path.
    zrv51sim::unplug();
    zrv51sim::plug();
    // Confirms the replug really produced a different path, so the check below is meaningful.
    ASSERT_NE (before[1], zrv51sim::getInterfacePath (0));

    // The count is 2 again, so the scanner neither broadcasts nor replaces its list, which still
    // holds the old path.
    rescan();
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (pathsOf (scanner.devices), before) << "the list is replaced only with a new count";
}

TEST_F (DeviceScannerTest, TheTimerRescansAndTheMessageArrivesOnTheMessageThread)
{
    // Set by a listener that records whether the broadcast ran on the message thread.
    bool onMessageThread = false;

    struct ThreadCheck  : public juce::ChangeListener
    {
        explicit ThreadCheck (bool& r) : result (r) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            result = juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        bool& result;
    } check { onMessageThread };

    scanner.addChangeListener (&check);
    // From here scans come from the real timer every 10 ms rather than from rescan().
    scanner.startTimer (10);
    // The first tick moves from no devices to two, which is the first broadcast.
    ASSERT_TRUE (waitFor ([this] { return counter.changes == 1; }));

    zrv51sim::unplug();
    ASSERT_TRUE (waitFor ([this] { return counter.changes == 2; }));
    // The timer is stopped before the local listener is removed and leaves scope, so no later tick
    // broadcasts to it.
    scanner.stopTimer();
    scanner.removeChangeListener (&check);

    EXPECT_EQ (scanner.devices.size(), 1);
    EXPECT_TRUE (onMessageThread);
}

TEST_F (DeviceScannerTest, EnumerationCopiesEveryEntryInListOrderAndFreesTheList)
{
    zrv51sim::setInterfaceCount (2);
    zrv51sim::setSerialNumber (L"ZRV51-0042");

    // What the library itself lists, read straight from its entries.
    auto* list = hid_enumerate (0, 0);
    std::vector<const hid_device_info*> entries;

    for (auto* e = list; e != nullptr; e = e->next)
        entries.push_back (e);

    // One DeviceInfo per entry, in list order.
    const auto devices = hid::DeviceScanner::enumerateDevices();
    ASSERT_EQ ((size_t) devices.size(), entries.size());

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = *entries[i];
        const auto& d = devices.getReference ((int) i);
        SCOPED_TRACE (e.path);

        EXPECT_EQ (d.path, juce::String (e.path));
        EXPECT_EQ (d.vendorId, e.vendor_id);
        EXPECT_EQ (d.productId, e.product_id);
        EXPECT_EQ (d.serialNumber, juce::String (e.serial_number));
        EXPECT_EQ (d.releaseNumber, e.release_number);
        EXPECT_EQ (d.manufacturer, juce::String (e.manufacturer_string));
        EXPECT_EQ (d.product, juce::String (e.product_string));
        EXPECT_EQ (d.usagePage, e.usage_page);
        EXPECT_EQ (d.usage, e.usage);
        EXPECT_EQ (d.interfaceNumber, e.interface_number);
    }

    // This list was taken by hand and is freed by hand; enumerateDevices must already have freed
    // its own, which TearDown checks.
    hid_free_enumeration (list);

    // The third entry is the ZRV51's second interface, carrying the serial number set above.
    EXPECT_EQ (devices[2].serialNumber, "ZRV51-0042");
    EXPECT_EQ (devices[2].interfaceNumber, 1);

    // Walking past the end gives empty entries and frees the list all the same.
    {
        // The three entries are the foreign device and the two ZRV51 interfaces.
        hid::DeviceEnumeration enumeration;
        int walked = 0;

        for (; enumeration.hasNext(); ++walked)
            enumeration.next();

        EXPECT_EQ (walked, 3);
        EXPECT_TRUE (enumeration.next().path.isEmpty());
        // The list stays held while the enumeration lives, and leaving this scope frees it.
        EXPECT_EQ (zrv51sim::getUnfreedEnumerationCount(), 1);
    }

    EXPECT_EQ (zrv51sim::getUnfreedEnumerationCount(), 0);
}

TEST (DeviceInfoTest, PathBytesBecomeCharactersAndMissingTextsBecomeEmpty)
{
    hid_device_info entry {};
    // The last two bytes are not valid UTF-8; fromEntry maps each byte to the character of the
    // same value, so the 11 characters of "/dev/hidraw" plus two give 13.
    char path[] = "/dev/hidraw\xE9\x80";   // not UTF-8: each byte stands for itself
    entry.path = path;
    entry.vendor_id = 0x7A31;
    entry.product_id = 0x0107;
    entry.interface_number = -1;

    const auto info = hid::DeviceInfo::fromEntry (entry);

    EXPECT_EQ (info.path.length(), 13);
    EXPECT_EQ (info.path[11], (juce::juce_wchar) 0xE9);
    EXPECT_EQ (info.path[12], (juce::juce_wchar) 0x80);
    // Null serial, manufacturer and product pointers in the entry become empty strings.
    EXPECT_TRUE (info.serialNumber.isEmpty());
    EXPECT_TRUE (info.manufacturer.isEmpty());
    EXPECT_TRUE (info.product.isEmpty());
    EXPECT_EQ (info.interfaceNumber, -1);

    // A copy keeps the path and ids.
    const auto copy = info;
    EXPECT_EQ (copy.path, info.path);
    EXPECT_EQ (copy.productId, 0x0107);
}
