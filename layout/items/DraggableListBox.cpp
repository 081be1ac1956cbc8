/*
 * Rows that are both drag sources and drop targets. A row dragged inside a list that is a drag
 * container is dropped on another row, which asks the shared data to move the entry before or
 * after itself and then refreshes the list. The model builds one such row component per data
 * entry, handing each the list, the data and its row number, which the drop reads later.
 */
#include "layout/items/DraggableListBox.h"

namespace tavrin
{

//==============================================================================
DraggableListBoxItem::DraggableListBoxItem() = default;
DraggableListBoxItem::~DraggableListBoxItem() = default;

void DraggableListBoxItem::setRow (juce::ListBox* newListBox, DraggableListBoxItemData* newData, int newRowNumber)
{
    listBox = newListBox;
    modelData = newData;
    rowNum = newRowNumber;
}

void DraggableListBoxItem::paint (juce::Graphics& g)
{
    if (modelData != nullptr)
        modelData->paintContents (rowNum, g, getLocalBounds());

    if (insertAfter)
    {
        g.setColour (juce::Colour (0xffff0000));
        g.fillRect (0, getHeight() - 3, getWidth(), 3);
    }
    else if (insertBefore)
    {
        g.setColour (juce::Colour (0xffff0000));
        g.fillRect (0, 0, getWidth(), 3);
    }
}

void DraggableListBoxItem::mouseEnter (const juce::MouseEvent&)
{
    // The cursor is saved on entry so that the exit restores whatever the row had before.
    savedCursor = getMouseCursor();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void DraggableListBoxItem::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (savedCursor);
}

void DraggableListBoxItem::mouseDrag (const juce::MouseEvent&)
{
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (dragDescription, this, juce::ScaledImage(), false);
}

bool DraggableListBoxItem::isInterestedInDragSource (const SourceDetails&)    { return true; }
bool DraggableListBoxItem::shouldDrawDragImageWhenOver()                       { return true; }

void DraggableListBoxItem::updateInsertMarks (const SourceDetails& details)
{
    // Example: in a 20-pixel row, y 9 marks before and y 10 marks after.
    insertBefore = details.localPosition.y < getHeight() / 2;
    insertAfter = ! insertBefore;
    repaint();
}

void DraggableListBoxItem::itemDragEnter (const SourceDetails& details)   { updateInsertMarks (details); }
void DraggableListBoxItem::itemDragMove (const SourceDetails& details)    { updateInsertMarks (details); }

void DraggableListBoxItem::itemDragExit (const SourceDetails&)
{
    insertAfter = false;
    insertBefore = false;
    repaint();
}

void DraggableListBoxItem::itemDropped (const SourceDetails& details)
{
    // The marks go first: refreshing the list below replaces every row component, this
    // one and the dragged one included, so neither may be touched after it.
    insertAfter = false;
    insertBefore = false;
    repaint();

    if (modelData == nullptr || listBox == nullptr)
        return;

    if (auto* source = dynamic_cast<DraggableListBoxItem*> (details.sourceComponent.get()))
    {
        auto* data = modelData;
        auto* list = listBox;
        const auto fromRow = source->rowNum;
        const auto toRow = rowNum;

        // Same split as the marks: a drop on the upper half moves the entry before this row,
        // anywhere else after it.
        if (details.localPosition.y < getHeight() / 2)
            data->moveBefore (fromRow, toRow);
        else
            data->moveAfter (fromRow, toRow);

        // Called last and through the local pointer, so no member is read once the rows are
        // replaced.
        list->updateContent();
    }
}

//==============================================================================
DraggableRowsModel::DraggableRowsModel (juce::ListBox& listBoxToUse, DraggableListBoxItemData& dataToUse)
    : listBox (listBoxToUse), modelData (dataToUse)
{
}

DraggableRowsModel::~DraggableRowsModel() = default;

int DraggableRowsModel::getNumRows()
{
    return modelData.getNumItems();
}

void DraggableRowsModel::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
    // The row components draw their entries.
}

juce::Component* DraggableRowsModel::refreshComponentForRow (int rowNumber, bool,
                                                              juce::Component* existingComponentToUpdate)
{
    // The list hands over ownership of the old component and takes the returned one.
    std::unique_ptr<juce::Component> existing (existingComponentToUpdate);

    if (rowNumber < modelData.getNumItems())
    {
        // Rows within the data always get a fresh component and the old one is deleted here, so
        // row numbers and pointers are set anew after each refresh.
        existing.reset();
        auto row = std::make_unique<DraggableListBoxItem>();
        row->setRow (&listBox, &modelData, rowNumber);
        return row.release();
    }

    // Beyond the data, an existing row component is returned unchanged. Any other component is
    // deleted as the pointer goes out of scope, and no component is used.
    if (dynamic_cast<DraggableListBoxItem*> (existing.get()) != nullptr)
        return existing.release();

    return nullptr;
}

} // namespace tavrin
