// The exported arrival notification, its id parsing and the decoding of the Windows
// device-change message. A stand-in watcher takes the place of the window or the udev
// monitor and hands the listener what the system would.

#include <gtest/gtest.h>

#include "devicelink/DeviceNotification.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    // An interface name whose first "#VID_" marker is followed by 7A31 and then, five characters
    // on, 0107, so the tests expect vendor 0x7A31 and product 0x0107 from it.
    const char* const zrv51Interface = "\\\\?\\HID#VID_7A31&PID_0107&MI_00#8&1234&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

    //==============================================================================
    struct Notification
    {
        unsigned short vendorId = 0;
        unsigned short productId = 0;
        std::string path;
        bool removed = false;
        void* userData = nullptr;
        // Holds the template argument of recordNotification, so a test can tell which of two
        // callbacks produced an entry and check it against its user value.
        int callbackNumber = 0;

        // Every field takes part, so EXPECT_EQ on two vectors checks both the order and the full
        // content of each delivery.
        bool operator== (const Notification& other) const
        {
            return vendorId == other.vendorId && productId == other.productId && path == other.path
                && removed == other.removed && userData == other.userData && callbackNumber == other.callbackNumber;
        }
    };

    // Lets gtest print a mismatch readably: the ids in hex, for example "7a31:107", then the path,
    // the direction and the callback number.
    std::ostream& operator<< (std::ostream& out, const Notification& n)
    {
        return out << std::hex << n.vendorId << ":" << n.productId << std::dec << " " << n.path
                   << (n.removed ? " removed" : " arrived") << " #" << n.callbackNumber;
    }

    // Guards the vector, since deliveries can come from another thread than the test's own, as in
    // the threading test.
    std::mutex notificationsLock;
    std::vector<Notification> notifications;

    // Each value of number instantiates a separate function with its own address, so
    // recordNotification<1> and recordNotification<2> count as two distinct callbacks.
    template <int number>
    void ZRV51_SYSTEM_CALL recordNotification (unsigned short vendorId, unsigned short productId,
                                               const char* path, bool removed, void* userData)
    {
        const std::lock_guard<std::mutex> sl (notificationsLock);
        notifications.push_back ({ vendorId, productId, path, removed, userData, number });
    }

    std::vector<Notification> takeNotifications()
    {
        const std::lock_guard<std::mutex> sl (notificationsLock);
        // Returns everything recorded so far and leaves the vector empty in one step under the
        // lock, so the next call sees only newer deliveries.
        return std::exchange (notifications, {});
    }

    //==============================================================================
    /** Stands in for the window or the udev monitor: keeps the listener it was started
        with, for the test to hand changes to, until the notification ends it. */
    struct FakeWatcher  : public platform::HidInterfaceWatcher
    {
        // Only one watcher is expected at a time: the constructor overwrites current and the
        // destructor clears it, and the two counters show how many were made and destroyed.
        explicit FakeWatcher (platform::HidInterfaceListener& l) : listener (l)   { ++started; current = this; }
        ~FakeWatcher() override                                                   { ++ended; current = nullptr; }

        platform::HidInterfaceListener& listener;

        static inline int started = 0;
        static inline int ended = 0;
        static inline FakeWatcher* current = nullptr;
        static inline bool refuse = false;   // as a system that refuses the window or the monitor
    };

    /** A device-change record as Windows sends it, in a block of exactly its size (so
        that reading past it is caught). */
    std::vector<unsigned char> deviceRecord (std::uint32_t deviceType, const std::string& name,
                                             bool terminated = true)
    {
        // The block is nameOffset bytes, then the name, then one more byte when terminated; for a
        // 3-character name that is nameOffset + 4 bytes. The vector starts zeroed, so the header's
        // other bytes and that extra byte are zero.
        std::vector<unsigned char> record (platform::DeviceChangeMessage::nameOffset + name.size() + (terminated ? 1 : 0));
        const auto size = (std::uint32_t) record.size();
        // Writes the record's size and then its device type as 32-bit values in the machine's own
        // byte order.
        std::memcpy (record.data(), &size, 4);
        std::memcpy (record.data() + 4, &deviceType, 4);
        // Copies the name without its terminator; the zeroed last byte supplies it when terminated
        // is true, and nothing does when it is false.
        std::memcpy (record.data() + platform::DeviceChangeMessage::nameOffset, name.data(), name.size());
        return record;
    }
}

