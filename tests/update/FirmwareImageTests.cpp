/*
 * Tests the firmware image rules that need no network: which base addresses are accepted, how a
 * build's server and an override are chosen, how the image address and file name are formed, where
 * the image is stored, and how its version is read from its bytes. Accepted addresses come back
 * trimmed, with the scheme lowercased and any trailing slash removed; https is allowed for any
 * host, plain http only for loopback hosts. Addresses with user names, queries, fragments, bad
 * ports, another scheme or none give an empty string.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "update/FirmwareImage.h"

using firmware::Version;

TEST (FirmwareImage, BaseAddressesArePlainHttpOnlyOnLoopback)
{
    // A refused candidate is paired with an empty string, the value acceptedBaseUrl returns for
    // it.
    const struct { const char* candidate; const char* accepted; } cases[] {
        { "https://firmware.example.com", "https://firmware.example.com" },
        { "https://firmware.example.com:8443/mirror/", "https://firmware.example.com:8443/mirror" },
        { "HTTPS://Firmware.Example.com", "https://Firmware.Example.com" },
        { "http://127.0.0.1:8000", "http://127.0.0.1:8000" },
        { "http://127.9.8.7/", "http://127.9.8.7" },
        { "http://localhost:9000/base", "http://localhost:9000/base" },
        { "http://[::1]:8080", "http://[::1]:8080" },
        { " http://127.0.0.1:8000 ", "http://127.0.0.1:8000" },
        // refused
        { "http://firmware.example.com", "" },          // plain http to another machine
        { "http://10.0.0.1:8000", "" },
        { "http://127.0.0.1.evil.example", "" },        // looks like loopback, is not
        { "http://127.0.0.256", "" },
        { "http://[::2]", "" },
        { "http://user@127.0.0.1", "" },                // user names
        { "https://127.0.0.1@evil.example", "" },
        { "https://host/path?x=1", "" },                // queries and fragments
        { "https://host/#frag", "" },
        { "ftp://127.0.0.1", "" },                      // other schemes
        { "file:///etc", "" },
        { "127.0.0.1:8000", "" },                       // no scheme
        { "http://127.0.0.1:0", "" },                   // bad ports
        { "http://127.0.0.1:99999", "" },
        { "http://127.0.0.1:80a", "" },
        { "https://", "" },
        { "https://bad host", "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (firmware::acceptedBaseUrl (c.candidate), juce::String (c.accepted)) << c.candidate;
}

TEST (FirmwareImage, TheOverrideReplacesTheBuiltInServerOnlyWhenAcceptable)
{
    // An acceptable override replaces the built-in server with no note.
    auto choice = firmware::chooseServer ("https://fw.example.com", "http://127.0.0.1:8000");
    EXPECT_EQ (choice.baseUrl, "http://127.0.0.1:8000");
    EXPECT_TRUE (choice.note.isEmpty());

    // A refused override keeps the built-in server, and the note names the environment variable
    // that held it.
    choice = firmware::chooseServer ("https://fw.example.com", "http://fw.attacker.example");
    EXPECT_EQ (choice.baseUrl, "https://fw.example.com");
    EXPECT_TRUE (choice.note.contains ("ZRV51_FIRMWARE_BASE_URL")) << choice.note;

    // A host without a scheme is taken as https.
    choice = firmware::chooseServer ("fw.example.com", {});       // a bare host means https
    EXPECT_EQ (choice.baseUrl, "https://fw.example.com");

    // A plain http built-in server is refused outright: no address, and a note says why.
    choice = firmware::chooseServer ("http://fw.example.com", {}); // the build may not use plain http
    EXPECT_TRUE (choice.baseUrl.isEmpty());
    EXPECT_TRUE (choice.note.isNotEmpty());

    // Checks the server this build was configured with.
    EXPECT_TRUE (firmware::acceptedBaseUrl (firmware::builtInServer()).startsWith ("https://"))
        << "the build's firmware server must be an https address: " << firmware::builtInServer();

    EXPECT_EQ (firmware::imageUrlFor ("http://127.0.0.1:8000").toString (false),
               "http://127.0.0.1:8000/upgrade/RV51/%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin");
    // An empty base address gives an empty image address, which downloadImage answers with no
    // result.
    EXPECT_TRUE (firmware::imageUrlFor ({}).isEmpty());
}

TEST (FirmwareImage, StoredUnderTheEncodedNameInTheRoamingFolder)
{
    const auto file = firmware::storedImageFile();
    // The image is stored in the platform's roaming folder under the same encoded name used in the
    // download address.
    EXPECT_EQ (file.getParentDirectory(), platform::roamingAppDataFolder());
    EXPECT_EQ (file.getFileName(), "%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin");
}

TEST (FirmwareImage, VersionComesFromBytes88To90OfAWholeImage)
{
    juce::TemporaryFile temp;
    const auto file = temp.getFile();

    // Fills the file with 0xee, then writes the given bytes from offset 88 onward, dropping any
    // that fall at or past the end.
    const auto writeImage = [&] (int size, std::initializer_list<int> versionBytes)
    {
        juce::MemoryBlock block ((size_t) size, true);
        if (size > 0)
            block.fillWith (0xee);   // an empty block has no data to fill
        int offset = 88;

        for (auto b : versionBytes)
            if (offset < size)
                block[(size_t) offset++] = (char) b;

        file.replaceWithData (block.getData(), block.getSize());
    };

    // The version is bytes 88, 89 and 90, so a file needs at least 91 bytes; 0xff and 0x80 reading
    // as 255 and 128 show the bytes are taken as unsigned.
    const struct { int size; std::initializer_list<int> bytes; Version expected; } cases[] {
        { 1024, { 0x01, 0x00, 0x09 }, { "1", "0", "9" } },
        { 91, { 0xff, 0x80, 0x00 }, { "255", "128", "0" } },     // exactly long enough; bytes unsigned
        { 90, { 0x01, 0x00 }, { "0", "0", "0" } },               // one byte short: no version at all
        { 89, { 0x01 }, { "0", "0", "0" } },
        { 0, {}, { "0", "0", "0" } },
    };

    for (const auto& c : cases)
    {
        writeImage (c.size, c.bytes);
        EXPECT_EQ (firmware::readImageVersion (file), c.expected) << c.size << " bytes";
    }

    // A missing file and a folder both give version 0.0.0, as a short file does.
    file.deleteFile();
    EXPECT_EQ (firmware::readImageVersion (file), (Version { "0", "0", "0" })) << "missing file";
    EXPECT_EQ (firmware::readImageVersion (file.getParentDirectory()), (Version { "0", "0", "0" })) << "a folder";
}
