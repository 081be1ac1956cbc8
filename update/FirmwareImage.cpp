/*
 * Works out which server the firmware image is fetched from and where the fetched copy is kept.
 * acceptedBaseUrl checks one base address, chooseServer applies it to the run-time override and
 * then to the build's server, and imageUrl joins the chosen base with the fixed server path,
 * logging any refusal. storedImageFile and partialDownloadFile name the finished and in-progress
 * copies, readImageVersion reads the version bytes from a copy, and the delete functions remove
 * both files. The build stops unless both build settings are defined.
 */
#include "update/FirmwareImage.h"

#include "platform/Platform.h"

#ifndef ZRV51_FIRMWARE_HOST
 #error "ZRV51_FIRMWARE_HOST must name the firmware server (a build setting)"
#endif

#ifndef ZRV51_FIRMWARE_MAX_BYTES
 #error "ZRV51_FIRMWARE_MAX_BYTES must give the largest image the download accepts (a build setting)"
#endif

namespace firmware
{

namespace image
{
    const char* const serverPath = "/upgrade/RV51/%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin";
    const char* const fileName = "%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin";
    const char* const baseUrlVariable = "ZRV51_FIRMWARE_BASE_URL";
    const juce::int64 maximumDownloadSize = (juce::int64) (ZRV51_FIRMWARE_MAX_BYTES);

    // The limit must admit a file long enough to hold the version bytes, because downloadImage
    // rejects any shorter body; with a smaller limit no download could ever succeed.
    static_assert ((ZRV51_FIRMWARE_MAX_BYTES) >= minimumSize, "ZRV51_FIRMWARE_MAX_BYTES is too small for any image");
}

//==============================================================================
namespace
{
    bool isDecimalByte (const juce::String& text)
    {
        // The length is checked before getIntValue so a long run of digits cannot overflow; "007"
        // is accepted, "256" and "1234" are refused.
        return text.isNotEmpty() && text.length() <= 3 && text.containsOnly ("0123456789")
                 && text.getIntValue() <= 255;
    }

    bool isLoopbackHost (const juce::String& host)
    {
        if (host.equalsIgnoreCase ("localhost") || host == "[::1]")
            return true;

        const auto parts = juce::StringArray::fromTokens (host, ".", {});

        // Only 127.a.b.c with four parts counts, so "127.1" and "127.0.0.1.example.com" are
        // refused.
        if (parts.size() != 4 || parts[0] != "127")
            return false;

        for (const auto& part : parts)
            if (! isDecimalByte (part))
                return false;

        return true;
    }

    bool isPlausibleHost (const juce::String& host)
    {
        // A bracketed literal may hold only hex digits, colons and dots; isLoopbackHost still
        // matches just the exact text "[::1]".
        if (host.startsWithChar ('['))
            return host.endsWithChar (']') && host.length() > 2
                     && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.");

        // Percent escapes, underscores, slashes and non-ASCII letters are refused.
        return host.isNotEmpty()
                 && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.");
    }

