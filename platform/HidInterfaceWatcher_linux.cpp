#include "HidInterfaceWatcher.h"

#include <libudev.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform
{

namespace
{
    struct VendorAndProduct
    {
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
    };

    /** A hex number that fills the whole text and fits 16 bits. */
    bool parseHexWord (const char* text, std::uint16_t& result)
    {
        if (text == nullptr || *text == 0)
            return false;

        char* end = nullptr;
        errno = 0;
        const auto value = std::strtoul (text, &end, 16);

        if (errno != 0 || *end != 0 || value > 0xffff)
            return false;

        result = (std::uint16_t) value;
        return true;
    }

    /** The HID parent's HID_ID is "<bus>:<vendor>:<product>", each in hex, as
        "0003:00007A31:00000105"; hidapi's hidraw backend reads the ids from it too. */
    bool parseHidIdProperty (const char* text, VendorAndProduct& ids)
    {
        if (text == nullptr)
            return false;

        const std::string value (text);
        const auto first = value.find (':');
        const auto second = first == std::string::npos ? first : value.find (':', first + 1);

        if (second == std::string::npos)
            return false;

        return parseHexWord (value.substr (first + 1, second - first - 1).c_str(), ids.vendorId)
            && parseHexWord (value.substr (second + 1).c_str(), ids.productId);
    }

    bool readIdsFromProperties (udev_device* device, VendorAndProduct& ids)
    {
        // While the device is there, its HID parent says which device it belongs to.
        if (auto* parent = udev_device_get_parent_with_subsystem_devtype (device, "hid", nullptr))
            if (parseHidIdProperty (udev_device_get_property_value (parent, "HID_ID"), ids))
                return true;

        // Properties that rules may have copied onto the node itself.
        return parseHexWord (udev_device_get_property_value (device, "ID_VENDOR_ID"), ids.vendorId)
            && parseHexWord (udev_device_get_property_value (device, "ID_MODEL_ID"), ids.productId);
    }

    //==============================================================================
    /** What the monitor thread works on. Shared between the watcher and its thread, so
        that a watcher ended from inside its own listener can let the thread run out. */
    struct MonitorState
    {
        ~MonitorState()
        {
            if (stopEvent >= 0)
                ::close (stopEvent);

            if (monitor != nullptr)
                udev_monitor_unref (monitor);

            if (context != nullptr)
                udev_unref (context);
        }

        /** Remembers the ids of the hidraw nodes present now: a removal event comes after
            the HID parent has gone, so its ids are looked up here. */
        void rememberPresentDevices()
        {
            auto* enumerate = udev_enumerate_new (context);

            if (enumerate == nullptr)
                return;

            udev_enumerate_add_match_subsystem (enumerate, "hidraw");
            udev_enumerate_scan_devices (enumerate);

            udev_list_entry* entry = nullptr;

            udev_list_entry_foreach (entry, udev_enumerate_get_list_entry (enumerate))
            {
                if (auto* device = udev_device_new_from_syspath (context, udev_list_entry_get_name (entry)))
                {
                    VendorAndProduct ids;
                    const auto* node = udev_device_get_devnode (device);

                    if (node != nullptr && readIdsFromProperties (device, ids))
                        knownDevices[node] = ids;

                    udev_device_unref (device);
                }
            }

            udev_enumerate_unref (enumerate);
        }

        void handle (udev_device* device)
        {
            const auto* action = udev_device_get_action (device);
            const auto* node = udev_device_get_devnode (device);

            if (action == nullptr || node == nullptr)
                return;

            const auto arrived = std::strcmp (action, "add") == 0;
            const auto removed = std::strcmp (action, "remove") == 0;

            if (! arrived && ! removed)
                return;

            VendorAndProduct ids;
            auto known = readIdsFromProperties (device, ids);

            if (const auto remembered = knownDevices.find (node); remembered != knownDevices.end())
            {
                if (! known)
                    ids = remembered->second;

                known = true;

                if (removed)
                    knownDevices.erase (remembered);
            }

            if (! known)
                return;

            if (arrived)
                knownDevices[node] = ids;

            const std::string path (node);   // the device goes with its properties below

            HidInterfaceChange change;
            change.path = path.c_str();
            change.removed = removed;
            change.hasIds = true;
            change.vendorId = ids.vendorId;
            change.productId = ids.productId;
            listener->hidInterfaceChanged (change);
        }

        void run()
        {
            pollfd waits[2] { { udev_monitor_get_fd (monitor), POLLIN, 0 }, { stopEvent, POLLIN, 0 } };

            while (! stopRequested)
            {
                if (::poll (waits, 2, -1) < 0)
                {
                    if (errno == EINTR)
                        continue;

                    break;
                }

                if (stopRequested || waits[1].revents != 0)
                    break;

                if ((waits[0].revents & POLLIN) != 0)
                {
                    if (auto* device = udev_monitor_receive_device (monitor))
                    {
                        handle (device);
                        udev_device_unref (device);
                    }
                }
                else if (waits[0].revents != 0)
                {
                    break;   // the monitor's socket failed
                }
            }
        }

        HidInterfaceListener* listener = nullptr;   // not owned
        udev* context = nullptr;
        udev_monitor* monitor = nullptr;
        int stopEvent = -1;
        std::atomic<bool> stopRequested { false };
        std::map<std::string, VendorAndProduct> knownDevices;   // used on the thread only, once it runs
    };

    //==============================================================================
    class UdevHidInterfaceWatcher final  : public HidInterfaceWatcher
    {
    public:
        explicit UdevHidInterfaceWatcher (std::shared_ptr<MonitorState> stateToUse)
            : state (std::move (stateToUse)),
              thread ([s = state] { s->run(); })
        {
        }

        ~UdevHidInterfaceWatcher() override
        {
            state->stopRequested = true;
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write (state->stopEvent, &one, sizeof (one));

            // Ended from inside the listener: the thread is this one, and it stops as soon
            // as the listener returns, without calling it again.
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else
                thread.join();
        }

    private:
        std::shared_ptr<MonitorState> state;
        std::thread thread;

        JUCE_DECLARE_NON_COPYABLE (UdevHidInterfaceWatcher)
    };
}

//==============================================================================
std::unique_ptr<HidInterfaceWatcher> startWatchingHidInterfaces (HidInterfaceListener& listener)
{
    auto state = std::make_shared<MonitorState>();
    state->listener = &listener;
    state->context = udev_new();

    if (state->context == nullptr)
        return {};

    // Events after udev has handled them: the node exists and has its permissions.
    state->monitor = udev_monitor_new_from_netlink (state->context, "udev");
    state->stopEvent = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);

    if (state->monitor == nullptr || state->stopEvent < 0
        || udev_monitor_filter_add_match_subsystem_devtype (state->monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving (state->monitor) < 0)
        return {};

    state->rememberPresentDevices();

    try
    {
        return std::make_unique<UdevHidInterfaceWatcher> (std::move (state));
    }
    catch (const std::system_error&)
    {
        return {};   // no thread to be had
    }
}

} // namespace platform
