/*
 * Checks the layout editor's edit mode on a window built from the fixture's layout: which items
 * get a resize frame, where clicks go, how a saved position is written back (in percent or pixels,
 * inside a zero-sized container, as one undo step), and where a dropped node or a dropped MIDI
 * controller ends up. Each test builds its own EditedWindow, so lookups by id start from the same
 * tree every time. The last test drives MouseLambdas with raw peer events on two desktop windows
 * to see which presses reach its callbacks.
 */
#include "EditorFixture.h"

#include "layout/engine/ProcessorState.h"
#include "tests/support/TestProcessor.h"

namespace tavrin::test
{
namespace
{

// Looks only at direct children: a resize frame is a BorderDragger added to the item itself, so a
// frame on a nested item does not count for its parent.
bool hasResizeFrame (GuiItem& item)
{
    for (auto* child : item.getChildren())
        if (dynamic_cast<GuiItem::BorderDragger*> (child) != nullptr)
            return true;

    return false;
}

//==============================================================================
TEST (ItemEditMode, OnlyItemsInAContentsContainerGetAResizeFrame)
{
    EditedWindow<> w;
    w.builder.setEditMode (true);

    // Each case pairs an id from the fixture's layout with whether selecting it must add a frame;
    // per the cases, items below "contents" views are framed, while the flexbox view's child and
    // the root are not.
    const struct { const char* id; bool framed; } cases[] = {
        { "gain",   true },    // "contents" parent
        { "inner",  true },    // a view inside a "contents" parent
        { "deep",   true },
        { "inflex", false },   // flexbox parent
        { "root",   false },   // the document's root "View"
    };

    for (const auto& c : cases)
    {
        w.builder.selectNode (w.node (c.id));
        EXPECT_EQ (hasResizeFrame (w.item (c.id)), c.framed) << c.id;
    }

    // Only the selected item keeps one.
    w.builder.selectNode (w.node ("gain"));
    // The cases end with root selected, and deep was framed while it was selected; once gain is
    // selected, deep must have lost its frame.
    EXPECT_TRUE (hasResizeFrame (w.item ("gain")));
    EXPECT_FALSE (hasResizeFrame (w.item ("deep")));
}

TEST (ItemEditMode, EditModeSendsClicksToTheItemNotItsWidget)
{
    EditedWindow<> w;
    auto& slider = w.item ("gain");

    // The tool box's edit button toggles edit mode; dispatching the pending messages lets any
    // asynchronous part of the switch finish before the flags are read.
    w.toolBox->getEditButton().triggerClick();
    dispatchPendingMessages();

    ASSERT_TRUE (w.builder.isEditModeOn());
    // Each flag starts at the opposite of what the test expects, so the checks can only pass on
    // values the calls wrote.
    bool itemClicks = false, itemChildren = false, widgetClicks = true, widgetChildren = true;
    slider.getInterceptsMouseClicks (itemClicks, itemChildren);
    slider.innerComponent()->getInterceptsMouseClicks (widgetClicks, widgetChildren);
    EXPECT_TRUE (itemClicks);
    EXPECT_TRUE (itemChildren);
    EXPECT_FALSE (widgetClicks);
    EXPECT_FALSE (widgetChildren);

    w.toolBox->getEditButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (w.builder.isEditModeOn());
    slider.getInterceptsMouseClicks (itemClicks, itemChildren);
    slider.innerComponent()->getInterceptsMouseClicks (widgetClicks, widgetChildren);
    // Out of edit mode again, the item stops intercepting and its widget takes clicks once more.
    EXPECT_FALSE (itemClicks);
    EXPECT_TRUE (widgetClicks);
}

//==============================================================================
TEST (ItemEditMode, SavedPositionsRoundTripInTheirOwnForm)
{
    EditedWindow<> w;

    // A save with nothing moved (the mouse-up of a click) keeps every item where it is,
    // inside a container whose content area is inset by margin and padding.
    for (const auto* id : { "gain", "pixels", "inner", "deep", "panel" })
    {
        auto& item = w.item (id);
        const auto before = item.getBounds();
        const auto beforeX = item.getConfigNode()[IDs::posX].toString();

        // Three saves repeat the round trip from bounds to text and back; any rounding, or any
        // slip from the panel's margin (5) and padding (7), would add up and move the item.
        for (int i = 0; i < 3; ++i)
            item.savePosition();

        EXPECT_EQ (w.item (id).getBounds(), before) << id;
        EXPECT_EQ (w.item (id).getConfigNode()[IDs::posX].toString().endsWithChar ('%'), beforeX.endsWithChar ('%')) << id;
    }

    // The pixel item's text stays exactly as the layout had it, not rewritten as a float or a
    // percentage.
    EXPECT_EQ (w.node ("pixels")[IDs::posX].toString(), "100");
    EXPECT_EQ (w.node ("pixels")[IDs::posHeight].toString(), "20");

    // A moved item is written back in the form each of its positions had.
    auto& gain = w.item ("gain");
    // gain has its x and width in percent and its y in pixels; moving it by (23, 9) must keep that
    // mix.
    gain.setBounds (gain.getBounds().translated (23, 9));
    const auto moved = gain.getBounds();
    gain.savePosition();

    const auto node = w.node ("gain");
    EXPECT_TRUE (node[IDs::posX].toString().endsWithChar ('%'));
    // y was "15" in pixels, so the 9-pixel move writes 24.
    EXPECT_EQ (node[IDs::posY].toString(), juce::String (15 + 9));
    EXPECT_TRUE (node[IDs::posWidth].toString().endsWithChar ('%'));
    EXPECT_EQ (w.item ("gain").getBounds(), moved);
}

TEST (ItemEditMode, SavingInsideAZeroSizedContainerWritesFiniteNumbers)
{
    EditedWindow<> w;
    // With inner's size zero, turning deep's position back into a percentage of its container
    // would divide by zero.
    w.node ("inner").setProperty (IDs::posWidth, "0", nullptr);
    w.node ("inner").setProperty (IDs::posHeight, "0", nullptr);

    w.node ("deep").setProperty (IDs::posX, "5%", nullptr);
    w.item ("deep").savePosition();

    for (const auto& name : { IDs::posX, IDs::posY, IDs::posWidth, IDs::posHeight })
    {
        // Lower-cased so that any spelling of infinity or not-a-number from the number formatting
        // is caught.
        const auto text = w.node ("deep")[name].toString().toLowerCase();
        EXPECT_FALSE (text.contains ("inf") || text.contains ("nan")) << name.toString() << " = " << text;
    }
}

TEST (ItemEditMode, ADraggedPositionIsOneUndoableChange)
{
    EditedWindow<> w;
    auto& undo = w.builder.getUndoManager();
    // Cleared first, so the single undo below must bring back the layout's own position and
    // nothing older is left to undo.
    undo.clearUndoHistory();

    auto& pixels = w.item ("pixels");
    // Both saves fall into this one transaction, the way repeated saves during one drag would.
    undo.beginNewTransaction ("Drag component position");
    pixels.setTopLeftPosition (130, 90);
    pixels.savePosition();
    pixels.setTopLeftPosition (140, 95);
    w.item ("pixels").savePosition();

    EXPECT_EQ (w.node ("pixels")[IDs::posX].toString(), "140");
    ASSERT_TRUE (undo.undo());
    // One undo reverts both saves: 100 is the layout's pos-x, not the 130 written by the first
    // save.
    EXPECT_EQ (w.node ("pixels")[IDs::posX].toString(), "100");
    EXPECT_EQ (w.node ("pixels")[IDs::posY].toString(), "100");
    EXPECT_FALSE (undo.canUndo());
}

//==============================================================================
TEST (ItemEditMode, ADroppedNodeGoesIntoAViewOrBeforeAnItem)
{
    EditedWindow<> w;
    auto& undo = w.builder.getUndoManager();

    // Onto an item: just before it in its parent.
    w.item ("pixels").itemDropped (dragOf (R"(<Label id="new"/>)"));
    auto panel = w.node ("panel");
    // panel holds gain, pixels and inner; the new label goes between gain and pixels, at index 1.
    ASSERT_EQ (panel.getNumChildren(), 4);
    EXPECT_EQ (panel.getChild (1)[IDs::id].toString(), "new");
    EXPECT_EQ (panel.getChild (2)[IDs::id].toString(), "pixels");
    EXPECT_NE (w.builder.findItemById ("new"), nullptr);

    // Undoing the drop also removes the item that was built for the new node.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (panel.getNumChildren(), 3);
    EXPECT_EQ (w.builder.findItemById ("new"), nullptr);

    // Onto a view: its last child. Text that is no XML does nothing.
    w.item ("inner").itemDropped (dragOf (R"(<Slider id="added"/>)"));
    // inner already holds deep at index 0, so a drop on a view appends at index 1.
    EXPECT_EQ (w.node ("inner").getChild (1)[IDs::id].toString(), "added");
    // A description that does not parse as XML adds nothing; inner keeps its two children.
    w.item ("inner").itemDropped (dragOf ("not a node"));
    EXPECT_EQ (w.node ("inner").getNumChildren(), 2);

    // The selected node, dropped onto another item, moves there.
    w.builder.selectNode (w.node ("inflex"));
    // The description "selected" stands for the builder's selected node: inflex leaves the flex
    // view and is appended to inner after deep and added.
    w.item ("inner").itemDropped (dragOf ("selected"));
    EXPECT_EQ (w.node ("inner").getChild (2)[IDs::id].toString(), "inflex");
    EXPECT_EQ (w.node ("flex").getNumChildren(), 0);
}

TEST (ItemEditMode, MovingANodeIntoItsOwnSubtreeChangesNothing)
{
    EditedWindow<> w;
    // A deep copy of the whole tree, compared after every refused move to show that nothing
    // changed anywhere.
    const auto before = w.builder.getGuiTree().createCopy();

    auto panel = w.node ("panel");
    // An index of -1 places the node inside a view target or next to a non-view one; every target
    // here is panel itself or lies below it.
    const struct { juce::ValueTree target; int index; } refused[] = {
        { w.node ("inner"), -1 },   // a view below it
        { w.node ("deep"), -1 },    // next to a node below it
        { panel, 0 },               // itself
    };

    for (const auto& c : refused)
    {
        EXPECT_FALSE (w.builder.moveNodeInTree (panel, c.target, c.index));
        EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
    }

    // Dropping the selected view onto an item inside it.
    w.builder.selectNode (panel);
    // The same refusal through a drop: the selected panel dropped on deep, which lies inside it,
    // leaves the tree and its items in place.
    w.item ("deep").itemDropped (dragOf ("selected"));
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
    EXPECT_NE (w.builder.findItemById ("deep"), nullptr);

    // Next to a target that has no parent there is no place: the node stays.
    EXPECT_FALSE (w.builder.moveNodeInTree (w.node ("pixels"), juce::ValueTree ("Label"), -1));
    // A freshly made ValueTree has no parent, so there is no place beside it for pixels.
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
}

//==============================================================================
TEST (ItemEditMode, AControllerDroppedOnABoundSliderIsMappedToItsParameter)
{
    zrv51test::TestProcessor processor;
    // The ProcessorState window binds gain's parameter attribute to the test processor, which the
    // controller mapping needs.
    EditedWindow<ProcessorState> w (editedLayout, processor);
    auto& mapper = w.state.getMidiMapper();
    auto& gain = w.item ("gain");

    // The text after "dragCC:" is the controller number; entering before dropping follows the
    // order in which the framework delivers a drag.
    gain.itemDragEnter (dragOf ("dragCC:21"));
    gain.itemDropped (dragOf ("dragCC:21"));
    const auto mapped = mapper.getParametersForController (21);
    ASSERT_EQ (mapped.size(), 1u);
    EXPECT_EQ (mapped.front(), processor.gain);

    // Controller 0, and an item without a parameter, map nothing.
    gain.itemDropped (dragOf ("dragCC:0"));
    // Controller 0, and an item with no bound parameter, both leave the mapper without entries.
    EXPECT_TRUE (mapper.getParametersForController (0).empty());
    w.item ("pixels").itemDropped (dragOf ("dragCC:22"));
    EXPECT_TRUE (mapper.getParametersForController (22).empty());

    // Nothing of a controller drop lands in the layout.
    EXPECT_EQ (w.node ("panel").getNumChildren(), 3);
}

TEST (ItemEditMode, AControllerHoveringOverABoundSliderShowsTheParameterName)
{
    zrv51test::TestProcessor processor;
    EditedWindow<ProcessorState> w (editedLayout, processor);
    auto& gain = w.item ("gain");
    gain.setSize (120, 60);

    // Counts strongly red pixels (red above 200, green and blue below 60) in a snapshot that
    // includes child components, as a measure of what the hover draws.
    const auto redPixels = [&gain]
    {
        auto image = gain.createComponentSnapshot (gain.getLocalBounds(), true, 1.0f);
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60)
                    ++count;

        return count;
    };

