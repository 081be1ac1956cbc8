#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/items/DraggableListBox.h"

namespace tavrin
{

//==============================================================================
/**
    The layout element "ListBox": one DraggableListBox, whose row height and scroll-bar
    thumb colour come from the element.

    Properties: "row-height" (through the stylesheet; an integer, at least 1) and
    "thumb-color" (the element's own attribute, plain hexadecimal ARGB, so that an absent
    value gives a transparent thumb), and the colour "background-color" (the list's
    background).

    The list is built without a model and shows no rows until a program gives it one,
    for example a DraggableRowsModel over its own data:

    @code
    auto& list = builder.findItemById<ListBoxItem> ("playlist")->getListBox();
    list.setModel (&rowsModel);
    @endcode

    As a change listener the item refreshes the list's content whenever the broadcaster
    it listens to changes.

    @see DraggableListBox, DraggableRowsModel
*/
class ListBoxItem  : public GuiItem,
                     public juce::ChangeListener
{
public:
    ListBoxItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~ListBoxItem() override;

    //==============================================================================
    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    DraggableListBox& getListBox() noexcept                 { return listBox; }

private:
    DraggableListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListBoxItem)
};

} // namespace tavrin
