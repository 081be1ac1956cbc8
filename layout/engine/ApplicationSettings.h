#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace tavrin
{

//==============================================================================
/**
    The layout engine's settings shared by the whole process: one value tree of type
    "Settings" that can be mirrored into a settings file.

    Reach it through a juce::SharedResourcePointer<ApplicationSettings>: the first holder
    creates the object, later holders get the same one, and it goes with the last holder.
    Every GuiState holds it, and so does the MIDI-controller mapper, which keeps its
    "mappings" in it.

    Without a file (the state a program starts in) the tree lives in memory only: every
    change tries a save, which finds no file and writes nothing. Once a file is set
    (setSettingsFile), every change of the tree, at any depth, writes the whole tree, and
    load() (or the poll timer, startPolling) reads the file back when another process has
    changed it. Reading and writing take a named inter-process lock, named after the
    file's name alone ("<name>.lock"), so processes that use files of one name in
    different folders share a lock. A reload waits at most 500 ms for it, a save at most
    1000 ms; a run that does not get the lock is skipped.

    The file holds the tree as XML (declaration first, lines wrapped at 60 characters,
    "\r\n" line ends) in UTF-8 followed by one zero byte. The MD5 of the file as last read
    or written is kept, so an unchanged file is not parsed again and a file this object
    wrote itself is not reloaded.

    After every reload that changed the tree a change message is sent (asynchronously).

    Message thread (or whichever thread changes the tree); nothing is reported.

    @see GuiState, MidiParameterMapper
*/
class ApplicationSettings  : public juce::ChangeBroadcaster,
                             public juce::Timer,
                             public juce::ValueTree::Listener
{
public:
    /** An empty "Settings" tree, no file, the timer not running. */
    ApplicationSettings();
    ~ApplicationSettings() override;

    //==============================================================================
    /** Runs an action while holding the named inter-process lock, waiting at most the
        given time for it; without the lock the action does not run. */
    static void lockAndRun (const juce::String& lockName, int maxWaitMs, const std::function<void()>& action);

    /** Reads the file back when its checksum differs from the last one seen. */
    void load();

    /** Writes the tree into the file. */
    void save();

    //==============================================================================
    /** Mirrors the tree into a file from now on: the file is read when it exists (its
        content replaces the tree), else the tree is written into it. An empty file
        stops the mirroring. */
    void setSettingsFile (const juce::File& file);
    const juce::File& getSettingsFile() const noexcept      { return settingsFile; }

    /** Checks the file for changes by other processes every given number of ms. */
    void startPolling (int intervalMs)                      { startTimer (intervalMs); }

    /** The "Settings" tree. Changing it saves it. */
    juce::ValueTree& getSettings() noexcept                 { return settings; }

    /** The MD5 of the file as last read or written, 32 lower-case hex digits. */
    const juce::String& getLastChecksum() const noexcept    { return lastChecksum; }

    /** The name of the lock that guards the file: its file name followed by ".lock". */
    juce::String getLockName() const;

    //==============================================================================
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;

    static constexpr int loadLockWaitMs = 500;
    static constexpr int saveLockWaitMs = 1000;

private:
    void reloadSteps();
    bool writeSteps();
    juce::String checksumOfFile() const;

    juce::ValueTree settings;
    juce::File settingsFile;
    juce::String lastChecksum;

    // While a reload copies the file's tree in, each change it makes would save again;
    // the reload writes once at its end instead (see reloadSteps).
    bool reloading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationSettings)
};

} // namespace tavrin
