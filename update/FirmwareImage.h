#pragma once

#include "update/FirmwareVersion.h"

namespace firmware
{

//==============================================================================
/**
    Where the one firmware image comes from and where it is kept.

    The image is fetched from a fixed path on the firmware server. The server is a
    setting of the build (ZRV51_FIRMWARE_HOST, always HTTPS); for tests and
    demonstrations the environment variable ZRV51_FIRMWARE_BASE_URL replaces it at run
    time, where plain http is accepted only for a loopback address.

    The stored copy lives directly in the roaming application-data folder under the
    last segment of the path, still percent-encoded, and is deleted when the program
    ends.
*/
namespace image
{
    /** The image's path on the server. */
    extern const char* const serverPath;

    /** The stored file's name: the path's last segment, left percent-encoded. */
    extern const char* const fileName;

    /** The name of the environment variable that replaces the build's server. */
    extern const char* const baseUrlVariable;

    /** Offsets of the version bytes (major, minor, patch) inside the image. */
    constexpr int versionOffset = 88;
    constexpr int minimumSize = versionOffset + 3;

    /** The largest image the download accepts, in bytes (the build setting
        ZRV51_FIRMWARE_MAX_BYTES, 16 MiB by default): far above any microcontroller
        image, far below a disk's worth. */
    extern const juce::int64 maximumDownloadSize;
}

//==============================================================================
/** The outcome of choosing the server address. */
struct ServerChoice
{
    juce::String baseUrl;   ///< scheme, host, optional port and path prefix, no trailing "/"; empty when none is usable
    juce::String note;      ///< a diagnostic line when an address was refused, else empty
};

/** Checks one base address. HTTPS is accepted for any host; plain http only when the
    host is a loopback address ("localhost", 127.x.x.x or [::1]); anything else (other
    schemes, user names, queries, fragments, no host) is refused. Gives the address
    without its trailing slashes, or an empty text when refused. */
juce::String acceptedBaseUrl (const juce::String& candidate);

/** Chooses the server: the override when it is set and acceptable, else the build's
    server (a bare host name counts as https://host). A refused override falls back to
    the build's server and says so in the note. */
ServerChoice chooseServer (const juce::String& buildServer, const juce::String& override);

/** The server this program was built with (ZRV51_FIRMWARE_HOST). */
juce::String builtInServer();

/** The image's address for the chosen server, or an empty URL when there is none.
    Refusals are logged. */
juce::URL imageUrl();

/** The image's address below a base address (as chooseServer gives it). */
juce::URL imageUrlFor (const juce::String& baseUrl);

//==============================================================================
/** The stored image: the roaming application-data folder joined with the file name. */
juce::File storedImageFile();

/** Reads the image version from bytes 88, 89 and 90 of a file, each byte as its
    decimal text. A file that cannot be opened or is shorter than 91 bytes has no
    valid version: all three parts are "0". */
Version readImageVersion (const juce::File& file);

/** Deletes the stored image if it exists. */
void deleteStoredImage();

/** Where a download of the target goes until it is complete: beside it, its name plus
    ".part". */
juce::File partialDownloadFile (const juce::File& target);

/** Deletes what a run that was killed may have left: the stored image and a partial
    download of it. */
void deleteLeftoverImageFiles();

} // namespace firmware
