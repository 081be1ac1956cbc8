/*
 * Locates the updater and its progress file, reads the file's last non-empty line and turns it
 * into a result or a percentage, and owns the updater's child process. UpdaterProcess holds at
 * most one platform::ChildProcess: start ends any previous run before launching, and terminate
 * kills it and forgets it, so isRunning is false afterwards.
 */
#include "update/UpdaterRun.h"

#include "platform/Platform.h"

namespace updater
{

juce::File executableFile()
{
    return platform::executableFolder().getChildFile ("ZRV51").getChildFile ("pack").getChildFile ("RV51.exe");
}

juce::File progressFile()
{
    return platform::roamingAppDataFolder().getChildFile ("RV51").getChildFile ("RV51_bin.txt");
}

//==============================================================================
ProgressLine interpretProgressLine (const juce::String& line)
{
    // Results must match the whole line, so "success 1 " with a trailing blank reads as percentage
    // 0, since 's' is not a digit.
    if (line == "success 1")
        return { ProgressLine::Kind::succeeded, 100 };

    if (line == "success -1")
        return { ProgressLine::Kind::failed, 0 };

    int percent = 0;

    for (auto c : line)
    {
        if (! juce::CharacterFunctions::isDigit (c))
            break;

        // The cap stops long digit runs from overflowing int: "57%" gives 5, then 57, then stops
        // at '%'; a run of twenty nines stays at 1000000.
        percent = juce::jmin (percent * 10 + (int) (c - '0'), 1000000);
    }

    return { ProgressLine::Kind::percentage, percent };
}

juce::String readLastLine (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        juce::Logger::outputDebugString (juce::String::fromUTF8 ("文件不在 ") + file.getFullPathName());
        return {};
    }

    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        juce::Logger::outputDebugString (juce::String::fromUTF8 ("无法打开文件: ") + file.getFullPathName());
        return {};
    }

    juce::String last;

    // Reads every line and keeps the last non-empty one, so blank lines and a trailing newline
    // after the final report are ignored.
    while (! in.isExhausted())
    {
        const auto line = in.readNextLine();

        if (line.isNotEmpty())
            last = line;
    }

    return last;
}

//==============================================================================
UpdaterProcess::~UpdaterProcess()
{
    terminate();
}

bool UpdaterProcess::start (const juce::File& program, const juce::StringArray& arguments)
{
    // A second start ends the previous run first, so each object runs at most one updater.
    terminate();

    juce::StringArray commandLine;
    commandLine.add (program.getFullPathName());
    commandLine.addArray (arguments);

    auto child = std::make_unique<platform::ChildProcess>();

    // On failure, process is still null after the terminate above, so isRunning and wasStarted
    // both stay false.
    if (! child->start (commandLine))
        return false;

    // Ownership moves in only after a successful start.
    process = std::move (child);
    return true;
}

bool UpdaterProcess::isRunning() const
{
    return process != nullptr && process->isRunning();
}

void UpdaterProcess::terminate()
{
    if (process == nullptr)
        return;

    // Also collects the ended process, so it does not linger as a zombie.
    process->kill();
    process.reset();
}

juce::String UpdaterProcess::describe (const juce::File& program, const juce::StringArray& arguments)
{
    auto text = program.getFullPathName().quoted();

    for (const auto& argument : arguments)
        text << " " << argument.quoted();

    return text;
}

} // namespace updater
