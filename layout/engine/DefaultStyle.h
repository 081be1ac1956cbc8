#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    Default GUI trees for a plug-in that comes without a layout. The built-in Style that
    every document without "Styles" gets is Stylesheet::makeBuiltInStyle.
*/
namespace tavrin
{

/** A "View" ("id" and "class" "plot-view") holding one "Plot" per plot source id, each of
    class "transparent" with a "plot-color" taken in turn from orange, blue, red, silver,
    green, cyan, brown and white. No ids give an invalid tree.

    Callers pass the ids of their GUI state's plot sources, in map order
    (GuiState::getObjectIDsByType). */
juce::ValueTree makePlotViewTree (const juce::StringArray& plotSourceIds);

} // namespace tavrin
