#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    The few operating-system services the program needs that the framework does not
    already give in the same form: the fixed pauses, the roaming application-data
    folder and the folder of the running executable.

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

    /** The folder that holds the running executable. */
    juce::File executableFolder();

    /** Arranges for onRequest to run on the message thread when the system asks the
        process to end (SIGTERM or SIGINT here, as a desktop logout or Ctrl+C sends them;
        console close and logoff events on Windows), so that the program can shut down
        as if its window had been closed. A second request while the first is being
        handled ends the process at once, the system's way. Call on the message thread,
        once the message manager exists; a later call replaces the earlier callback. */
    void callOnTerminationRequest (std::function<void()> onRequest);
}
