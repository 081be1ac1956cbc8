/*
 * Ranks firmware versions and decides the update offer. leadingNumber turns each text part into an
 * int, compareVersions ranks two versions with it, compareForModel chooses which pair to rank by
 * the device's model code, and shouldOfferUpdate decides the automatic offer from numeric parts.
 */
#include "update/FirmwareVersion.h"

#include <climits>

namespace firmware
{

juce::String Version::toString() const
{
    return major + "." + minor + "." + patch;
}

bool Version::isZero() const
{
    return major == "0" && minor == "0" && patch == "0";
}

bool Version::operator== (const Version& other) const noexcept
{
    return major == other.major && minor == other.minor && patch == other.patch;
}

bool Version::operator!= (const Version& other) const noexcept
{
    return ! operator== (other);
}

int leadingNumber (const juce::String& text)
{
    long long value = 0;

    // Clamping at every step keeps value at most INT_MAX, so value * 10 + 9 always fits in a long
    // long; "99999999999" gives INT_MAX.
    for (auto p = text.getCharPointer(); juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin ((long long) INT_MAX, value * 10 + (*p - '0'));

    return (int) value;
}

VersionComparison compareVersions (Version a, Version b)
{
    const int partsOfA[] { leadingNumber (a.major), leadingNumber (a.minor), leadingNumber (a.patch) };
    const int partsOfB[] { leadingNumber (b.major), leadingNumber (b.minor), leadingNumber (b.patch) };

    bool newer = false;

    for (int i = 0; i < 3; ++i)
    {
        // "1.2.9" against "1.10.0": 2 < 10 decides, so a is not newer and b is shown.
        if (partsOfA[i] != partsOfB[i])
        {
            newer = partsOfA[i] > partsOfB[i];
            break;
        }
    }

    return { newer, newer ? std::move (a) : std::move (b) };
}

std::optional<VersionComparison> compareForModel (int modelCode,
                                                  const Version& imageVersion,
                                                  const Version& deviceVersion)
{
    if (modelCode == 0)
        return compareVersions ({ "0", "0", "0" }, deviceVersion);

    if (modelCode == 1)
        return compareVersions (imageVersion, deviceVersion);

    return {};
}

bool shouldOfferUpdate (bool downloadPending, int x, int y, int z, int modelCode,
                        bool pendingUpdateOffer)
{
    if (downloadPending || ! pendingUpdateOffer)
        return false;

    if (x == 0 && y == 0 && z == 0)
        return modelCode != 0;

    // 1.0.5 is offered; 1.0.7 and 1.1.0 are not.
    return x <= 1 && y <= 0 && z <= 6;
}

} // namespace firmware
