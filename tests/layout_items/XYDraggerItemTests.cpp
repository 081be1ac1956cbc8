// The XY dragger and MIDI-learn items: the handle placed from two values, its guide lines
// and hit area from the layout, and both items driven by the real pointer, bound to a
// test processor's parameters through a processor state.

#include "PointerInput.h"

#include "layout/engine/ProcessorState.h"
#include "layout/items/MidiItems.h"
#include "layout/items/SliderItem.h"
#include "layout/items/XYDraggerItem.h"
#include "tests/support/TestProcessor.h"

namespace tavrin::test
{
namespace
{

/** A layout built on a processor state over the test processor, under a parent that is a
    drag-and-drop container, as a plug-in's editor would be. */
struct ProcessorPanel
{
    ProcessorPanel (const juce::String& layoutText, int width, int height)
    {
        parent.setSize (width, height);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (layoutText.toRawUTF8());
        builder.buildUnderParent (parent);
    }

    // A menu that a failed check left open would take the next test's pointer.
    ~ProcessorPanel()     { juce::PopupMenu::dismissAllActiveMenus(); }

    template <typename ItemType>
    ItemType& item (const juce::String& id)
    {
        auto* found = builder.findItemById<ItemType> (id);

        if (found == nullptr)
            throw std::runtime_error (("no item of the expected type: " + id).toStdString());

        return *found;
    }

    struct DropParent  : public PanelParent, public juce::DragAndDropContainer {};

    zrv51test::TestProcessor processor;
    DropParent parent;
    ProcessorState state { processor };
    GuiBuilder builder { state };
};

juce::String xyLayout (const juce::String& attributes)
{
    return layoutWith ("<XYDragComponent id=\"xy\" " + attributes + "/>");
}

TEST (XYDraggerItem, HandleSitsAtWidthTimesXAndHeightTimesOneMinusY)
{
    // Unbound, the attachments keep the values; bound, the parameters' ranges map them.
    ItemPanel plain (xyLayout (""), 200, 100);
    auto& free = plain.item<XYDraggerItem> ("xy").getDragger();
    free.getXAttachment().setNormalisedValue (0.25f);
    free.getYAttachment().setNormalisedValue (0.75f);
    EXPECT_EQ (juce::Point<int> (free.getHandleX(), free.getHandleY()), juce::Point<int> (50, 25));

    free.getXAttachment().setNormalisedValue (1.7f);   // kept within 0..1 without a parameter
    EXPECT_EQ (free.getHandleX(), 200);

    ProcessorPanel bound (xyLayout ("parameter-x=\"gain\" parameter-y=\"level\""), 200, 100);
    auto& xy = bound.item<XYDraggerItem> ("xy").getDragger();
    bound.processor.gain->setValueNotifyingHost (bound.processor.gain->convertTo0to1 (3.0f));
    bound.processor.level->setValueNotifyingHost (0.9f);
    EXPECT_EQ (juce::Point<int> (xy.getHandleX(), xy.getHandleY()), juce::Point<int> (60, 10));
}

TEST (XYDraggerItem, CrosshairDecidesTheLinesAndWhatTakesClicks)
{
    const struct { const char* crosshair; bool vertical, horizontal; } cases[] =
    {
        { nullptr,         true,  true  },
        { "crosshair",     true,  true  },
        { "crosshiar",     true,  true  },   // misspelt: both
        { "no-crosshair",  false, false },
        { "vertical",      false, true  },   // only the line that drags y
        { "horizontal",    true,  false },   // only the line that drags x
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.crosshair != nullptr ? c.crosshair : "(absent)");
        ItemPanel panel (xyLayout (c.crosshair != nullptr ? juce::String ("xy-crosshair=\"") + c.crosshair + "\"" : juce::String()), 200, 100);
        auto& xy = panel.item<XYDraggerItem> ("xy").getDragger();
        xy.getXAttachment().setNormalisedValue (0.5f);
        xy.getYAttachment().setNormalisedValue (0.5f);   // handle at (100, 50)

        EXPECT_EQ (xy.isVerticalLineShown(), c.vertical);
        EXPECT_EQ (xy.isHorizontalLineShown(), c.horizontal);

        // The handle takes clicks within radius x sense factor (4 x 2), the lines within
        // sense factor + 1 of them; nothing else does.
        EXPECT_TRUE (xy.hitTest (107, 50));
        EXPECT_FALSE (xy.hitTest (109, 53));   // just beyond the handle and both lines
        EXPECT_EQ (xy.hitTest (102, 5), c.vertical);
        EXPECT_EQ (xy.hitTest (10, 52), c.horizontal);
        EXPECT_FALSE (xy.hitTest (10, 10));
    }

