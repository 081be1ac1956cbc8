// The list box item: its row height and thumb colour from the layout, and the draggable
// rows reordering their data, by a drop and by a real drag of the pointer.

#include "PointerInput.h"
#include "TestRows.h"

#include "layout/items/ListBoxItem.h"

namespace tavrin::test
{
namespace
{

struct ListPanel
{
    explicit ListPanel (const juce::String& attributes, int width = 200, int height = 120)
        : panel (layoutWith ("<ListBox id=\"list\" " + attributes + "/>"), width, height)
    {
    }

    ListBoxItem& item()              { return panel.item<ListBoxItem> ("list"); }
    DraggableListBox& list()         { return item().getListBox(); }

    ItemPanel panel;
};

TEST (ListBoxItem, RowHeightIsAtLeastOnePixelAndIsTheScrollStep)
{
    const struct { const char* attributes; int expected; } cases[] =
    {
        { "",                    1 },
        { "row-height=\"0\"",    1 },
        { "row-height=\"-7\"",   1 },
        { "row-height=\"24\"",  24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ListPanel panel (c.attributes);
        EXPECT_EQ (panel.list().getRowHeight(), c.expected);

        // Enough rows to scroll: one step down moves by one row.
        TestRows rows (juce::StringArray::fromTokens ("a b c d e f g h i j k l m n o p q r s t u v w x y z", false));
        for (int i = 0; i < 8; ++i)
            rows.entries.addArray (juce::StringArray (rows.entries));

        DraggableRowsModel model (panel.list(), rows);
        panel.list().setModel (&model);
        panel.list().updateContent();

        auto& bar = panel.list().getVerticalScrollBar();
        ASSERT_TRUE (bar.isVisible());
        bar.moveScrollbarInSteps (1);   // the list hears of it asynchronously
        EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.list().getViewport()->getViewPositionY() != 0; }, 1000));
        EXPECT_EQ (panel.list().getViewport()->getViewPositionY(), c.expected);
        panel.list().setModel (nullptr);
    }
}

TEST (ListBoxItem, ThumbColourIsPlainHexFromTheElementItself)
{
    const struct { const char* attributes; juce::uint32 expected; } cases[] =
    {
        { "",                              0x00000000 },   // no thumb to see
        { "thumb-color=\"ff00ff00\"",      0xff00ff00 },
        { "thumb-color=\"00ff00\"",        0x0000ff00 },   // no "ff" put in front
        { "thumb-color=\"#80ff0000\"",     0x80ff0000 },   // other characters skipped
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ListPanel panel (c.attributes);
        EXPECT_EQ (panel.list().getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId).getARGB(), c.expected);
    }

    // A class reaches the row height through the stylesheet, but not the thumb colour,
    // which only the element itself gives.
    ItemPanel styled ("<?xml version=\"1.0\"?><layout>"
                      "<Styles><Style><Classes><c row-height=\"30\" thumb-color=\"ffff0000\"/></Classes></Style></Styles>"
                      "<View display=\"contents\"><ListBox id=\"list\" class=\"c\"/></View></layout>", 200, 100);
    auto& list = styled.item<ListBoxItem> ("list").getListBox();
    EXPECT_EQ (list.getRowHeight(), 30);
    EXPECT_EQ (list.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId).getARGB(), 0x00000000u);
}

TEST (ListBoxItem, BuiltWithoutAModelItShowsNoRows)
{
    ListPanel panel ("row-height=\"20\"");
    EXPECT_EQ (panel.list().getModel(), nullptr);
    EXPECT_EQ (panel.list().getNumRowsOnScreen() > 0 ? panel.list().getComponentForRowNumber (0) : nullptr, nullptr);
}

//==============================================================================
struct RowsFixture  : public ::testing::Test
{
    RowsFixture()
    {
        list.setRowHeight (20);
        list.setModel (&model);
        list.setBounds (0, 0, 160, 100);
        list.setVisible (true);   // a hidden list does not refresh its rows
        list.updateContent();
    }

    ~RowsFixture() override      { list.setModel (nullptr); }

    DraggableListBoxItem& row (int i)
    {
        auto* found = dynamic_cast<DraggableListBoxItem*> (list.getComponentForRowNumber (i));

        if (found == nullptr)
            throw std::runtime_error ("no draggable row component");

        return *found;
    }

    void drop (int fromRow, int ontoRow, int y)
    {
        auto& target = row (ontoRow);
        target.itemDropped ({ DraggableListBoxItem::dragDescription, &row (fromRow), { 10, y } });
    }

    TestRows rows { juce::StringArray { "A", "B", "C", "D" } };
    DraggableListBox list;
    DraggableRowsModel model { list, rows };
};