    // Hovering must add more than 10 such pixels, and leaving must restore exactly the earlier
    // count.
    const auto before = redPixels();
    gain.itemDragEnter (dragOf ("dragCC:5"));
    EXPECT_GT (redPixels(), before + 10);
    gain.itemDragExit (dragOf ("dragCC:5"));
    EXPECT_EQ (redPixels(), before);
}

} // namespace
} // namespace tavrin::test

#include "layout/engine/MouseLambdas.h"

namespace tavrin::test
{
namespace
{

TEST (MouseLambdas, ForwardsTheAttachedComponentsClicksOnly)
{
    juce::Component first, second, child;
    first.setBounds (0, 0, 60, 60);
    second.setBounds (100, 0, 60, 60);
    first.addAndMakeVisible (child);
    child.setBounds (0, 0, 20, 20);

    // Both components go on the desktop so that each has a peer to take raw mouse events.
    for (auto* window : { &first, &second })
    {
        window->addToDesktop (0);
        window->setVisible (true);
    }

    juce::StringArray calls;
    auto mouse = std::make_unique<MouseLambdas>();
    mouse->onMouseDown   = [&] (const juce::MouseEvent& e) { calls.add ("down " + juce::String (e.x)); };
    mouse->onMouseUp     = [&] (const juce::MouseEvent&)   { calls.add ("up"); };
    mouse->onDoubleClick = [&] (const juce::MouseEvent&)   { calls.add ("double"); };

    // A clock kept by the test, ahead of the real one, gives every event a timestamp it controls.
    auto time = juce::Time::getMillisecondCounter() + 10000.0;

    // A press and a release at one point of the window, each 50 ms after the previous event, so
    // two consecutive clicks fall within a double click.
    const auto click = [&time] (juce::Component& window, juce::Point<float> at)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto type = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (type, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, (juce::int64) (time += 50));
        peer->handleMouseEvent (type, at, {}, 1.0f, 0.0f, (juce::int64) (time += 50));
    };

    mouse->attachTo (&first);
    click (first, { 40.0f, 40.0f });
    click (first, { 40.0f, 40.0f });   // the second press of a double click
    // The child covers (0, 0) to (20, 20) and takes this press, so nothing reaches the callbacks.
    click (first, { 5.0f, 5.0f });     // on the child: not forwarded
    click (second, { 40.0f, 40.0f });
    // "down 40" is the x in first's own coordinates; only the second press completes a double
    // click, reported after its release.
    EXPECT_EQ (calls.joinIntoString (","), juce::String ("down 40,up,down 40,up,double"));

    calls.clear();
    // A second's gap keeps the next presses from counting as further clicks of the earlier ones.
    time += 1000;
    // Re-attaching moves the callbacks to second, so presses on first no longer reach them.
    mouse->attachTo (&second);
    click (first, { 40.0f, 40.0f });
    click (second, { 30.0f, 30.0f });
    EXPECT_EQ (calls.joinIntoString (","), juce::String ("down 30,up"));

    // Destroyed, it leaves its component.
    mouse.reset();
    time += 1000;
    click (second, { 30.0f, 30.0f });
    EXPECT_EQ (calls.size(), 2);
}

} // namespace
} // namespace tavrin::test