    ItemPanel jumping (xyLayout ("xy-crosshair=\"no-crosshair\" xy-jump-to-click=\"1\" xy-radius=\"10\" xy-sense-factor=\"3\""), 200, 100);
    auto& xy = jumping.item<XYDraggerItem> ("xy").getDragger();
    EXPECT_TRUE (xy.hitTest (10, 10));
    EXPECT_FLOAT_EQ (xy.getRadius(), 10.0f);
    EXPECT_FLOAT_EQ (xy.getSenseFactor(), 3.0f);
}

TEST (XYDraggerItem, LinesStopShortOfTheHandleAndOfANearEdge)
{
    ItemPanel panel (xyLayout ("xy-horizontal=\"ffff0000\" xy-vertical=\"ff0000ff\" xy-drag-handle=\"ff00ff00\""), 200, 100);
    auto& xy = panel.item<XYDraggerItem> ("xy").getDragger();
    xy.getXAttachment().setNormalisedValue (0.03f);   // handle x 6: closer than 1.8 x radius to the left edge
    xy.getYAttachment().setNormalisedValue (0.5f);
    ASSERT_EQ (xy.getHandleX(), 6);

    const auto image = renderComponent (xy);
    const auto red = juce::Colour (0xffff0000), blue = juce::Colour (0xff0000ff), green = juce::Colour (0xff00ff00);

    EXPECT_TRUE (pixelIs (image, 6, 50, green));      // the handle
    EXPECT_TRUE (pixelIs (image, 6, 10, red));        // the vertical line (drags x)
    EXPECT_TRUE (pixelIs (image, 6, 90, red));
    EXPECT_TRUE (pixelIs (image, 150, 50, blue));     // the horizontal line's right part
    EXPECT_TRUE (pixelIs (image, 1, 50, juce::Colours::transparentBlack));   // no left part
    EXPECT_TRUE (pixelIs (image, 6, 43, juce::Colours::transparentBlack));   // the gap above the handle
}

//==============================================================================
TEST (XYDraggerPointer, DraggingTheHandleMovesBothParametersAndJumpToClickFollows)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    ProcessorPanel panel ("<?xml version=\"1.0\"?><layout><View display=\"flexbox\" flex-direction=\"column\">"
                          "<XYDragComponent id=\"xy\" flex-grow=\"1\" parameter-x=\"gain\" parameter-y=\"level\" right-click=\"mode\"/>"
                          "<XYDragComponent id=\"free\" flex-grow=\"1\" xy-jump-to-click=\"1\"/>"
                          "</View></layout>", 200, 200);
    auto& xy = panel.item<XYDraggerItem> ("xy").getDragger();
    auto& free = panel.item<XYDraggerItem> ("free").getDragger();
    ASSERT_EQ (xy.getBounds().getHeight(), 100);
    ASSERT_TRUE (showOnTheDesktop (panel.parent));

