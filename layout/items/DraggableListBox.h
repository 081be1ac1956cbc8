#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

//==============================================================================
/**
    A juce::ListBox that is also the drag-and-drop container of its rows, so that rows
    made by DraggableRowsModel can be dragged onto one another.

    @see DraggableRowsModel, DraggableListBoxItem
*/
class DraggableListBox  : public juce::ListBox,
                          public juce::DragAndDropContainer
{
public:
    using juce::ListBox::ListBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableListBox)
};

//==============================================================================
/**
    The data behind a list of draggable rows: how many entries there are, how one is
    drawn, and how an entry moves before or after another when a row is dropped.

    Row numbers are those of the list at the moment of the drop.
*/
class DraggableListBoxItemData
{
public:
    virtual ~DraggableListBoxItemData() = default;

    virtual int getNumItems() = 0;
    virtual void paintContents (int rowNumber, juce::Graphics&, juce::Rectangle<int> bounds) = 0;

    /** Moves the entry at fromRow so that it comes just before the entry at toRow. */
    virtual void moveBefore (int fromRow, int toRow) = 0;

    /** Moves the entry at fromRow so that it comes just after the entry at toRow. */
    virtual void moveAfter (int fromRow, int toRow) = 0;

    virtual void deleteItem (int /*rowNumber*/) {}
    virtual void addItemAtEnd() {}
};

//==============================================================================
/**
    One row of a DraggableListBox: draws its entry through the data, can be dragged, and
    takes drops of other rows, moving the dropped row's entry before it (drop on the upper
    half) or after it (lower half, the exact middle included). While a row hovers over it,
    a red bar marks where the entry would go.

    The drop refreshes the list, and the refresh replaces the row components: a row must
    not touch itself once it has asked for the refresh.

    @see DraggableRowsModel
*/
class DraggableListBoxItem  : public juce::Component,
                              public juce::DragAndDropTarget
{
public:
    DraggableListBoxItem();
    ~DraggableListBoxItem() override;

    /** Stores the list, the data and the row this component draws. */
    virtual void setRow (juce::ListBox* listBox, DraggableListBoxItemData* data, int rowNumber);

    int getRowNumber() const noexcept                   { return rowNum; }
    bool isInsertBeforeShown() const noexcept           { return insertBefore; }
    bool isInsertAfterShown() const noexcept            { return insertAfter; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;

    /** The description a dragged row carries. */
    static inline const juce::String dragDescription { "DraggableListBoxItem" };

protected:
    int rowNum = 0;
    DraggableListBoxItemData* modelData = nullptr;   // not owned
    juce::ListBox* listBox = nullptr;                // not owned
    bool insertAfter = false, insertBefore = false;

private:
    void updateInsertMarks (const SourceDetails&);

    juce::MouseCursor savedCursor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableListBoxItem)
};

//==============================================================================
/**
    The list model whose rows are DraggableListBoxItem components over one data source.
    Give it to a DraggableListBox; both the list and the data must outlive the model's use.

    @code
    DraggableRowsModel model (list, data);
    list.setModel (&model);
    @endcode
*/
class DraggableRowsModel  : public juce::ListBoxModel
{
public:
    DraggableRowsModel (juce::ListBox& listBox, DraggableListBoxItemData& data);
    ~DraggableRowsModel() override;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override;

    /** A new row component for rows of the data (the old one deleted), the old one for the
        rows beyond. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;

private:
    juce::ListBox& listBox;
    DraggableListBoxItemData& modelData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableRowsModel)
};

} // namespace tavrin
