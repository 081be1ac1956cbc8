#pragma once

#include <juce_events/juce_events.h>

struct hid_device_info;

namespace hid
{
    //==============================================================================
    /** A copy of one entry of the HID library's device list. */
    struct DeviceInfo
    {
        juce::String path;              // each byte of the library's narrow path is one character
        juce::uint16 vendorId = 0;
        juce::uint16 productId = 0;
        juce::String serialNumber;
        juce::uint16 releaseNumber = 0;
        juce::String manufacturer;
        juce::String product;
        juce::uint16 usagePage = 0;
        juce::uint16 usage = 0;
        int interfaceNumber = 0;

        /** Copies an entry; missing texts become empty ones. */
        static DeviceInfo fromEntry (const hid_device_info& entry);
    };

    //==============================================================================
    /** Owns one list of every HID interface of the machine (the library's enumeration
        with vendor and product id 0) and walks it:
        @code
        for (hid::DeviceEnumeration list; list.hasNext();)
            use (list.next());
        @endcode
        The list, with all its texts, is freed when the enumeration is destroyed.
    */
    class DeviceEnumeration
    {
    public:
        /** Enumerates; the cursor starts at the first entry. */
        DeviceEnumeration();
        ~DeviceEnumeration();

        /** True while the cursor is not past the last entry. */
        bool hasNext() const noexcept;

        /** The cursor's entry, after which the cursor moves on. Past the end, an empty
            DeviceInfo. */
        DeviceInfo next();

    private:
        hid_device_info* head = nullptr;
        hid_device_info* cursor = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceEnumeration)
    };

    //==============================================================================
    /** Keeps a list of all HID interfaces of the machine and broadcasts a change message
        when their number changes. Start it with a period of your choosing and listen:
        @code
        scanner.addChangeListener (this);
        scanner.startTimer (1000);
        ...
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { show (scanner.devices); }
        @endcode
        Each timer tick rescans. Only a change of the count is reported (and only then is
        `devices` replaced): an interface replaced by another between two ticks goes
        unnoticed. The change message reaches listeners asynchronously on the message
        thread.
    */
    class DeviceScanner  : public juce::ChangeBroadcaster,
                           public juce::Timer
    {
    public:
        DeviceScanner() = default;

        /** Stops the timer before the list and the broadcaster go. */
        ~DeviceScanner() override;

        /** One element per interface of the library's device list, in list order. */
        static juce::Array<DeviceInfo> enumerateDevices();

        /** Rescans; on the message thread. */
        void timerCallback() override;

        /** The result of the last scan that changed the count. */
        juce::Array<DeviceInfo> devices;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceScanner)
    };
}