    // Handle at gain 0 and level 0.5: (0, 50). Dragged to (150, 20): gain 7.5 snaps to 8,
    // level 0.8.
    ASSERT_TRUE (dragWithThePointer (xy, { xy.getHandleX() + 1, xy.getHandleY() }, xy, { 150, 20 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.processor.gain->get() == 8.0f; }, 10000))
        << panel.processor.gain->get();
    EXPECT_NEAR (panel.processor.level->get(), 0.8f, 0.011f);
    EXPECT_EQ (juce::Point<int> (xy.getHandleX(), xy.getHandleY()), juce::Point<int> (160, 20));

    // The vertical line drags x only.
    const auto levelBefore = panel.processor.level->get();
    ASSERT_TRUE (dragWithThePointer (xy, { xy.getHandleX(), 80 }, xy, { 50, 95 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.processor.gain->get() == 3.0f; }, 10000))
        << panel.processor.gain->get();
    EXPECT_FLOAT_EQ (panel.processor.level->get(), levelBefore);

    // Unbound and jumping: a click anywhere moves the handle there, and a drag follows.
    ASSERT_TRUE (clickWithThePointer (free, { 40, 70 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return free.getHandleX() == 40 && free.getHandleY() == 70; }, 10000))
        << free.getHandleX() << ", " << free.getHandleY();
    ASSERT_TRUE (dragWithThePointer (free, { 120, 30 }, free, { 180, 90 }));
    EXPECT_EQ (juce::Point<int> (free.getHandleX(), free.getHandleY()), juce::Point<int> (180, 90));

    juce::File (ZRV51_TEST_ARTIFACTS).createDirectory();
    juce::PNGImageFormat().writeImageToStream (panel.parent.createComponentSnapshot (panel.parent.getLocalBounds()),
        *juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("xy_dragger.png").createOutputStream());
}

/** The leaf components of the pop-up menu that is showing, top to bottom: its items. */
juce::Array<juce::Component*> showingMenuItems (const juce::Component& exceptWindow)
{
    juce::Array<juce::Component*> items;

    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        if (c.getNumChildComponents() == 0 && c.getHeight() > 0)
            items.add (&c);

        for (auto* child : c.getChildren())
            collect (*child);
    };

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* window = juce::Desktop::getInstance().getComponent (i); window != &exceptWindow && window->isShowing())
            collect (*window);

    std::sort (items.begin(), items.end(), [] (auto* a, auto* b) { return a->getScreenY() < b->getScreenY(); });
    return items;
}