//==============================================================================
class DeviceNotificationTest  : public ::testing::Test
{
protected:
    // Each test starts from zeroed counters and a factory that builds a FakeWatcher, or nothing
    // while refuse is set; the counters are statics and would otherwise carry over from earlier
    // tests. The final takeNotifications drops anything an earlier test left behind.
    void SetUp() override
    {
        FakeWatcher::started = FakeWatcher::ended = 0;
        FakeWatcher::refuse = false;
        hid::setHidInterfaceWatcherFactory ([] (platform::HidInterfaceListener& listener) -> std::unique_ptr<platform::HidInterfaceWatcher>
        {
            if (FakeWatcher::refuse)
                return {};

            return std::make_unique<FakeWatcher> (listener);
        });
        takeNotifications();
    }

    void TearDown() override
    {
        // Removing the registration ends any watcher still running; the factory is cleared only
        // afterwards, so the next test installs its own.
        hid_register_device_notification (nullptr, nullptr);
        hid::setHidInterfaceWatcherFactory ({});
        EXPECT_EQ (FakeWatcher::current, nullptr) << "the watcher outlived the notification";
    }

    // Hands a change to the listener of the running watcher, as a system watcher would. The
    // ASSERT_NE returns only from this helper, so the caller goes on.
    static void systemReports (const char* name, bool removed)
    {
        ASSERT_NE (FakeWatcher::current, nullptr);
        platform::HidInterfaceChange change;
        change.path = name;
        change.removed = removed;
        FakeWatcher::current->listener.hidInterfaceChanged (change);
    }

    // Passes a raw record through the Windows message decoder to the same listener, so the
    // decoding and the delivery are tested together.
    static void windowReceives (std::uintptr_t eventType, const std::vector<unsigned char>& record)
    {
        ASSERT_NE (FakeWatcher::current, nullptr);
        platform::handleDeviceChangeMessage (eventType, record.data(), FakeWatcher::current->listener);
    }

    // Only the addresses matter: they give two distinct user values to check deliveries against.
    int user1 = 0, user2 = 0;
};

TEST_F (DeviceNotificationTest, ArrivalAndRemovalReachTheCallbackWithTheIdsFromTheName)
{
    hid_register_device_notification (recordNotification<1>, &user1);
    ASSERT_EQ (FakeWatcher::started, 1);

    systemReports (zrv51Interface, false);
    systemReports ("\\\\?\\hid#vid_7a31&pid_0105&mi_03#7&abc", true);
    // G is not a hex digit, so the name yields no ids and no callback is expected.
    systemReports ("\\\\?\\HID#VID_7A3G&PID_0105#x", false);   // not hex: nothing
    systemReports ("\\\\?\\ROOT#SYSTEM#0000", false);         // no ids at all: nothing

    // The removal comes through with removed set, and the mixed-case and lowercase markers parse
    // like uppercase ones.
    EXPECT_EQ (takeNotifications(), (std::vector<Notification> {
        { 0x7A31, 0x0107, zrv51Interface, false, &user1, 1 },
        { 0x7A31, 0x0105, "\\\\?\\hid#vid_7a31&pid_0105&mi_03#7&abc", true, &user1, 1 },
    }));
}

// When the change carries its own ids, they are used as they are; "/dev/hidraw3" has no "#VID_"
// marker to parse.
TEST_F (DeviceNotificationTest, IdsThatTheSystemGivesArePassedOnWithTheDeviceNode)
{
    hid_register_device_notification (recordNotification<1>, &user1);

    platform::HidInterfaceChange change;
    change.path = "/dev/hidraw3";
    change.hasIds = true;
    change.vendorId = 0x7A31;
    change.productId = 0x0105;
    FakeWatcher::current->listener.hidInterfaceChanged (change);

    change.removed = true;
    FakeWatcher::current->listener.hidInterfaceChanged (change);

    EXPECT_EQ (takeNotifications(), (std::vector<Notification> {
        { 0x7A31, 0x0105, "/dev/hidraw3", false, &user1, 1 },
        { 0x7A31, 0x0105, "/dev/hidraw3", true, &user1, 1 },
    }));
}

