#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/**
    The layout editor's own properties file, kept apart from the engine's shared
    ApplicationSettings: a juce::ApplicationProperties store named "tavrin_layout" with the
    suffix ".settings" in the folder "TavrinCrest", saved 3000 ms after a change. On
    Windows the folder is in the roaming application-data folder; on Linux the framework
    puts it straight in the home folder, ~/TavrinCrest/tavrin_layout.settings (not under
    ~/.config).

    Keys (names compare exactly, case matters):
    - "position": where the tool box sits, "left", "right" or "detached";
    - "alwaysOnTop": "true" or "false";
    - "swatches": the colour selectors' swatches, one-line XML: an element "swatches" with
      one "colour" child per swatch, its text the colour as AARRGGBB in upper-case hex.

    The tool box and every colour selector with swatches open the file, each through an
    ApplicationProperties of its own; the copy saved last wins.

    @code
    juce::ApplicationProperties properties;
    properties.setStorageParameters (tavrin::EditorProperties::makeOptions());
    auto* file = properties.getUserSettings();
    auto placement = tavrin::EditorProperties::readPlacement (*file);
    @endcode
*/
namespace tavrin
{

namespace EditorProperties
{
    inline const juce::String positionKey    { "position" };
    inline const juce::String alwaysOnTopKey { "alwaysOnTop" };
    inline const juce::String swatchesKey    { "swatches" };

    /** The storage parameters of the editor's properties file. */
    juce::PropertiesFile::Options makeOptions();

    /** Where the tool box sits. */
    enum class Placement { left, right, detached };

    /** Exactly "detached" gives detached, exactly "right" right, anything else (also a
        missing key) left. */
    Placement readPlacement (juce::PropertySet& properties);
    void writePlacement (juce::PropertySet& properties, Placement placement);

    /** True exactly when the stored text is "true". */
    bool readAlwaysOnTop (juce::PropertySet& properties);
    void writeAlwaysOnTop (juce::PropertySet& properties, bool onTop);

    /** The stored swatches in order; each text is read as a hex ARGB number with
        non-hex characters skipped, so "#FF102030" reads too. */
    juce::Array<juce::Colour> readSwatches (juce::PropertySet& properties);

    /** Replaces the stored swatches: the stored element (a new "swatches" one when there
        is none) loses all its children and gets one "colour" child per swatch. */
    void writeSwatches (juce::PropertySet& properties, const juce::Array<juce::Colour>& swatches);
}

} // namespace tavrin
