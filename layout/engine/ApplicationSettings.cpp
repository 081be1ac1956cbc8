#include "layout/engine/ApplicationSettings.h"

#include "layout/engine/Vocabulary.h"

#include <juce_cryptography/juce_cryptography.h>

#include <vector>

namespace tavrin
{

ApplicationSettings::ApplicationSettings()
    : settings (IDs::settings)
{
    settings.addListener (this);
}

ApplicationSettings::~ApplicationSettings()
{
    settings.removeListener (this);
}

//==============================================================================
void ApplicationSettings::lockAndRun (const juce::String& lockName, int maxWaitMs,
                                      const std::function<void()>& action)
{
    juce::InterProcessLock lock (lockName);

    if (! lock.enter (maxWaitMs))
        return;

    if (action != nullptr)
        action();

    lock.exit();
}

juce::String ApplicationSettings::getLockName() const
{
    return settingsFile.getFileName() + ".lock";
}

void ApplicationSettings::load()
{
    lockAndRun (getLockName(), loadLockWaitMs, [this] { reloadSteps(); });
}

void ApplicationSettings::save()
{
    if (reloading)
        return;

    lockAndRun (getLockName(), saveLockWaitMs, [this] { writeSteps(); });
}

void ApplicationSettings::setSettingsFile (const juce::File& file)
{
    settingsFile = file;
    lastChecksum = {};

    if (settingsFile == juce::File())
        return;

    if (settingsFile.existsAsFile())
        load();
    else
        save();
}

//==============================================================================
juce::String ApplicationSettings::checksumOfFile() const
{
    return juce::MD5 (settingsFile).toHexString();
}

void ApplicationSettings::reloadSteps()
{
    const auto checksum = checksumOfFile();

    if (checksum == lastChecksum)
        return;

    juce::FileInputStream input (settingsFile);

    if (! input.openedOk())
        return;

    // The text ends at the zero byte that the writer puts after it.
    const auto loaded = juce::ValueTree::fromXml (input.readEntireStreamAsString());

    if (! loaded.isValid())
        return;

    {
        // The listeners of the tree hear of every change as usual; this object, which is
        // one of them, would answer each with a save that writes the file again and leaves
        // its own checksum behind. It writes the whole reloaded tree once below instead.
        const juce::ScopedValueSetter<bool> noNestedSaves (reloading, true);

        settings.copyPropertiesFrom (loaded, nullptr);

        // The file's children go in before the old ones come out, and only the children
        // there at the start are removed. A listener may answer a removal by adding a child
        // of its own (the MIDI mapper keeps a "mappings" child in the tree at all times):
        // the framework's remove-all, which removes until none is left, would then never
        // end, and a child made while the tree was empty would stand before the file's own
        // one. This way such a listener finds the file's child already in place.
        std::vector<juce::ValueTree> oldChildren;

        for (const auto& child : settings)
            oldChildren.push_back (child);

        for (const auto& child : loaded)
            settings.appendChild (child.createCopy(), nullptr);

        for (auto old = oldChildren.rbegin(); old != oldChildren.rend(); ++old)
            settings.removeChild (*old, nullptr);

        settings.addListener (this);
    }

    // The file ends up holding the reloaded tree in this object's own text form, and the
    // checksum is that of the file as it is now, so the next poll skips it.
    if (! writeSteps())
        lastChecksum = checksum;

    sendChangeMessage();
}

bool ApplicationSettings::writeSteps()
{
    settingsFile.getParentDirectory().createDirectory();

    {
        juce::FileOutputStream output (settingsFile, 32768);

        if (! output.openedOk())
            return false;

        output.setPosition (0);
        output.truncate();

        juce::String text;

        if (settings.isValid())
            if (auto xml = settings.createXml())
                text = xml->toString();

        output.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        output.writeByte (0);
    }

    lastChecksum = checksumOfFile();
    return true;
}

//==============================================================================
void ApplicationSettings::timerCallback()                                          { load(); }
void ApplicationSettings::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { save(); }
void ApplicationSettings::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)  { save(); }
void ApplicationSettings::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) { save(); }

} // namespace tavrin