TEST_F (DeviceNotificationTest, RegistrationsReplaceRemoveAndSetUpAgain)
{
    hid_register_device_notification (recordNotification<1>, &user1);
    hid_register_device_notification (recordNotification<2>, &user2);
    // A second registration reaches the factory no more than once, since started stays 1, yet it
    // delivers to the new callback and user value.
    EXPECT_EQ (FakeWatcher::started, 1) << "a second registration only replaces the callback";

    systemReports (zrv51Interface, false);
    EXPECT_EQ (takeNotifications(), (std::vector<Notification> { { 0x7A31, 0x0107, zrv51Interface, false, &user2, 2 } }));

    hid_register_device_notification (nullptr, nullptr);
    // Removing the registration destroys the watcher, so its destructor has run once and cleared
    // current.
    EXPECT_EQ (FakeWatcher::ended, 1);
    EXPECT_EQ (FakeWatcher::current, nullptr);

    // After a removal a registration sets the notification up again, so its callback
    // hears of devices once more.
    hid_register_device_notification (recordNotification<1>, &user1);
    EXPECT_EQ (FakeWatcher::started, 2);
    systemReports (zrv51Interface, true);
    EXPECT_EQ (takeNotifications(), (std::vector<Notification> { { 0x7A31, 0x0107, zrv51Interface, true, &user1, 1 } }));

    // Removing twice is harmless.
    hid_register_device_notification (nullptr, nullptr);
    // With no watcher running, the second removal destroys nothing, so ended stays at 2.
    hid_register_device_notification (nullptr, nullptr);
    EXPECT_EQ (FakeWatcher::ended, 2);
}

TEST_F (DeviceNotificationTest, ARefusedSetUpLeavesNothingRunningAndTheNextRegistrationTriesAgain)
{
    // With the factory refusing, the registration leaves no watcher; the next registration, with
    // refuse cleared, calls the factory again and works.
    FakeWatcher::refuse = true;
    hid_register_device_notification (recordNotification<1>, &user1);
    EXPECT_EQ (FakeWatcher::current, nullptr);

    FakeWatcher::refuse = false;
    hid_register_device_notification (recordNotification<2>, &user2);
    ASSERT_NE (FakeWatcher::current, nullptr);

    systemReports (zrv51Interface, false);
    EXPECT_EQ (takeNotifications(), (std::vector<Notification> { { 0x7A31, 0x0107, zrv51Interface, false, &user2, 2 } }));
}

