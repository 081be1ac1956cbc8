/*
 * Holds the editor's shared static colours, which keep their default value until fill sets all six
 * at once.
 */
#include "layout/editor/EditorColours.h"

namespace tavrin
{

juce::Colour EditorColours::background;
juce::Colour EditorColours::outline;
juce::Colour EditorColours::text;
juce::Colour EditorColours::disabledText;
juce::Colour EditorColours::removeButton;
juce::Colour EditorColours::selectedBackground;

void EditorColours::fill (juce::Colour backgroundColour)
{
    // Only the background comes from the caller; the other five are fixed, so each call resets
    // them.
    background         = backgroundColour;
    outline            = juce::Colour (0xffc0c0c0);
    text               = juce::Colour (0xffffffff);
    disabledText       = juce::Colour (0xff808080);
    removeButton       = juce::Colour (0xff8b0000);
    selectedBackground = juce::Colour (0xffff8c00);
}

} // namespace tavrin
