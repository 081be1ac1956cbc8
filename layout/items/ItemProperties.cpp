/*
 * Shared helpers turn an item's string properties into images, trigger actions, fonts and
 * justifications, and build the layout editor's rows and choice fillers. Each reader takes the
 * property's value as text, and an empty value falls back to a default rather than failing.
 */
#include "layout/items/ItemProperties.h"

#include "layout/engine/GuiState.h"
#include "layout/engine/ResourceProvider.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

juce::Image loadImageProperty (const GuiItem& item, const juce::Identifier& property)
{
    return loadEmbeddedImage (item.getProperty (property).toString());
}

std::optional<std::function<void()>> findTriggerProperty (const GuiItem& item, const juce::Identifier& property)
{
    const auto name = item.getProperty (property).toString();

    // An empty name gives nullopt, which callers treat as leaving the callback alone; this differs
    // from a name that is present but finds no action.
    if (name.isEmpty())
        return std::nullopt;

    return item.getGuiState().findTriggerAction (juce::Identifier (name));
}

juce::Font fontOfItemSize (const GuiItem& item)
{
    const auto size = item.getProperty (IDs::fontSize);
    // An unset size gives 12.0f; any other stored value goes through readNumber, so "font-size" 18
    // gives a font 18 high.
    return juce::Font (size.isVoid() ? 12.0f : (float) readNumber (size));
}

juce::Justification justificationNamed (const juce::String& name, int fallbackFlags)
{
    // The flags start as the fallback, and findJustification overwrites them only when it
    // recognises the name.
    int flags = fallbackFlags;

    if (name.isNotEmpty())
        findJustification (name, flags);   // leaves the fallback for a name not in the table

    return juce::Justification (flags);
}

EditableProperty editableRow (const GuiItem& item, const juce::Identifier& name, int kind,
                              const juce::var& defaultValue, ChoicesFiller choicesFiller)
{
    EditableProperty row;
    row.node = item.getConfigNode();
    row.name = name;
    row.kind = kind;
    row.defaultValue = defaultValue;
    row.choicesFiller = std::move (choicesFiller);
    return row;
}

ChoicesFiller makeResourceChoicesFiller()
{
    // The names are read when the editor fills its row, not when the row is made.
    return [] (juce::ComboBox& comboBox) { makeChoicesFiller (listEmbeddedResourceNames()) (comboBox); };
}

ChoicesFiller makeJustificationChoicesFiller()
{
    // Unlike the resource filler, this one lists the table's names once, when the filler is made.
    return makeChoicesFiller (listJustificationNames (makeJustificationTable()));
}

} // namespace tavrin
