/*
 * Copies the HID library's device list into DeviceInfo values and rescans it on a timer. A
 * DeviceEnumeration owns one list from hid_enumerate and walks it with a cursor. For each entry,
 * next calls DeviceInfo::fromEntry, whose helpers turn the narrow path into text byte by byte and
 * the wide texts into strings, with empty text for null. enumerateDevices collects every entry
 * into an array. timerCallback replaces `devices` and broadcasts only when the count of entries
 * differs from the last kept scan.
 */
#include "DeviceScanner.h"

#include <hidapi.h>

#include <vector>

namespace hid
{

namespace
{
    /** Each byte becomes the character of the same number: paths are not always UTF-8. */
    juce::String textOfBytes (const char* bytes)
    {
        if (bytes == nullptr)
            return {};

        // Each byte is stored as one UTF-32 character of the same value and is never decoded as
        // UTF-8, so byte 0xE9 becomes U+00E9 and no sequence of bytes can fail to convert.
        std::vector<juce::juce_wchar> characters;

        for (auto* b = bytes; *b != 0; ++b)
            characters.push_back ((juce::juce_wchar) (unsigned char) *b);

        // CharPointer_UTF32 reads up to a zero character, so the vector needs this terminator even
        // for an empty path.
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    juce::String textOfWide (const wchar_t* wide)
    {
        return wide != nullptr ? juce::String (wide) : juce::String();
    }
}

//==============================================================================
DeviceInfo DeviceInfo::fromEntry (const hid_device_info& entry)
{
    DeviceInfo info;
    info.path = textOfBytes (entry.path);
    info.vendorId = entry.vendor_id;
    info.productId = entry.product_id;
    info.serialNumber = textOfWide (entry.serial_number);
    info.releaseNumber = entry.release_number;
    info.manufacturer = textOfWide (entry.manufacturer_string);
    info.product = textOfWide (entry.product_string);
    info.usagePage = entry.usage_page;
    info.usage = entry.usage;
    info.interfaceNumber = entry.interface_number;
    return info;
}

//==============================================================================
DeviceEnumeration::DeviceEnumeration()
    : head (hid_enumerate (0, 0)),
      cursor (head)
{
}

DeviceEnumeration::~DeviceEnumeration()
{
    hid_free_enumeration (head);
}

bool DeviceEnumeration::hasNext() const noexcept
{
    return cursor != nullptr;
}

DeviceInfo DeviceEnumeration::next()
{
    if (cursor == nullptr)
        return {};

    // The reference is taken before the cursor moves on; it stays valid because the list is freed
    // only in the destructor.
    const auto& entry = *cursor;
    cursor = cursor->next;
    return DeviceInfo::fromEntry (entry);
}

//==============================================================================
DeviceScanner::~DeviceScanner()
{
    stopTimer();
}

juce::Array<DeviceInfo> DeviceScanner::enumerateDevices()
{
    juce::Array<DeviceInfo> found;

    // The enumeration frees its list however this ends, a failed copy included.
    for (DeviceEnumeration list; list.hasNext();)
        found.add (list.next());

    return found;
}

void DeviceScanner::timerCallback()
{
    auto found = enumerateDevices();

    // Only the count is compared, so a scan with the same number of entries is dropped, even if
    // they differ.
    if (found.size() == devices.size())
        return;

    devices = std::move (found);
    sendChangeMessage();   // delivered asynchronously, and only when someone listens
}

} // namespace hid