TEST_F (DeviceNotificationTest, TheWindowPassesOnInterfaceArrivalsAndRemovalsOnly)
{
    using namespace platform::DeviceChangeMessage;
    // Event types that are neither deviceArrival nor deviceRemoveComplete, and a record type other
    // than deviceInterfaceType; the decoder must pass none of them on.
    constexpr std::uintptr_t queryRemove = 0x8001, nodesChanged = 0x0007;
    constexpr std::uint32_t volumeType = 2;

    hid_register_device_notification (recordNotification<1>, &user1);

    // Padded with 'x' to maxNameBytes - 1 characters, so with its terminator the name fills
    // exactly maxNameBytes; tooLong is one character over that.
    const std::string longestName = std::string (zrv51Interface) + std::string (maxNameBytes - 1 - std::strlen (zrv51Interface), 'x');
    const std::string tooLong = longestName + "x";

    // For each case, expected says whether exactly one delivery must follow, and removed says
    // which direction it must carry.
    const struct { const char* what; std::uintptr_t event; std::vector<unsigned char> record; bool expected; bool removed; } cases[] {
        { "arrival",                      deviceArrival,        deviceRecord (deviceInterfaceType, zrv51Interface), true,  false },
        { "removal",                      deviceRemoveComplete, deviceRecord (deviceInterfaceType, zrv51Interface), true,  true },
        { "query before removal",         queryRemove,          deviceRecord (deviceInterfaceType, zrv51Interface), false, false },
        { "device nodes changed",         nodesChanged,         deviceRecord (deviceInterfaceType, zrv51Interface), false, false },
        { "volume record",                deviceArrival,        deviceRecord (volumeType, zrv51Interface),          false, false },
        { "name of 255 characters fits",  deviceArrival,        deviceRecord (deviceInterfaceType, longestName),    true,  false },
        { "name of 256 does not",         deviceArrival,        deviceRecord (deviceInterfaceType, tooLong),        false, false },
        { "name of 400 does not",         deviceArrival,        deviceRecord (deviceInterfaceType, tooLong + std::string (144, 'y')), false, false },
        { "name not ending in its record", deviceArrival,       deviceRecord (deviceInterfaceType, zrv51Interface, false), false, false },
        { "record without a name",        deviceArrival,        deviceRecord (deviceInterfaceType, "", false),      false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        windowReceives (c.event, c.record);
        const auto received = takeNotifications();

        if (! c.expected)
        {
            EXPECT_TRUE (received.empty());
            continue;
        }

        // Since the zrv51Interface prefix is kept in the long names, every accepted case must
        // parse to the same ids.
        ASSERT_EQ (received.size(), 1u);
        EXPECT_EQ (received[0].vendorId, 0x7A31);
        EXPECT_EQ (received[0].productId, 0x0107);
        EXPECT_EQ (received[0].removed, c.removed);
        // The expected path is read from the record up to its terminator, so for longestName all
        // its characters must come through uncut.
        EXPECT_EQ (received[0].path, std::string (reinterpret_cast<const char*> (c.record.data() + nameOffset)));
    }

    // A null record must be ignored rather than read.
    platform::handleDeviceChangeMessage (deviceArrival, nullptr, FakeWatcher::current->listener);
    EXPECT_TRUE (takeNotifications().empty());
}

TEST_F (DeviceNotificationTest, DeliveriesFromTheWatchersThreadMeetRegistrationsSafely)
{
    // The udev watcher calls its listener on a thread of its own while the program
    // registers and removes on another.
    hid_register_device_notification (recordNotification<1>, &user1);
    // Taken once before the loop, because each registration and removal below sets or clears
    // FakeWatcher::current.
    auto* listener = &FakeWatcher::current->listener;

    std::atomic<bool> stop { false };
    std::thread watcherThread ([&]
    {
        platform::HidInterfaceChange change;
        change.path = "/dev/hidraw0";
        change.hasIds = true;
        change.vendorId = 0x7A31;
        change.productId = 0x0105;

        // Delivers without pause until stop is set, so deliveries overlap as many registration
        // changes as possible.
        while (! stop)
            listener->hidInterfaceChanged (change);
    });

    // Cycles through registering callback 2, registering callback 1 and removing, 100 times each;
    // i = 299 is a removal, so the loop ends with no registration.
    for (int i = 0; i < 300; ++i)
    {
        switch (i % 3)
        {
            case 0:  hid_register_device_notification (recordNotification<2>, &user2); break;
            case 1:  hid_register_device_notification (recordNotification<1>, &user1); break;
            default: hid_register_device_notification (nullptr, nullptr); break;
        }
    }

    stop = true;
    // The watcher thread is joined before the notifications are read, so no delivery can land
    // after takeNotifications.
    watcherThread.join();

    // Any delivery must pair a callback with its own user value; a callback read from one
    // registration and a user value from another would fail here.
    for (auto& n : takeNotifications())
        EXPECT_TRUE ((n.callbackNumber == 1 && n.userData == &user1) || (n.callbackNumber == 2 && n.userData == &user2))
            << "a callback was called with another one's user value";
}

TEST_F (DeviceNotificationTest, TheSystemsWatcherStartsAndStops)
{
    // The system's own watcher (the udev monitor, or the window), which the factory only
    // looks on at: no device comes or goes here, but each registration must set it up and
    // each removal end it, leaving no thread behind. (Counted in statics: the fixture's
    // tear-down may end a watcher after this body has returned.)
    static int started, ended;
    // Reset here, since function statics keep their values across repeated runs of the test.
    started = ended = 0;

    struct Watched  : public platform::HidInterfaceWatcher
    {
        explicit Watched (std::unique_ptr<platform::HidInterfaceWatcher> w) : system (std::move (w))   { ++started; }
        // The system watcher is reset before ended is counted, so ended rises only once the real
        // watcher has stopped.
        ~Watched() override                                                                           { system.reset(); ++ended; }

        std::unique_ptr<platform::HidInterfaceWatcher> system;
    };

    hid::setHidInterfaceWatcherFactory ([] (platform::HidInterfaceListener& listener) -> std::unique_ptr<platform::HidInterfaceWatcher>
    {
        // Builds the platform's real watcher around the listener; a null result is passed on as a
        // refusal.
        auto system = platform::startWatchingHidInterfaces (listener);

        if (system == nullptr)
            return {};

        return std::make_unique<Watched> (std::move (system));
    });

    // Where the system lists a process's threads. A joined thread leaves the list a moment
    // after the join returns.
    const juce::File threads ("/proc/self/task");
    // Counts the directories in /proc/self/task, one for each of the process's threads.
    const auto countThreads = [&] { return threads.getNumberOfChildFiles (juce::File::findDirectories); };
    const auto threadsBefore = countThreads();
    const auto threadsReturnTo = [&] (int expected)
    {
        // Polls up to 500 times at 10 ms, about five seconds, for the count to come back.
        for (int i = 0; i < 500 && countThreads() != expected; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        return countThreads();
    };

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        hid_register_device_notification (recordNotification<1>, &user1);
        ASSERT_EQ (started, round) << "the system refused its watcher";

        hid_register_device_notification (nullptr, nullptr);
        EXPECT_EQ (ended, round);

        // The thread check runs only where /proc/self/task exists.
        if (threads.isDirectory())
        {
            EXPECT_EQ (threadsReturnTo (threadsBefore), threadsBefore);
        }
    }

    // No device came or went, so nothing may have been delivered.
    EXPECT_TRUE (takeNotifications().empty());
}

//==============================================================================
TEST (ParseVendorAndProductIdTest, ReadsTheFixedPositionsAfterTheFirstVidMarker)
{
    const auto longPrefix = std::string (600, 'a');
    // 493 characters plus the 18 of the marker and ids make 511, so the last product digit is the
    // 511th character; in cutByTheBuffer it is the 512th and is not read.
    const auto nearTheEnd = std::string (511 - 18, 'a') + "#VID_7A31&PID_0105";   // ends at the 511th character
    const auto cutByTheBuffer = std::string (511 - 17, 'a') + "#VID_7A31&PID_0105";

    // The vendor digits sit right after "#VID_" and the product digits nine characters later, so
    // "#VID_7A31XXXXX0105" parses although its middle five characters are not "&PID_".
    const struct { std::string path; int result; juce::uint16 vendorId, productId; } cases[] {
        { zrv51Interface,                                          1, 0x7A31, 0x0107 },
        { "\\\\?\\hid#vid_7a31&pid_0105&mi_03#7&2f1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", 1, 0x7A31, 0x0105 },
        { "\\\\?\\Hid#Vid_7a31&Pid_0105",                          1, 0x7A31, 0x0105 },
        { "#VID_046D&PID_C52B",                                    1, 0x046D, 0xC52B },
        { "#VID_7A31XXXXX0105",                                    1, 0x7A31, 0x0105 },   // the five between are not compared
        { "#VID_7A3G&PID_0105",                                    0, 0, 0 },
        { "#VID_7A31&PID_01G5",                                    0, 0, 0 },
        { "#VID_ZZZZ&PID_0000#VID_7A31&PID_0105",                  0, 0, 0 },             // only the first marker counts
        { "VID_7A31&PID_0105",                                     0, 0, 0 },
        { "",                                                      0, 0, 0 },
        { "#VID_",                                                 0, 0, 0 },
        { "#VID_7A",                                               0, 0, 0 },
        { "#VID_7A31",                                             0, 0, 0 },
        { "#VID_7A31&PID_",                                        0, 0, 0 },
        { "#VID_7A31&PID_010",                                     0, 0, 0 },
        { "#VID_7A31&PID_0105" + longPrefix,                       1, 0x7A31, 0x0105 },   // longer than the buffer
        { nearTheEnd,                                              1, 0x7A31, 0x0105 },
        { cutByTheBuffer,                                          0, 0, 0 },             // the last digit falls off
        { longPrefix + "#VID_7A31&PID_0105",                       0, 0, 0 },             // beyond what is read
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.path.substr (0, 60) + " (" + std::to_string (c.path.size()) + " characters)");

        // Sentinel values show that a failed parse leaves both outputs untouched, while a result
        // of 1 must set both.
        juce::uint16 vendorId = 0xAAAA, productId = 0xBBBB;
        EXPECT_EQ (parseVendorAndProductId (c.path.c_str(), vendorId, productId), c.result);
        EXPECT_EQ (vendorId, c.result == 1 ? c.vendorId : 0xAAAA);
        EXPECT_EQ (productId, c.result == 1 ? c.productId : 0xBBBB);
    }

    juce::uint16 vendorId = 0, productId = 0;
    // A null path returns 0 and reads nothing.
    EXPECT_EQ (parseVendorAndProductId (nullptr, vendorId, productId), 0);
}