    bool isPlausiblePort (const juce::String& port)
    {
        // The length check comes before getIntValue; "0" and "65536" are refused.
        return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789")
                 && port.getIntValue() >= 1 && port.getIntValue() <= 65535;
    }
}

juce::String acceptedBaseUrl (const juce::String& candidate)
{
    const auto text = candidate.trim();

    // Refusing '@' rules out user names, '?' and '#' rule out queries and fragments, and white
    // space or a backslash anywhere refuses the whole text.
    if (text.isEmpty() || text.containsAnyOf ("?#@\\ \t\r\n") || ! text.contains ("://"))
        return {};

    const auto scheme = text.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    const auto rest = text.fromFirstOccurrenceOf ("://", false, false);
    const auto authority = rest.upToFirstOccurrenceOf ("/", false, false);
    // The path keeps its leading '/' and is empty when no '/' follows the authority.
    auto path = rest.fromFirstOccurrenceOf ("/", true, false);

    juce::String host = authority, port;

    // The port is whatever follows the last colon outside an IPv6 literal's brackets.
    const auto lastColon = authority.lastIndexOfChar (':');

    // lastIndexOfChar gives -1 when the character is absent: "h:8443" splits at 1 > -1, while
    // "[::1]" has its last colon before ']' and keeps no port.
    if (lastColon > authority.lastIndexOfChar (']'))
    {
        host = authority.substring (0, lastColon);
        port = authority.substring (lastColon + 1);

        if (! isPlausiblePort (port))
            return {};
    }

    if (! isPlausibleHost (host))
        return {};

    if (scheme == "http")
    {
        // Plain http carries no proof of who answers: only this machine may serve it.
        if (! isLoopbackHost (host))
            return {};
    }
    else if (scheme != "https")
    {
        return {};
    }

    while (path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);

    return scheme + "://" + authority + path;
}

ServerChoice chooseServer (const juce::String& buildServer, const juce::String& override)
{
    ServerChoice choice;

    // An empty override counts as unset and leaves the note empty.
    if (override.isNotEmpty())
    {
        choice.baseUrl = acceptedBaseUrl (override);

        if (choice.baseUrl.isNotEmpty())
            return choice;

        choice.note = juce::String (image::baseUrlVariable) + " refused (only https, or http to a loopback address): "
                        + override.trim();
    }

    const auto server = buildServer.trim();
    // A bare host is prefixed with https, so a build setting without a scheme can never turn into
    // plain http.
    choice.baseUrl = server.contains ("://") ? acceptedBaseUrl (server)
                                             : acceptedBaseUrl ("https://" + server);

    // The build's server must be HTTPS: a plain-http build setting is refused as well,
    // unless it points at this machine.
    if (choice.baseUrl.isEmpty())
        choice.note << (choice.note.isEmpty() ? "" : "; ") << "firmware server refused: " << server;

    return choice;
}

juce::String builtInServer()
{
    return ZRV51_FIRMWARE_HOST;
}

juce::URL imageUrlFor (const juce::String& baseUrl)
{
    // An empty URL is what downloadImage treats as nothing to fetch.
    if (baseUrl.isEmpty())
        return {};

    return juce::URL (baseUrl + image::serverPath);
}

juce::URL imageUrl()
{
    // The environment variable is read on every call, so a refusal is logged each time.
    const auto choice = chooseServer (builtInServer(),
                                      juce::SystemStats::getEnvironmentVariable (image::baseUrlVariable, {}));

    if (choice.note.isNotEmpty())
        juce::Logger::writeToLog (choice.note);

    return imageUrlFor (choice.baseUrl);
}

//==============================================================================
juce::File storedImageFile()
{
    return platform::roamingAppDataFolder().getChildFile (image::fileName);
}

Version readImageVersion (const juce::File& file)
{
    juce::FileInputStream in (file);

    // A file shorter than minimumSize gives zeros rather than a partial version; a failed seek
    // does too.
    if (! in.openedOk() || in.getTotalLength() < image::minimumSize || ! in.setPosition (image::versionOffset))
        return { "0", "0", "0" };

    juce::uint8 bytes[3] {};

    if (in.read (bytes, 3) != 3)
        return { "0", "0", "0" };

    // Each byte 0 to 255 becomes its decimal text: bytes 2, 3, 4 give "2", "3", "4".
    return { juce::String ((int) bytes[0]), juce::String ((int) bytes[1]), juce::String ((int) bytes[2]) };
}

void deleteStoredImage()
{
    const auto folder = platform::roamingAppDataFolder();

    // The folder must be set and exist before a child of it is touched.
    if (folder == juce::File() || ! folder.isDirectory())
        return;

    const auto file = folder.getChildFile (image::fileName);

    if (file.existsAsFile())
        file.deleteFile();
}

juce::File partialDownloadFile (const juce::File& target)
{
    // The sibling lives in the target's folder, so the final moveFileTo stays inside one
    // directory.
    return target.getSiblingFile (target.getFileName() + ".part");
}

void deleteLeftoverImageFiles()
{
    deleteStoredImage();

    const auto partial = partialDownloadFile (storedImageFile());

    if (partial.existsAsFile())
        partial.deleteFile();
}

} // namespace firmware
