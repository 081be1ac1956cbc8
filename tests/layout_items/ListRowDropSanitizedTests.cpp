// A drop refreshes the list, and the refresh deletes every row component, the one that
// took the drop included. This binary builds the rows' code with AddressSanitizer, so a
// row that touched itself after the refresh would stop the test with a use-after-free.

#include <gtest/gtest.h>

#include "TestRows.h"

namespace tavrin::test
{
namespace
{

TEST (ListRowDropSanitized, TheDroppedOnRowIsNotTouchedAfterTheRefresh)
{
    TestRows rows ({ "A", "B", "C", "D" });
    DraggableListBox list;
    DraggableRowsModel model (list, rows);
    list.setRowHeight (20);
    list.setModel (&model);
    list.setBounds (0, 0, 160, 100);
    list.setVisible (true);   // a hidden list does not refresh its rows
    list.updateContent();

    const struct { int from, onto, y; const char* expected; } drops[] =
    {
        { 0, 2,  5, "BACD" },
        { 1, 3, 15, "BCDA" },
        { 2, 2, 15, "BCDA" },   // onto itself
    };

    for (const auto& d : drops)
    {
        auto* source = dynamic_cast<DraggableListBoxItem*> (list.getComponentForRowNumber (d.from));
        auto* target = dynamic_cast<DraggableListBoxItem*> (list.getComponentForRowNumber (d.onto));
        ASSERT_NE (source, nullptr);
        ASSERT_NE (target, nullptr);

        juce::Component::SafePointer<juce::Component> watchTarget (target);
        target->itemDropped ({ DraggableListBoxItem::dragDescription, source, { 10, d.y } });

        EXPECT_EQ (rows.order(), d.expected);
        EXPECT_EQ (watchTarget.getComponent(), nullptr) << "the refresh replaces the rows";
    }

    list.setModel (nullptr);
}

} // namespace
} // namespace tavrin::test
