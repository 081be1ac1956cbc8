#pragma once

#include <cstdint>

/**
    The hash that keys the stored-resource table: start at 0 and, for every byte of the
    name, multiply by 31 and add the byte read as a signed 8-bit value, in unsigned 32-bit
    arithmetic that wraps. "abc" gives 96354 (0x17862).

    Plain C++ with no framework types, because the build-time table generator computes the
    same values to write the lookup's switch.
*/
namespace ResourceStore
{
    constexpr std::uint32_t hashResourceName (const char* name) noexcept
    {
        std::uint32_t hash = 0;

        if (name != nullptr)
            for (; *name != 0; ++name)
                hash = hash * 31u + (std::uint32_t) (std::int32_t) (signed char) *name;

        return hash;
    }
}
