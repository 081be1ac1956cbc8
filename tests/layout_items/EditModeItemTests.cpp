// Edit mode over the items: a click goes to the item, which the layout editor selects and
// drags, never to its widget. Every item type, by the framework's hit test, and the XY
// dragger, whose widget has a hit test of its own, with the real pointer.

#include "PointerInput.h"

#include "layout/items/XYDraggerItem.h"

namespace tavrin::test
{
namespace
{

/** Whether a component is another or inside it. */
bool isOrIsInside (const juce::Component* c, const juce::Component& other)
{
    return c == &other || other.isParentOf (c);
}

// Sixteen item types (the XY dragger twice, the second jumping to clicks), each 80 by 60
// in a "contents" root, five to a row.
TEST (ItemEditMode, NoWidgetOfAnyItemTypeTakesAClick)
{
    const char* const elements[] = {
        "Slider", "Label text=\"label\"", "ImageButton", "ProgressBar", "ToggleButton",
        "TextButton text=\"button\"", "ComboBox", "XYDragComponent", "XYDragComponent xy-jump-to-click=\"1\"",
        "KeyboardComponent", "DrumpadComponent", "MidiLearn", "ListBox", "WebBrowserComponent",
        "Plot", "Meter", "EqComponent"
    };

    juce::String children;
    int index = 0;

    for (auto* element : elements)
    {
        children << "<" << element << " id=\"item" << index << "\" pos-x=\"" << (index % 5) * 80
                 << "\" pos-y=\"" << (index / 5) * 60 << "\" pos-width=\"80\" pos-height=\"60\"/>";
        ++index;
    }

    ItemPanel panel (layoutWith (children), 400, 240);
    panel.parent.setVisible (true);   // the framework finds nothing in a hidden component

    // Where the framework delivers a press at each point of an item (every third pixel).
    const auto targetsOf = [&] (GuiItem& item)
    {
        juce::Array<juce::Component*> targets;

        for (int y = 0; y < item.getHeight(); y += 3)
            for (int x = 0; x < item.getWidth(); x += 3)
                targets.addIfNotAlreadyThere (panel.parent.getComponentAt (panel.parent.getLocalPoint (&item, juce::Point<int> (x, y))));

        return targets;
    };

    for (int i = 0; i < index; ++i)
    {
        SCOPED_TRACE (elements[i]);
        auto* item = panel.builder.findItemById ("item" + juce::String (i));
        ASSERT_NE (item, nullptr);

        // Outside edit mode the widget takes presses (the web view has none until shown).
        if (auto* widget = item->innerComponent())
        {
            const auto targets = targetsOf (*item);
            EXPECT_TRUE (std::any_of (targets.begin(), targets.end(), [&] (auto* c) { return isOrIsInside (c, *widget); }));
        }

        panel.builder.setEditMode (true);
        const auto targets = targetsOf (*item);
        panel.builder.setEditMode (false);

        ASSERT_EQ (targets.size(), 1);
        EXPECT_EQ (targets.getFirst(), item);
    }
}

TEST (XYDraggerEditMode, AClickSelectsTheItemAndADragMovesItNotTheHandle)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    ItemPanel panel (layoutWith ("<XYDragComponent id=\"xy\" pos-x=\"20\" pos-y=\"20\" pos-width=\"160\" pos-height=\"100\"/>"
                                 "<XYDragComponent id=\"jump\" xy-jump-to-click=\"1\" pos-x=\"200\" pos-y=\"20\" pos-width=\"100\" pos-height=\"100\"/>"),
                     320, 200);
    auto& item = panel.item<XYDraggerItem> ("xy");
    auto& xy = item.getDragger();
    auto& jumpItem = panel.item<XYDraggerItem> ("jump");
    auto& jump = jumpItem.getDragger();

    xy.getXAttachment().setNormalisedValue (0.5f);
    xy.getYAttachment().setNormalisedValue (0.5f);
    const juce::Point<int> handle (xy.getHandleX(), xy.getHandleY());
    ASSERT_EQ (handle, juce::Point<int> (80, 50));

    panel.builder.setEditMode (true);
    ASSERT_TRUE (showOnTheDesktop (panel.parent));

    const auto handleStays = [&]
    {
        return xy.getXAttachment().getValue() == 0.5f && xy.getYAttachment().getValue() == 0.5f;
    };

    // A click on the handle selects the item.
    ASSERT_TRUE (clickWithThePointer (xy, handle));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.builder.getSelectedNode() == item.getConfigNode(); }, 5000));
    EXPECT_TRUE (handleStays());

    // Selected in a "contents" container, it is dragged by the handle: the item moves, in
    // the document too, and the handle stays where it was in the pad.
    ASSERT_TRUE (dragWithThePointer (xy, handle, xy, handle + juce::Point<int> (40, 30)));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return item.getPosition() == juce::Point<int> (60, 50); }, 5000))
        << item.getPosition().toString();
    EXPECT_EQ (item.getConfigNode().getProperty (IDs::posX).toString(), "60");
    EXPECT_EQ (item.getConfigNode().getProperty (IDs::posY).toString(), "50");
    EXPECT_TRUE (handleStays());

    // A pad that jumps to clicks does not jump in edit mode: the click selects it.
    const juce::Point<int> jumpHandle (jump.getHandleX(), jump.getHandleY());
    ASSERT_TRUE (clickWithThePointer (jump, { 20, 30 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.builder.getSelectedNode() == jumpItem.getConfigNode(); }, 5000));
    EXPECT_EQ (juce::Point<int> (jump.getHandleX(), jump.getHandleY()), jumpHandle);

    // Out of edit mode the pad takes its clicks again (elsewhere: xdotool waits for a move
    // to where the pointer already is).
    panel.builder.setEditMode (false);
    ASSERT_TRUE (clickWithThePointer (jump, { 30, 40 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return jump.getHandleX() == 30 && jump.getHandleY() == 40; }, 5000))
        << jump.getHandleX() << ", " << jump.getHandleY();
}

} // namespace
} // namespace tavrin::test
