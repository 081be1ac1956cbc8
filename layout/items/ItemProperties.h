#pragma once

#include "layout/engine/EditableProperty.h"
#include "layout/engine/GuiItem.h"

#include <optional>

/**
    Readers that several item types share: images and triggers named by properties, and
    the rows the layout editor offers for an item.

    Message thread only, like the items.
*/
namespace tavrin
{

/** The stored image that a property of the item names, through the framework's image
    cache; a null image for an empty name, a name that is not stored, or bytes that are
    no image. */
juce::Image loadImageProperty (const GuiItem& item, const juce::Identifier& property);

/** The action of the trigger that a property of the item names: none when the property
    is empty (the widget's callback stays as it is), an empty action when the name is not
    registered. */
std::optional<std::function<void()>> findTriggerProperty (const GuiItem& item, const juce::Identifier& property);

/** A plain font of the height that "font-size" gives the item (12 when nothing sets it). */
juce::Font fontOfItemSize (const GuiItem& item);

/** The flags of a justification name, or the fallback flags for an empty or unknown name. */
juce::Justification justificationNamed (const juce::String& name, int fallbackFlags);

/** One row of the layout editor for a property of the item. */
EditableProperty editableRow (const GuiItem& item, const juce::Identifier& name, int kind,
                              const juce::var& defaultValue = {}, ChoicesFiller choicesFiller = {});

/** A filler offering the names of all stored resources. */
ChoicesFiller makeResourceChoicesFiller();

/** A filler offering the nine justification names, in table order. */
ChoicesFiller makeJustificationChoicesFiller();

} // namespace tavrin
