#pragma once

#include "Platform.h"

namespace platform::detail
{
    /** The reading half of readSmallRegularFile, the same on every system: reads with
        readSome (given where and how many bytes at most; gives the count read, 0 at the
        end, negative on an error) into a block of maxBytes + 1 bytes, so one byte more
        than allowed is enough to refuse a file that grew after its size was asked. */
    template <typename ReadSome>
    SmallFile readAtMost (size_t maxBytes, ReadSome&& readSome, juce::MemoryBlock& content)
    {
        juce::MemoryBlock bytes (maxBytes + 1);
        size_t total = 0;

        while (total < bytes.getSize())
        {
            const long long got = readSome (static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);

            if (got < 0)
                return SmallFile::unreadable;

            if (got == 0)
                break;

            total += (size_t) got;
        }

        if (total > maxBytes)
            return SmallFile::tooLarge;

        bytes.setSize (total);
        content = std::move (bytes);
        return SmallFile::read;
    }
}
