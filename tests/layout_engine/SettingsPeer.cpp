// A second process for the settings tests:
//   SettingsPeer set <file> <key> <value>   sets one property of the shared settings file
//   SettingsPeer hold <lock name> <ms>      holds the named lock, says "locked", waits

#include "layout/engine/ApplicationSettings.h"

#include <cstdio>

int main (int argc, char** argv)
{
    juce::MessageManager::getInstance();
    const juce::StringArray args (argv + 1, argc - 1);
    int result = 2;

    if (args.size() == 4 && args[0] == "set")
    {
        {
            tavrin::ApplicationSettings settings;
            settings.setSettingsFile (juce::File (args[1]));
            settings.getSettings().setProperty (juce::Identifier (args[2]), args[3], nullptr);
        }
        result = 0;
    }
    else if (args.size() == 3 && args[0] == "hold")
    {
        juce::InterProcessLock lock (args[1]);

        if (lock.enter (5000))
        {
            std::fputs ("locked\n", stdout);
            std::fflush (stdout);
            juce::Thread::sleep (args[2].getIntValue());
            lock.exit();
            result = 0;
        }
    }

    juce::MessageManager::deleteInstance();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
