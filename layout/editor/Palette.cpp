/*
 * Shows every element type name the builder reports as a list of capsule rows, each with a "drag
 * me" hint, and offers each row as a drag source. The nested model holds the names. update()
 * copies them from the builder and makes the list ask for its rows again. A row being dragged is
 * described as the XML text of an empty node of its type, which a drop target can turn back into a
 * tree. The destructor detaches the model so the list never keeps a pointer to it.
 */
#include "layout/editor/Palette.h"

#include "layout/editor/EditorColours.h"
#include "layout/engine/GuiBuilder.h"

namespace tavrin
{

Palette::Palette (GuiBuilder& builderToUse)
    : builder (builderToUse)
{
    // The list takes its row count, row painting and drag descriptions from this model.
    list.setModel (&model);
    addAndMakeVisible (list);
    // Fills the names during construction so that the first paint already has rows.
    update();
}

Palette::~Palette()
{
    // Clears the list's pointer to the model before the members are destroyed.
    list.setModel (nullptr);
}

void Palette::update()
{
    model.names = builder.listItemTypeNames();
    // updateContent makes the list call getNumRows again after the names have changed.
    list.updateContent();
    list.repaint();
}

void Palette::paint (juce::Graphics& g)
{
    g.fillAll (EditorColours::background);
}

void Palette::resized()
{
    list.setBounds (getLocalBounds());
}

//==============================================================================
int Palette::PaletteListModel::getNumRows()
{
    return names.size();
}

void Palette::PaletteListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The radius is half the capsule height, so both ends are half circles; a height of 22 gives a
    // capsule 20 high with a radius of 10.
    const auto r = (float) (height - 2) / 2.0f;
    const juce::Rectangle<float> capsule (1.0f, 1.0f, (float) (width - 2), (float) (height - 2));

    g.fillAll (EditorColours::background);

    if (rowIsSelected)
    {
        g.setColour (EditorColours::selectedBackground.withAlpha ((juce::uint8) 0x80));
        g.fillRoundedRectangle (capsule, r);
    }

    g.setColour (EditorColours::outline);
    g.drawRoundedRectangle (capsule, r, 1.0f);

    // Insets the text by the radius on both sides so it stays within the straight part; a width of
    // 200 with a radius of 10 gives x 10 and width 180.
    const juce::Rectangle<int> textArea (juce::roundToInt (r), 0, juce::roundToInt ((float) width - 2.0f * r), height);

    g.setColour (EditorColours::text);
    g.drawFittedText (names[row], textArea, juce::Justification::centredLeft, 1);

    g.setColour (EditorColours::disabledText);
    // The hint shares the name's area but is right-justified, so it sits at the capsule's far end.
    g.drawFittedText (juce::translate ("drag me"), textArea, juce::Justification::centredRight, 1);
}

juce::var Palette::PaletteListModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // With no row given, row 0 is used.
    const auto type = names[rows.isEmpty() ? 0 : rows[0]];

    // A type needs a name: a row out of range gives an empty description, which no
    // receiver reads as a node.
    if (type.isEmpty())
        return juce::String();

    return juce::ValueTree (type).createXml()->toString();
}

} // namespace tavrin
