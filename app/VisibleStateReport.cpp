/*
 * Turns the window's visible state into "key=value" lines and replaces the target file only when
 * that text changes.
 */
#include "app/VisibleStateReport.h"

VisibleStateReport::VisibleStateReport()
    : VisibleStateReport (juce::SystemStats::getEnvironmentVariable ("ZRV51_VISIBLE_STATE", {}))
{
}

// A relative path, like an empty one, leaves the report switched off.
VisibleStateReport::VisibleStateReport (const juce::String& targetPath)
    : target (juce::File::isAbsolutePath (targetPath) ? juce::File (targetPath) : juce::File())
{
}

void VisibleStateReport::publish (const juce::StringPairArray& state)
{
    if (! isEnabled())
        return;

    juce::String text;

    for (int i = 0; i < state.size(); ++i)
        text << state.getAllKeys()[i] << "=" << state.getAllValues()[i] << "\n";

    if (text == lastWritten)
        return;

    const auto temporary = target.getSiblingFile (target.getFileName() + ".new");

    // lastWritten changes only when both the write and the rename succeed, so a failed attempt is
    // tried again on the next publish.
    if (temporary.replaceWithText (text) && temporary.moveFileTo (target))
        lastWritten = text;
}
