#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    The default GUI tree of a plug-in without a layout: one control per parameter of its
    processor. Kept apart from the model files, which need no audio classes; the plot
    view beside it is the item library's (makePlotViewTree, layout/items/PlotItem.h).
*/
namespace tavrin
{

/** A "View" of class "parameters nomargin" holding makeParameterItems of the group. */
juce::ValueTree makeParameterViewTree (const juce::AudioProcessorParameterGroup& parameterTree);

/** Appends one node per entry of a group to a parent node: a sub-group becomes a "View"
    of class "group" captioned with the group's name (filled the same way), a choice
    parameter a "ComboBox", a boolean one a "ToggleButton", any other a "Slider"; each
    gets "caption" = the parameter's name and, when it has an id, "parameter" = the id. */
void makeParameterItems (juce::ValueTree parent, const juce::AudioProcessorParameterGroup& group);

} // namespace tavrin
