#include "app/WindowSettings.h"

#include "platform/Platform.h"

namespace WindowSettings
{

namespace
{
    const char* const firstOpenKey = "firstopen";
    const char* const languageKey = "lan";
    const char* const onOpenKey = "onopen";

    /** The key's value when it is a stored boolean; missing reads as false, and
        anything that is not "0" or "1" gives the fallback. */
    bool readBoolean (const juce::PropertiesFile& store, const char* key, bool fallback)
    {
        if (! store.containsKey (key))
            return false;

        const auto text = store.getValue (key);

        if (text == "1")
            return true;

        if (text == "0")
            return false;

        juce::Logger::writeToLog (juce::String ("settings: \"") + key + "\" is not a boolean, using the default");
        return fallback;
    }

    juce::StringPairArray cleanContent (const Values& values)
    {
        juce::StringPairArray content;
        content.set (languageKey, values.languageEnglish ? "1" : "0");
        content.set (onOpenKey, values.onOpen ? "1" : "0");
        content.set (firstOpenKey, "1");
        return content;
    }
}

juce::PropertiesFile::Options createOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";

    // The folder that holds "ZRV51" in the roaming application-data folder: the roaming
    // folder itself, so the file sits directly in it.
    options.folderName = platform::roamingAppDataFolder().getChildFile ("ZRV51").getParentDirectory().getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    return options;
}

Values read (const juce::PropertiesFile& store)
{
    Values values;
    values.firstOpen = readBoolean (store, firstOpenKey, false);

    if (values.firstOpen)
    {
        values.languageEnglish = readBoolean (store, languageKey, Values().languageEnglish);
        values.onOpen = readBoolean (store, onOpenKey, Values().onOpen);
    }

    return values;
}

void write (juce::PropertiesFile& store, const Values& values)
{
    const auto content = cleanContent (values);
    const auto& stored = store.getAllProperties();

    bool onlyOurKeys = stored.size() <= content.size();

    for (const auto& key : stored.getAllKeys())
        onlyOurKeys = onlyOurKeys && content.containsKey (key);

    if (! onlyOurKeys || ! store.isValidFile())
        store.clear();

    // setValue marks the store for saving only when a value changes, so a file that
    // already holds these values is left as it is.
    for (const auto& key : content.getAllKeys())
        store.setValue (key, content[key]);
}

} // namespace WindowSettings
