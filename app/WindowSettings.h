#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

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

    The file is read only when it is a regular file of at most maximumFileSize bytes
    (the program writes under 200) holding plain XML that nests at most maximumNesting
    elements deep, with no document type and no entities but the five predefined ones
    and character references. Anything else (a FIFO, a folder, a huge or deeply nested
    file) is corrupt: it is not opened for reading at all, the program starts with the
    defaults, and the clean file replaces it at exit. A readable file that holds more
    than the three keys once each (keys that differ only in case, keys given twice,
    other keys or values) is rewritten cleanly at exit too.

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

    /** The largest settings file that is read. */
    constexpr size_t maximumFileSize = 64 * 1024;

    /** The deepest nesting of elements in a settings file that is read. */
    constexpr int maximumNesting = 16;

    /** Creates the window's store from the options. A file that may not be read (see
        above) is left unread and untouched: the store starts empty under the file's
        name and replaces the file when it is saved. */
    std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options);

    /** Reads the values; keys that cannot be read keep the defaults of Values. */
    Values read (const juce::PropertiesFile& store);

    /** Writes the values for the next run, "firstopen" always true, in the order "lan",
        "onopen", "firstopen". When the store or its file holds anything else (keys of no
        use or in another case, keys given twice, values that were not booleans, a file
        that was not read), the store is cleared first and marked for saving, so the file
        is rewritten cleanly. */
    void write (juce::PropertiesFile& store, const Values& values);
}
