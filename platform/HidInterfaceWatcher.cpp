#include "HidInterfaceWatcher.h"

#include <algorithm>
#include <cstring>

namespace platform
{

void handleDeviceChangeMessage (std::uintptr_t eventType, const void* record, HidInterfaceListener& listener)
{
    using namespace DeviceChangeMessage;

    if (record == nullptr)
        return;

    const auto* bytes = static_cast<const unsigned char*> (record);

    // The record's header: its size, which counts the name, then its device type.
    std::uint32_t recordSize = 0;
    std::uint32_t deviceType = 0;
    std::memcpy (&recordSize, bytes, sizeof (recordSize));
    std::memcpy (&deviceType, bytes + 4, sizeof (deviceType));

    // Only a device-interface record carries a name.
    if (deviceType != deviceInterfaceType || recordSize <= nameOffset)
        return;

    // The name must end inside the record and fit the buffer; one that does not is
    // left alone rather than read or copied past its end.
    const auto* name = reinterpret_cast<const char*> (bytes + nameOffset);
    const auto limit = std::min<std::size_t> (recordSize - nameOffset, maxNameBytes);
    const auto* end = static_cast<const char*> (std::memchr (name, 0, limit));

    if (end == nullptr)
        return;

    const auto length = (std::size_t) (end - name);

    char copied[maxNameBytes] {};
    std::memcpy (copied, name, length);

    if (eventType != deviceArrival && eventType != deviceRemoveComplete)
        return;

    HidInterfaceChange change;
    change.path = copied;
    change.removed = eventType != deviceArrival;
    listener.hidInterfaceChanged (change);
}

} // namespace platform
