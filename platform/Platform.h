#pragma once

#include <juce_core/juce_core.h>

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
}