TEST_F (RowsFixture, ADropAboveTheMiddleMovesBeforeAndFromTheMiddleOnAfter)
{
    const struct { int from, onto, y; const char* expected; } cases[] =
    {
        { 0, 2,  9, "BACD" },    // upper half of C: before it
        { 0, 2, 10, "BCAD" },    // the exact middle counts as the lower half
        { 3, 0,  0, "DABC" },
        { 3, 0, 19, "ADBC" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        rows.entries = { "A", "B", "C", "D" };
        list.updateContent();

        drop (c.from, c.onto, c.y);
        EXPECT_EQ (rows.order(), c.expected);

        // The refreshed rows draw the new order and carry no insertion mark.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (row (i).getRowNumber(), i);
            EXPECT_FALSE (row (i).isInsertBeforeShown() || row (i).isInsertAfterShown());
        }
    }
}

TEST_F (RowsFixture, HoveringMarksTheHalfAndAForeignDropOnlyClearsTheMarks)
{
    auto& target = row (1);
    juce::Component stranger;

    target.itemDragEnter ({ "something else", &stranger, { 5, 3 } });
    EXPECT_TRUE (target.isInsertBeforeShown());
    EXPECT_FALSE (target.isInsertAfterShown());

    target.itemDragMove ({ "something else", &stranger, { 5, 10 } });
    EXPECT_FALSE (target.isInsertBeforeShown());
    EXPECT_TRUE (target.isInsertAfterShown());

    // The mark is a red bar along the half's edge.
    auto image = renderComponent (target);
    EXPECT_TRUE (pixelIs (image, 50, 19, juce::Colour (0xffff0000)));
    EXPECT_FALSE (pixelIs (image, 50, 0, juce::Colour (0xffff0000)));

    target.itemDropped ({ "something else", &stranger, { 5, 10 } });
    EXPECT_EQ (rows.order(), "ABCD");
    EXPECT_FALSE (target.isInsertBeforeShown() || target.isInsertAfterShown());

    target.itemDragEnter ({ "something else", &stranger, { 5, 3 } });
    target.itemDragExit ({ "something else", &stranger, { 5, 3 } });
    EXPECT_FALSE (target.isInsertBeforeShown() || target.isInsertAfterShown());
}

TEST_F (RowsFixture, RowsBeyondTheDataKeepTheirComponent)
{
    DraggableListBoxItem existing;
    juce::Component* plain = new juce::Component();

    // Ownership passes to the model and back: the same row component comes back.
    EXPECT_EQ (model.refreshComponentForRow (7, false, &existing), &existing);
    EXPECT_EQ (model.refreshComponentForRow (7, false, plain), nullptr);   // deleted by the model
    EXPECT_EQ (model.refreshComponentForRow (7, false, nullptr), nullptr);

    std::unique_ptr<juce::Component> made (model.refreshComponentForRow (2, false, nullptr));
    auto* madeRow = dynamic_cast<DraggableListBoxItem*> (made.get());
    ASSERT_NE (madeRow, nullptr);
    EXPECT_EQ (madeRow->getRowNumber(), 2);
}

//==============================================================================
TEST (ListBoxItemPointer, DraggingARowOntoAnotherReordersTheData)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    ListPanel panel ("row-height=\"24\"", 200, 140);
    TestRows rows ({ "Apple", "Banana", "Cherry", "Damson" });
    DraggableRowsModel model (panel.list(), rows);
    panel.list().setModel (&model);
    panel.list().updateContent();
    ASSERT_TRUE (showOnTheDesktop (panel.panel.parent));

    // The first row's entry, dragged onto the lower half of the third row, goes after it.
    auto* first = panel.list().getComponentForRowNumber (0);
    auto* third = panel.list().getComponentForRowNumber (2);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (third, nullptr);

    ASSERT_TRUE (dragWithThePointer (*first, { 40, 12 }, *third, { 40, 18 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return rows.order() == "BananaCherryAppleDamson"; }, 10000))
        << rows.order();

    // And the last one, dropped onto the upper half of the first row, goes before it.
    auto* last = panel.list().getComponentForRowNumber (3);
    auto* top = panel.list().getComponentForRowNumber (0);
    ASSERT_TRUE (dragWithThePointer (*last, { 40, 12 }, *top, { 40, 4 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return rows.order() == "DamsonBananaCherryApple"; }, 10000))
        << rows.order();

    juce::Image shot = panel.panel.parent.createComponentSnapshot (panel.panel.parent.getLocalBounds());
    juce::File (ZRV51_TEST_ARTIFACTS).createDirectory();
    juce::PNGImageFormat().writeImageToStream (shot, *juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("list_box.png").createOutputStream());

    panel.list().setModel (nullptr);
}

} // namespace
} // namespace tavrin::test
