#pragma once

#include "platform/Platform.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace updater
{

//==============================================================================
/**
    Where the separate updater program and its progress file are.

    The updater is unpacked at every start into "ZRV51/pack" next to the program's own
    executable; it is started with the stored firmware image's path as its one argument
    and reports its progress in "RV51/RV51_bin.txt" in the roaming application-data
    folder, one line at a time: percentages ("57" or "57%"), then "success 1" or
    "success -1".
*/
juce::File executableFile();

/** "RV51/RV51_bin.txt" in the roaming application-data folder. */
juce::File progressFile();

//==============================================================================
/** What the last line of the progress file says. */
struct ProgressLine
{
    enum class Kind
    {
        percentage,     ///< still running; percent holds the number
        succeeded,      ///< "success 1"
        failed          ///< "success -1"
    };

    Kind kind = Kind::percentage;
    int percent = 0;

    bool isResult() const noexcept      { return kind != Kind::percentage; }
};

/** Reads a progress line: "success 1" and "success -1" are the results; anything else
    is a percentage, the number its leading digits form (0 when there are none), so "57",
    "57%" and "57 %" all read 57. */
ProgressLine interpretProgressLine (const juce::String& line);

/** The last line of a text file that is not empty, or empty text when there is none.
    A file that does not exist or cannot be opened gives empty text and a log line. */
juce::String readLastLine (const juce::File& file);

//==============================================================================
/**
    One run of the updater program.

    The updater gets its arguments as a list, handed to the system one by one: no shell
    or command-line parser sees them, so a path with blanks, quotes or shell characters
    reaches the updater as the one argument it is. Its output is not connected to this
    program (nobody would read it, and a full pipe would stall it). It cannot outlive
    this program, even one that is killed (platform::ChildProcess).

    Message thread only.
*/
class UpdaterProcess
{
public:
    UpdaterProcess() = default;

    /** Ends a run that is still going (see terminate). */
    ~UpdaterProcess();

    /** Starts the program with the arguments, ending a run that is still going first.
        False when it could not be started (no such file, not executable). */
    bool start (const juce::File& program, const juce::StringArray& arguments);

    /** True from a successful start until terminate (whether or not it still runs). */
    bool wasStarted() const noexcept        { return process != nullptr; }

    /** True while the started program has not ended. */
    bool isRunning() const;

    /** Ends the run if it is still going (on Windows with exit code 0) and waits briefly
        for it to be gone, so it leaves no zombie behind; forgets the run. */
    void terminate();

    /** The run's command line as a user would type it, for the log: each part quoted. */
    static juce::String describe (const juce::File& program, const juce::StringArray& arguments);

private:
    std::unique_ptr<platform::ChildProcess> process;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterProcess)
};

} // namespace updater
