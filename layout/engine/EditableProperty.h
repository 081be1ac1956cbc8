#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

/** Fills the combo box of a choice row in the layout editor. */
using ChoicesFiller = std::function<void (juce::ComboBox&)>;

//==============================================================================
/**
    One property of an item type as the layout editor offers it: the node it belongs to,
    its name, the kind of row that edits it, the item's default and, for a choice row, the
    filler of its options.

    @see GuiItem::editableProperties
*/
struct EditableProperty
{
    enum Kind
    {
        text = 0,
        number,
        colour,
        toggle,
        choice,
        gradient
    };

    juce::ValueTree node;
    juce::Identifier name;
    int kind = text;
    juce::var defaultValue;
    ChoicesFiller choicesFiller;
};

/** A filler that adds each non-empty string as an item whose id is its index plus 1, so
    empty strings leave gaps in the ids.
*/
ChoicesFiller makeChoicesFiller (const juce::StringArray& choices);

} // namespace tavrin
