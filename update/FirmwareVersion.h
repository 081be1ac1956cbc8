#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace firmware
{

//==============================================================================
/**
    A firmware version as the program holds it: three decimal texts, major, minor and
    patch. The device reports its version this way and the image's version is read into
    the same form; an empty part means "not known yet".

    Comparisons never look at the texts themselves: each part counts as the number
    formed by its leading digits (see leadingNumber()), so "7", "07" and "7b" are equal
    and "" or "x" count 0.

    @see compareVersions, readImageVersion
*/
struct Version
{
    juce::String major, minor, patch;

    /** "1.0.9": the form the update panel shows. */
    juce::String toString() const;

    /** True when all three parts are "0": what an image that cannot be read yields. */
    bool isZero() const;

    bool operator== (const Version& other) const noexcept;
    bool operator!= (const Version& other) const noexcept;
};

/** The number formed by the text's leading decimal digits, 0 when it starts with
    anything else. Leading white space and a sign are not skipped: "-3" and " 3"
    count 0, as a version part is never negative. Large values saturate at INT_MAX. */
int leadingNumber (const juce::String& text);

//==============================================================================
/** The outcome of comparing two versions: whether the first is newer, and the version
    the update panel then shows (the first when it is newer, else the second). */
struct VersionComparison
{
    bool newer = false;
    Version shown;
};

/** Compares a with b part by part, the first difference deciding; a is newer only when
    it is greater in that part. Equal versions are not newer, and then b is shown. */
VersionComparison compareVersions (Version a, Version b);

//==============================================================================
/** The comparison the main window's tick makes for a linked device, by the model code
    the device reported: model 0 compares "0.0.0" with the device (never newer, so the
    device's version is shown), model 1 compares the image with the device, and any
    other model makes no comparison (an empty optional: the panel keeps what it had). */
std::optional<VersionComparison> compareForModel (int modelCode,
                                                  const Version& imageVersion,
                                                  const Version& deviceVersion);

/** The automatic update offer for a linked device at x.y.z: never while the download
    is pending or the control panel's pending-offer flag is clear; a device at 0.0.0 is
    offered the update unless its model code is 0 (a device that has reported neither
    its version nor its model: nothing is known about it yet); any other version when
    x <= 1, y <= 0 and z <= 6. The caller clears the pending flag when this is true. */
bool shouldOfferUpdate (bool downloadPending, int x, int y, int z, int modelCode,
                        bool pendingUpdateOffer);

} // namespace firmware
