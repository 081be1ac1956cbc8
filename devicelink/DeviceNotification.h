#pragma once

#include "platform/HidInterfaceWatcher.h"

#include <functional>
#include <memory>

//==============================================================================
/** Called for each HID interface that arrives or leaves: its vendor and product id, its
    path (zero-terminated, valid only during the call), true for a removal and false for
    an arrival, and the user value given at registration.

    On Windows it runs inside the message loop of the thread that registered, and the
    path is the device-interface name. On Linux it runs on the notification's own thread,
    and the path is the hidraw device node. */
typedef void (ZRV51_SYSTEM_CALL* HidDeviceNotificationCallback) (unsigned short vendorId,
                                                                 unsigned short productId,
                                                                 const char* path,
                                                                 bool removed,
                                                                 void* userData);

/** Exported for other code (the program itself does not use it): sets up, changes or
    removes the process-wide notification of HID interface arrivals and removals.

    - With a callback, when no notification is set up: starts one (on Windows a hidden
      window registered for HID interface messages; the calling thread must run a
      message loop) and stores the callback and the user value. When the system refuses,
      nothing is stored and nothing is reported.
    - With a callback while one is set up: only replaces the callback and the user value.
    - With a null callback: ends the notification (on Windows, call it on the thread that
      set it up). Once it returns, the callback is called no more, unless it was called
      from inside the callback. The callback stays stored; the next registration with a
      callback sets the notification up again.
*/
ZRV51_EXPORTED_FUNCTION void ZRV51_SYSTEM_CALL hid_register_device_notification (HidDeviceNotificationCallback callback,
                                                                                 void* userData);

/** Reads the vendor and product id out of a Windows device-interface name such as
    "\\?\hid#vid_7a31&pid_0105&mi_03#...", in any case: the four hex digits right after
    the first "#VID_", and the four at positions 14 to 17 counted from its "#" (the five
    characters between are not looked at). Only the first 511 characters of the path
    are read.

    @returns 1 with both outputs set when both parse, else 0 with the outputs unchanged.
*/
int parseVendorAndProductId (const char* path, juce::uint16& vendorId, juce::uint16& productId);

namespace hid
{
    /** Makes the watcher that hid_register_device_notification starts, given the
        listener that turns its changes into callbacks. */
    using HidInterfaceWatcherFactory
        = std::function<std::unique_ptr<platform::HidInterfaceWatcher> (platform::HidInterfaceListener&)>;

    /** Replaces the system's watcher (platform::startWatchingHidInterfaces) from the next
        time a notification is set up; an empty function brings the system's back. Tests
        use it to hand the listener changes as a window or a udev monitor would. */
    void setHidInterfaceWatcherFactory (HidInterfaceWatcherFactory factory);
}
