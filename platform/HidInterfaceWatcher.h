#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

//==============================================================================
/** Marks a function that the program exports by name for other code, with the
    system's standard calling convention (__stdcall on Windows, the default elsewhere). */
#if JUCE_WINDOWS
 #define ZRV51_EXPORTED_FUNCTION extern "C" __declspec (dllexport)
 #define ZRV51_SYSTEM_CALL __stdcall
#else
 #define ZRV51_EXPORTED_FUNCTION extern "C" __attribute__ ((visibility ("default")))
 #define ZRV51_SYSTEM_CALL
#endif

namespace platform
{
    //==============================================================================
    /** One HID interface that arrived or left, as the system reported it. */
    struct HidInterfaceChange
    {
        /** Windows: the device-interface name, which carries the ids ("\\?\HID#VID_7A31&PID_0105...").
            Linux: the hidraw device node ("/dev/hidraw3"). Zero-terminated, valid only during
            the call. */
        const char* path = nullptr;

        /** True when the interface left, false when it arrived. */
        bool removed = false;

        /** Whether the system gave the vendor and product id (udev does, from the device's
            properties). When false, the ids are to be read from the path. */
        bool hasIds = false;
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
    };

    /** Receives the changes that a HidInterfaceWatcher sees.
        @see startWatchingHidInterfaces */
    class HidInterfaceListener
    {
    public:
        virtual ~HidInterfaceListener() = default;

        /** Called on the watcher's thread (see startWatchingHidInterfaces). */
        virtual void hidInterfaceChanged (const HidInterfaceChange& change) = 0;
    };

    /** A running watch for HID interface arrivals and removals; destroying it ends the watch,
        after which its listener is called no more. */
    class HidInterfaceWatcher
    {
    public:
        virtual ~HidInterfaceWatcher() = default;
    };

    //==============================================================================
    /** Starts watching the system's HID interfaces: null when the system refuses.

        Windows: a hidden window registered for HID device-interface arrival and removal.
        The listener runs inside the message loop of the calling thread, which must run one,
        and the watcher must be destroyed on that thread.

        Linux: a udev monitor of the hidraw subsystem, read on a thread of its own, on which
        the listener runs. The ids come from the udev properties of the device's HID parent
        (remembered from its arrival for a removal), the path is the device node. The
        watcher may be destroyed on any thread, also from inside the listener.

        The listener must outlive the watcher.
    */
    std::unique_ptr<HidInterfaceWatcher> startWatchingHidInterfaces (HidInterfaceListener& listener);

    //==============================================================================
    /** The event codes and the record of a Windows WM_DEVICECHANGE message that the
        watcher looks at (dbt.h), spelt out so that the decoding can be built and tested
        on every system. */
    namespace DeviceChangeMessage
    {
        constexpr std::uintptr_t deviceArrival = 0x8000;          // DBT_DEVICEARRIVAL
        constexpr std::uintptr_t deviceRemoveComplete = 0x8004;   // DBT_DEVICEREMOVECOMPLETE
        constexpr std::uint32_t deviceInterfaceType = 5;          // DBT_DEVTYP_DEVICEINTERFACE

        /** DEV_BROADCAST_DEVICEINTERFACE_A: size (4 bytes, the whole record with its name),
            device type (4), reserved (4), class GUID (16), then the zero-terminated name. */
        constexpr std::size_t nameOffset = 28;

        /** The longest name handled, with its terminating zero. */
        constexpr std::size_t maxNameBytes = 256;
    }

    /** Decodes the parameters of one WM_DEVICECHANGE message (the event code and the
        broadcast record, which may be null) and tells the listener about the arrival or
        removal of a device interface. Other events, other record types and names that
        do not end within the record and within DeviceChangeMessage::maxNameBytes are
        ignored. The Windows watcher's window procedure calls it. */
    void handleDeviceChangeMessage (std::uintptr_t eventType, const void* record, HidInterfaceListener& listener);
}
