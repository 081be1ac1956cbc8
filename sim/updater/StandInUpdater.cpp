/*
    The stand-in for the ZRV51's firmware updater, packed into the program as
    "pack/RV51.exe". It flashes nothing: it takes the firmware image's path as its one
    argument and writes the progress file that the update panel follows, the way the real
    updater does: a percentage line at a time, then "success 1" (or "success -1").

    The progress file is "RV51/RV51_bin.txt" in the roaming application-data folder, the
    one the program itself uses (platform::roamingAppDataFolder: ~/.config under the home
    folder on Linux). Environment settings, so that every path of the update panel can be
    tested:

      ZRV51_UPDATER_MODE         success (default): 0 % to 100 %, then "success 1"
                                 fail: up to ZRV51_UPDATER_FAIL_AT %, then "success -1"
                                 stall: up to 100 %, then no result; keeps running
                                 crash: up to ZRV51_UPDATER_FAIL_AT %, then exits (code 3)
                                 without a result
      ZRV51_UPDATER_DURATION_MS  time from 0 % to 100 % (default 6000); the result line
                                 follows a tenth of it later
      ZRV51_UPDATER_FAIL_AT      the last percentage before a failure or crash (default 40)
      ZRV51_UPDATER_ARGS_FILE    when set, the arguments received are written there, one a line

    An image path that is not a readable file fails at once ("success -1"), as a real
    flash would. Without an argument the program prints its usage and exits with code 2.
*/

#include "platform/Platform.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    enum class Mode
    {
        success,
        fail,
        stall,
        crash
    };

    juce::String setting (const char* name, const juce::String& fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {}).trim();
        return value.isEmpty() ? fallback : value;
    }

    int numericSetting (const char* name, int fallback, int lowest, int highest)
    {
        const auto text = setting (name, {});
        return text.containsOnly ("0123456789") && text.isNotEmpty() ? juce::jlimit (lowest, highest, text.getIntValue())
                                                                     : fallback;
    }

    /** Appends lines to the progress file, flushing each, as the panel reads it whole at
        every poll while this process is still writing. */
    class ProgressFile
    {
    public:
        explicit ProgressFile (const juce::File& fileToWrite) : file (fileToWrite)
        {
            file.getParentDirectory().createDirectory();
            file.replaceWithText ({});
        }

        void writeLine (const juce::String& line)
        {
            if (! file.appendText (line + "\n", false, false, "\n"))
                std::fprintf (stderr, "RV51: cannot write %s\n", file.getFullPathName().toRawUTF8());
        }

    private:
        juce::File file;
    };
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s FIRMWARE_IMAGE\n", argc > 0 ? argv[0] : "RV51.exe");
        return 2;
    }

    const auto argsFile = setting ("ZRV51_UPDATER_ARGS_FILE", {});

    if (argsFile.isNotEmpty())
    {
        juce::StringArray args;

        for (int i = 1; i < argc; ++i)
            args.add (juce::String::fromUTF8 (argv[i]));

        juce::File (argsFile).replaceWithText (args.joinIntoString ("\n") + "\n", false, false, "\n");
    }

    const auto modeName = setting ("ZRV51_UPDATER_MODE", "success").toLowerCase();
    const auto mode = modeName == "fail"  ? Mode::fail
                    : modeName == "stall" ? Mode::stall
                    : modeName == "crash" ? Mode::crash
                                          : Mode::success;
    const auto durationMs = numericSetting ("ZRV51_UPDATER_DURATION_MS", 6000, 0, 600000);
    const auto failAt = numericSetting ("ZRV51_UPDATER_FAIL_AT", 40, 0, 100);

    ProgressFile progress (platform::roamingAppDataFolder().getChildFile ("RV51").getChildFile ("RV51_bin.txt"));

    const juce::File image (juce::String::fromUTF8 (argv[1]));

    if (! image.existsAsFile() || ! juce::FileInputStream (image).openedOk())
    {
        std::fprintf (stderr, "RV51: cannot read the firmware image %s\n", image.getFullPathName().toRawUTF8());
        progress.writeLine ("success -1");
        return 1;
    }

    const auto lastPercent = (mode == Mode::fail || mode == Mode::crash) ? failAt : 100;
    const int step = 5;
    const int stepPause = durationMs * step / 100;

    for (int percent = 0;; percent = juce::jmin (percent + step, lastPercent))
    {
        progress.writeLine (juce::String (percent) + "%");

        if (percent >= lastPercent)
            break;

        platform::sleepMilliseconds (stepPause);
    }

    platform::sleepMilliseconds (durationMs / 10);

    switch (mode)
    {
        case Mode::success:
            progress.writeLine ("success 1");
            return 0;

        case Mode::fail:
            progress.writeLine ("success -1");
            return 1;

        case Mode::crash:
            // Ends the way a crashed updater would: no result line, no clean-up.
            std::_Exit (3);

        case Mode::stall:
            // Hangs at 100 % until the panel gives up and ends it; ten minutes at most,
            // so a forgotten run does not outlive a test session.
            for (int waited = 0; waited < 600; ++waited)
                platform::sleepMilliseconds (1000);

            return 4;
    }

    return 0;
}
