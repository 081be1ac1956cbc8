#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    The main window's settings file: "ZRV51 Noise Cancellation Tool.settings" in the
    framework's XML properties format, directly in the roaming application-data folder
    (settings files already stored there rely on that place).

    It holds three booleans, stored as "1" or "0":
    - "firstopen": true once the program has exited with this file; only then are the
      other two read;
    - "lan": the language, true = English;
    - "onopen": whether the update panel had opened itself and was not closed since.

    A missing key reads as false. A file that is missing, empty, not a properties file,
    or holds anything but "0" or "1" under a key gives the program's defaults for what
    it cannot read (English, onopen false) and is written again cleanly at exit; it is
    never a reason to fail.

    @see NoiseControlApplication::MainWindow
*/
namespace WindowSettings
{
    /** The values the window keeps in the file. */
    struct Values
    {
        bool firstOpen = false;
        bool languageEnglish = true;
        bool onOpen = false;
    };

    /** The options for the window's properties file: the application's name, the suffix
        ".settings", the roaming application-data folder, XML, saved 3000 ms after a change. */
    juce::PropertiesFile::Options createOptions (const juce::String& applicationName);

    /** Reads the values; keys that cannot be read keep the defaults of Values. */
    Values read (const juce::PropertiesFile& store);

    /** Writes the values for the next run, "firstopen" always true, in the order "lan",
        "onopen", "firstopen". A store holding anything else (keys of no use, values that
        were not booleans) is cleared first, so the file is rewritten cleanly. */
    void write (juce::PropertiesFile& store, const Values& values);
}
