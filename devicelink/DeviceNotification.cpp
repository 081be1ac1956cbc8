#include "DeviceNotification.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
    /** The process-wide notification: the stored callback with its user value, the
        running watcher, and the listener that the watcher calls. */
    class DeviceNotification final  : public platform::HidInterfaceListener
    {
    public:
        static DeviceNotification& get()
        {
            static DeviceNotification notification;
            return notification;
        }

        void registerCallback (HidDeviceNotificationCallback newCallback, void* newUserData)
        {
            if (newCallback == nullptr)
            {
                remove();
                return;
            }

            hid::HidInterfaceWatcherFactory factory;

            {
                const std::lock_guard<std::mutex> sl (lock);

                if (watcher != nullptr)
                {
                    callback = newCallback;
                    userData = newUserData;
                    return;
                }

                factory = watcherFactory;
            }

            // Started outside the lock: the new watcher may deliver at once, and an old
            // one may still be delivering.
            auto started = factory != nullptr ? factory (*this)
                                              : platform::startWatchingHidInterfaces (*this);

            if (started == nullptr)
                return;

            {
                const std::lock_guard<std::mutex> sl (lock);

                if (watcher == nullptr)
                    std::swap (watcher, started);

                callback = newCallback;
                userData = newUserData;
            }

            // `started` still holds a watcher only when another registration won the race.
        }

        void setWatcherFactory (hid::HidInterfaceWatcherFactory factory)
        {
            const std::lock_guard<std::mutex> sl (lock);
            watcherFactory = std::move (factory);
        }

        void hidInterfaceChanged (const platform::HidInterfaceChange& change) override
        {
            auto vendorId = change.vendorId;
            auto productId = change.productId;

            if (! change.hasIds && parseVendorAndProductId (change.path, vendorId, productId) == 0)
                return;

            HidDeviceNotificationCallback callbackToCall = nullptr;
            void* userDataToPass = nullptr;

            {
                const std::lock_guard<std::mutex> sl (lock);

                if (watcher == nullptr)
                    return;

                callbackToCall = callback;
                userDataToPass = userData;
            }

            // Called without the lock, so that the callback may register again.
            if (callbackToCall != nullptr)
                callbackToCall (vendorId, productId, change.path, change.removed, userDataToPass);
        }

    private:
        DeviceNotification() = default;

        void remove()
        {
            std::unique_ptr<platform::HidInterfaceWatcher> ending;

            {
                const std::lock_guard<std::mutex> sl (lock);
                std::swap (ending, watcher);
            }

            // Ended outside the lock: ending waits for a delivery that is under way.
        }

        std::mutex lock;   // guards everything below
        HidDeviceNotificationCallback callback = nullptr;
        void* userData = nullptr;
        std::unique_ptr<platform::HidInterfaceWatcher> watcher;
        hid::HidInterfaceWatcherFactory watcherFactory;
    };
}

//==============================================================================
void ZRV51_SYSTEM_CALL hid_register_device_notification (HidDeviceNotificationCallback callback, void* userData)
{
    DeviceNotification::get().registerCallback (callback, userData);
}

void hid::setHidInterfaceWatcherFactory (HidInterfaceWatcherFactory factory)
{
    DeviceNotification::get().setWatcherFactory (std::move (factory));
}

//==============================================================================
int parseVendorAndProductId (const char* path, juce::uint16& vendorId, juce::uint16& productId)
{
    if (path == nullptr)
        return 0;

    char name[512] {};
    std::strncpy (name, path, sizeof (name) - 1);

    for (auto& c : name)
        c = (char) std::toupper ((unsigned char) c);

    const auto* marker = std::strstr (name, "#VID_");

    if (marker == nullptr)
        return 0;

    const auto available = std::strlen (marker);

    // Four characters at `offset` from the "#", read as strtol reads hex, must all be used.
    const auto readField = [&] (size_t offset, juce::uint16& value)
    {
        if (offset + 4 > available)
            return false;

        char digits[5] {};
        std::memcpy (digits, marker + offset, 4);

        char* end = nullptr;
        const auto number = std::strtol (digits, &end, 16);

        if (end != digits + 4)
            return false;

        value = (juce::uint16) number;
        return true;
    };

    juce::uint16 vendor = 0, product = 0;

    if (! readField (5, vendor) || ! readField (14, product))
        return 0;

    vendorId = vendor;
    productId = product;
    return 1;
}
