#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    The few operating-system services the program needs that the framework does not
    already give in the same form: the fixed pauses, the roaming application-data
    folder, a bounded read of a small file and the folder of the running executable.

    Each function has one implementation per system, in Platform_linux.cpp and
    Platform_win32.cpp; the build picks the file. Nothing outside this folder tests
    an operating-system macro.
*/
namespace platform
{
    /** Blocks the calling thread for the given number of milliseconds. The device link
        and the panels use it for the fixed pauses of the device protocol. */
    void sleepMilliseconds (int milliseconds);

    /** The user's roaming application-data folder: where the settings file, the
        downloaded firmware image and the updater's progress file live. */
    juce::File roamingAppDataFolder();

    /** What readSmallRegularFile found. */
    enum class SmallFile
    {
        read,         ///< a regular file of at most the given size; its bytes were read
        missing,      ///< nothing of that name
        notRegular,   ///< a folder, a FIFO, a device or a socket: not opened for reading
        tooLarge,     ///< a regular file larger than the given size: not read
        unreadable    ///< there, but it could not be opened or read
    };

    /** Reads a whole file, but only a regular one of at most maxBytes bytes, into content.
        Opening never waits (a FIFO does not block the caller until a writer comes), and no
        more than maxBytes + 1 bytes are ever read, so a file that grows meanwhile is
        still refused as too large. content is left empty unless the result is read. */
    SmallFile readSmallRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& content);

    /** The folder that holds the running executable. */
    juce::File executableFolder();

    /** Arranges for onRequest to run on the message thread when the system asks the
        process to end (SIGTERM or SIGINT here, as a desktop logout or Ctrl+C sends them;
        console close and logoff events on Windows), so that the program can shut down
        as if its window had been closed. A second request while the first is being
        handled ends the process at once, the system's way. Call once, on the message
        thread, once the message manager exists. */
    void callOnTerminationRequest (std::function<void()> onRequest);
}
