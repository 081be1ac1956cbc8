/*
 * Builds the "ListBox" layout element around one DraggableListBox. The constructor maps the
 * stylesheet's background colour to the list's colour id and shows the list. applyProperties then
 * pushes the row height, the scroll step and the thumb colour into the list and refreshes its
 * rows. The change-listener callback refreshes the rows too.
 */
#include "layout/items/ListBoxItem.h"

#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

ListBoxItem::ListBoxItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    setColourTranslation ({
        { IDs::backgroundColor.toString(), juce::ListBox::backgroundColourId },
    });

    addAndMakeVisible (listBox);
}

ListBoxItem::~ListBoxItem() = default;

juce::Component* ListBoxItem::innerComponent()
{
    return &listBox;
}

void ListBoxItem::applyProperties()
{
    // A row height that reads as 0 or less becomes 1, so rows never collapse to zero height.
    const auto rowHeight = juce::jmax (1, readInteger (getProperty (IDs::rowHeight)));
    listBox.setRowHeight (rowHeight);
    // One vertical scroll step moves exactly one row; a horizontal step moves 20 pixels.
    listBox.getViewport()->setSingleStepSizes (20, rowHeight);
    // The list lays its rows out again at the new height.
    listBox.updateContent();

    // The element's own attribute, plain hexadecimal: no palette, no names, no "ff" rule.
    const auto thumb = (juce::uint32) configNode.getProperty (IDs::thumbColor).toString().getHexValue32();
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumb));
}

std::vector<EditableProperty> ListBoxItem::editableProperties()
{
    return {
        editableRow (*this, IDs::rowHeight,  EditableProperty::number),
        editableRow (*this, IDs::thumbColor, EditableProperty::colour),
    };
}

void ListBoxItem::changeListenerCallback (juce::ChangeBroadcaster*)
{
    listBox.updateContent();
}

} // namespace tavrin
