// The arrival notification over the real udev monitor. The test sends udev's own event
// messages on a netlink socket, inside a network namespace of its own, so no other
// program on the machine sees them. Where the system allows no such namespace (or no
// sending), it is skipped.

#include <gtest/gtest.h>

#include "devicelink/DeviceNotification.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
    struct Notification
    {
        unsigned short vendorId = 0;
        unsigned short productId = 0;
        std::string path;
        bool removed = false;

        bool operator== (const Notification& other) const
        {
            return vendorId == other.vendorId && productId == other.productId
                && path == other.path && removed == other.removed;
        }
    };

    std::ostream& operator<< (std::ostream& out, const Notification& n)
    {
        return out << std::hex << n.vendorId << ":" << n.productId << std::dec << " " << n.path
                   << (n.removed ? " removed" : " arrived");
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Notification> received;

    void ZRV51_SYSTEM_CALL record (unsigned short vendorId, unsigned short productId, const char* path, bool removed, void*)
    {
        const std::lock_guard<std::mutex> sl (lock);
        received.push_back ({ vendorId, productId, path, removed });
        arrived.notify_all();
    }

    //==============================================================================
    /** Sends events in the format udev's daemon uses towards its monitors: a "libudev"
        header with the hash of the subsystem (which the monitor's socket filter checks),
        then the properties as zero-terminated KEY=value texts. */
    class UdevEventSender
    {
    public:
        UdevEventSender() : socketHandle (::socket (AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT)) {}
        ~UdevEventSender()   { if (socketHandle >= 0) ::close (socketHandle); }

        bool send (const std::vector<std::string>& properties)
        {
            std::string subsystem, text;

            for (auto& p : properties)
            {
                if (p.rfind ("SUBSYSTEM=", 0) == 0)
                    subsystem = p.substr (10);

                text += p;
                text += '\0';
            }

            struct Header
            {
                char prefix[8];
                std::uint32_t magic, headerSize, propertiesOffset, propertiesLength,
                              subsystemHash, devtypeHash, tagBloomHigh, tagBloomLow;
            } header {};

            std::memcpy (header.prefix, "libudev", 8);
            header.magic = htonl (0xfeedcafe);
            header.headerSize = sizeof (header);
            header.propertiesOffset = sizeof (header);
            header.propertiesLength = (std::uint32_t) text.size();
            header.subsystemHash = htonl (murmurHash2 (subsystem));

            std::vector<char> message (sizeof (header) + text.size());
            std::memcpy (message.data(), &header, sizeof (header));
            std::memcpy (message.data() + sizeof (header), text.data(), text.size());

            sockaddr_nl destination {};
            destination.nl_family = AF_NETLINK;
            destination.nl_groups = 2;   // udev's monitors (1 is the kernel's)

            return ::sendto (socketHandle, message.data(), message.size(), 0,
                             reinterpret_cast<sockaddr*> (&destination), sizeof (destination)) == (ssize_t) message.size();
        }

    private:
        /** udev's string hash: MurmurHash2 with seed 0. */
        static std::uint32_t murmurHash2 (const std::string& text)
        {
            constexpr std::uint32_t m = 0x5bd1e995;
            auto length = (std::uint32_t) text.size();
            auto h = length;
            const auto* data = reinterpret_cast<const unsigned char*> (text.data());

            for (; length >= 4; data += 4, length -= 4)
            {
                std::uint32_t k;
                std::memcpy (&k, data, 4);
                k *= m;
                k ^= k >> 24;
                k *= m;
                h = (h * m) ^ k;
            }

            switch (length)
            {
                case 3: h ^= (std::uint32_t) data[2] << 16; [[fallthrough]];
                case 2: h ^= (std::uint32_t) data[1] << 8;  [[fallthrough]];
                case 1: h ^= data[0]; h *= m; break;
                default: break;
            }

            h ^= h >> 13;
            h *= m;
            return h ^ (h >> 15);
        }

        int socketHandle = -1;
    };

    std::vector<std::string> hidrawEvent (const char* action, int number, std::vector<std::string> more = {})
    {
        const auto name = "hidraw" + std::to_string (number);
        std::vector<std::string> properties { std::string ("ACTION=") + action,
                                              "DEVPATH=/devices/virtual/zrv51test/hidraw/" + name,
                                              "SUBSYSTEM=hidraw", "DEVNAME=/dev/" + name,
                                              "SEQNUM=" + std::to_string (number * 10 + (int) std::strlen (action)),
                                              "MAJOR=240", "MINOR=" + std::to_string (number) };
        properties.insert (properties.end(), more.begin(), more.end());
        return properties;
    }
}

//==============================================================================
TEST (DeviceNotificationUdevTest, HidrawArrivalsAndRemovalsFromUdevReachTheCallback)
{
    std::string skipped;

    // A thread of its own enters the private namespace, so the rest of the process stays
    // where it was; the monitor's socket and thread are made on it.
    std::thread inNamespace ([&]
    {
        if (::unshare (CLONE_NEWNET) != 0)
        {
            skipped = "no private network namespace here";
            return;
        }

        hid_register_device_notification (record, nullptr);
        UdevEventSender udev;

        const std::vector<std::vector<std::string>> events {
            hidrawEvent ("add", 99, { "ID_VENDOR_ID=7a31", "ID_MODEL_ID=0105" }),
            hidrawEvent ("change", 99, { "ID_VENDOR_ID=7a31", "ID_MODEL_ID=0105" }),   // neither arrival nor removal
            hidrawEvent ("add", 98),                                                   // no ids to be found
            { "ACTION=add", "DEVPATH=/devices/virtual/zrv51test/input/input9", "SUBSYSTEM=input",
              "SEQNUM=5", "ID_VENDOR_ID=7a31", "ID_MODEL_ID=0105" },                   // not hidraw
            hidrawEvent ("remove", 99),                                                // its ids remembered from the arrival
            hidrawEvent ("add", 97, { "ID_VENDOR_ID=046d", "ID_MODEL_ID=c52b" }),
        };

        for (auto& e : events)
        {
            if (! udev.send (e))
            {
                skipped = "no sending to udev's monitors here";
                break;
            }
        }

        if (skipped.empty())
        {
            // Events arrive in order: once the last one is in, so is every one before it.
            std::unique_lock<std::mutex> sl (lock);
            arrived.wait_for (sl, std::chrono::seconds (10), []
            {
                return ! received.empty() && received.back().path == "/dev/hidraw97";
            });
        }

        hid_register_device_notification (nullptr, nullptr);
    });

    inNamespace.join();

    if (! skipped.empty())
        GTEST_SKIP() << skipped;

    const std::lock_guard<std::mutex> sl (lock);
    EXPECT_EQ (received, (std::vector<Notification> {
        { 0x7A31, 0x0105, "/dev/hidraw99", false },
        { 0x7A31, 0x0105, "/dev/hidraw99", true },
        { 0x046D, 0xC52B, "/dev/hidraw97", false },
    }));
}