TEST (XYDraggerPointer, ARightClickOffersTheValueTextsAndLeavesTheHandle)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    // Accessible, so that its menu is too.
    ProcessorPanel panel (xyLayout ("parameter-x=\"gain\" parameter-y=\"level\" right-click=\"mode\" xy-jump-to-click=\"1\" accessibility=\"1\""), 200, 100);
    auto& xy = panel.item<XYDraggerItem> ("xy").getDragger();
    ASSERT_TRUE (showOnTheDesktop (panel.parent));
    const auto handle = juce::Point<int> (xy.getHandleX(), xy.getHandleY());

    // The right button, pressed on the pad, opens the menu of the choice's value texts.
    ASSERT_TRUE (movePointerTo (xy, { 120, 40 }));
    ASSERT_TRUE (pressButton (3));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return showingMenuItems (panel.parent).size() == 3; }, 10000))
        << showingMenuItems (panel.parent).size();
    const auto menuShownAt = juce::Time::getMillisecondCounter();
    EXPECT_EQ (juce::Point<int> (xy.getHandleX(), xy.getHandleY()), handle);

    // The entry of the current value carries the tick.
    const auto items = showingMenuItems (panel.parent);
    const auto checked = [] (juce::Component* item)
    {
        auto* handler = item->getAccessibilityHandler();
        return handler != nullptr && handler->getCurrentState().isChecked();
    };
    EXPECT_TRUE (checked (items[0]));
    EXPECT_FALSE (checked (items[1]) || checked (items[2]));

    // Held down, the button moves onto "blue", the third value text, which lights up
    // (it no longer looks like "green" above it) ...
    auto* blue = items[2];
    const auto lit = [&]
    {
        const auto a = blue->createComponentSnapshot (blue->getLocalBounds());
        const auto b = items[1]->createComponentSnapshot (items[1]->getLocalBounds());
        return a.getPixelAt (4, a.getHeight() / 2) != b.getPixelAt (4, b.getHeight() / 2);
    };
    ASSERT_FALSE (lit());
    ASSERT_TRUE (movePointerTo (*blue, blue->getLocalBounds().getCentre()));
    ASSERT_TRUE (deliverMessagesUntil (lit, 10000));

    // ... and is released there, which sets the choice parameter. The menu takes no
    // release in its first 250 ms, and it reads the buttons by polling them: on a busy
    // machine a press and release can fall between two polls, and the menu, still open,
    // takes another click.
    deliverMessagesUntil ([&] { return juce::Time::getMillisecondCounter() > menuShownAt + 300; }, 1000);
    ASSERT_TRUE (releaseButton (3));

    for (int attempt = 0; attempt < 3 && panel.processor.mode->getIndex() != 2; ++attempt)
    {
        if (deliverMessagesUntil ([&] { return panel.processor.mode->getIndex() == 2; }, 3000)
             || showingMenuItems (panel.parent).size() != 3)
            break;

        ASSERT_TRUE (pressButton (1));
        deliverMessagesUntil ([&] { return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }, 3000);
        ASSERT_TRUE (releaseButton (1));
    }

    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.processor.mode->getIndex() == 2; }, 3000))
        << panel.processor.mode->getIndex();
    EXPECT_EQ (juce::Point<int> (xy.getHandleX(), xy.getHandleY()), handle);
}

//==============================================================================
TEST (MidiLearnItem, BlankAndInertWithoutAProcessorState)
{
    ItemPanel panel (layoutWith ("<MidiLearn id=\"learn\"/>"), 120, 40);
    auto& learn = panel.item<MidiLearnItem> ("learn").getMidiLearn();
    EXPECT_EQ (learn.getProcessorState(), nullptr);

    const auto image = renderComponent (learn);
    EXPECT_TRUE (boundsOfPixels (image, [] (juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());

    ProcessorPanel withState (layoutWith ("<MidiLearn id=\"learn\"/>"), 120, 40);
    auto& shown = withState.item<MidiLearnItem> ("learn").getMidiLearn();
    EXPECT_EQ (shown.getProcessorState(), &withState.state);
    EXPECT_FALSE (boundsOfPixels (renderComponent (shown), [] (juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());
}

TEST (MidiLearnPointer, DraggingTheLastControllerOntoASliderMapsItToItsParameter)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    ProcessorPanel panel ("<?xml version=\"1.0\"?><layout><View display=\"flexbox\" flex-direction=\"column\">"
                          "<MidiLearn id=\"learn\" flex-grow=\"1\"/>"
                          "<Slider id=\"level\" parameter=\"level\" flex-grow=\"1\"/>"
                          "</View></layout>", 200, 120);
    auto& learn = panel.item<MidiLearnItem> ("learn").getMidiLearn();
    auto& slider = panel.item<SliderItem> ("level");
    ASSERT_TRUE (showOnTheDesktop (panel.parent));

    // No controller yet: nothing to drag.
    ASSERT_TRUE (dragWithThePointer (learn, { 100, 30 }, slider, { 100, 30 }));
    EXPECT_TRUE (panel.state.getMidiMapper().getParametersForController (7).empty());

    panel.state.getMidiMapper().setLastController (7);
    ASSERT_TRUE (dragWithThePointer (learn, { 100, 30 }, slider, { 100, 30 }));
    const auto mapped = panel.state.getMidiMapper().getParametersForController (7);
    ASSERT_EQ (mapped.size(), 1u);
    EXPECT_EQ (mapped.front(), panel.processor.level);
}

} // namespace
} // namespace tavrin::test
