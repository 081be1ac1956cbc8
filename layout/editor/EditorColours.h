#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tavrin
{

/**
    The six colours every part of the layout editor draws with (tool box, GUI tree,
    palette, properties editor and its rows). The tool box fills them when it is made;
    until then they are all transparent black.

    @see ToolBox
*/
struct EditorColours
{
    static juce::Colour background;           // fills
    static juce::Colour outline;              // frames and outlines
    static juce::Colour text;                 // texts
    static juce::Colour disabledText;         // inherited or inactive values
    static juce::Colour removeButton;         // the remove button of a style property row
    static juce::Colour selectedBackground;   // selected rows, the edit switch when on

    /** The editor's colours, with the given background. */
    static void fill (juce::Colour backgroundColour);
};

} // namespace tavrin
