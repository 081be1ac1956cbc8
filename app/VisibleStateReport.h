#pragma once

#include <juce_core/juce_core.h>

/**
    A test hook that is off unless the environment asks for it.

    When the environment variable ZRV51_VISIBLE_STATE names a file, the main window writes
    what it shows into that file: one "key=value" line per item (the link status text, the
    firmware version text, which switch pictures are showing, which controls are enabled,
    whether the toast is up), rewritten whenever it changes. End-to-end tests read it next
    to their screenshots. Without the variable, publish does nothing.

    The file is replaced in one step (written beside it, then renamed), so a reader never
    sees half a report.
*/
class VisibleStateReport
{
public:
    /** Reads ZRV51_VISIBLE_STATE from the environment. */
    VisibleStateReport();

    /** A report that writes to the given file (an empty path switches it off). */
    explicit VisibleStateReport (const juce::String& targetPath);

    /** True when a report file was asked for. */
    bool isEnabled() const noexcept     { return target != juce::File(); }

    /** Writes the state when it differs from the last one written. */
    void publish (const juce::StringPairArray& state);

private:
    juce::File target;
    juce::String lastWritten;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VisibleStateReport)
};
