// The keyboard and drum pad items: both play into the GUI state's keyboard state, the
// drum pad's grid and notes come from the layout, and both answer the real pointer.

#include "PointerInput.h"

#include "layout/items/MidiItems.h"

namespace tavrin::test
{
namespace
{

/** Every note-on and note-off the keyboard state reports, in order. */
struct NoteLog  : public juce::MidiKeyboardState::Listener
{
    // Registers with the state on construction and unregisters in the destructor, so a log must be
    // destroyed before the keyboard state it watches; each test makes it after the panel, so it
    // goes first.
    explicit NoteLog (juce::MidiKeyboardState& s) : state (s)   { state.addListener (this); }
    ~NoteLog() override                                          { state.removeListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        // The velocity is written with two decimals, so a full-velocity press reads as "1.00" in
        // the expected strings.
        events.add ("on " + juce::String (channel) + " " + juce::String (note) + " " + juce::String (velocity, 2));
    }

    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        // The note-off velocity is left out, so only the channel and the note are compared.
        events.add ("off " + juce::String (channel) + " " + juce::String (note));
    }

    juce::MidiKeyboardState& state;
    juce::StringArray events;
};

// Joins the pads' notes in pad index order, so three pads from root 60 give "60 61 62".
juce::String notesOf (MidiDrumpadComponent& pad)
{
    juce::StringArray notes;

    for (int i = 0; i < pad.getNumPads(); ++i)
        notes.add (juce::String (pad.getPad (i)->getNote()));

    return notes.joinIntoString (" ");
}

TEST (DrumpadItem, GridAndNotesFromTheLayout)
{
    // With no attributes the grid is 3 by 3 from note 60; zero rows and negative columns both come
    // out as one, which leaves a single pad on the default root.
    const struct { const char* attributes; int rows, columns; const char* notes; } cases[] =
    {
        { "",                                          3, 3, "60 61 62 63 64 65 66 67 68" },
        { "pad-rows=\"0\" pad-columns=\"-4\"",         1, 1, "60" },
        { "pad-rows=\"2\" pad-columns=\"4\" pad-root-note=\"36\"", 2, 4, "36 37 38 39 40 41 42 43" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ItemPanel panel (layoutWith (juce::String ("<DrumpadComponent id=\"pads\" ") + c.attributes + "/>"), 240, 120);
        auto& pads = panel.item<DrumpadItem> ("pads").getDrumpad();

        EXPECT_EQ (pads.getNumRows(), c.rows);
        EXPECT_EQ (pads.getNumColumns(), c.columns);
        EXPECT_EQ (notesOf (pads), c.notes);

        // The root note at the top left, rising to the right and then downwards.
        const auto cellWidth = pads.getWidth() / c.columns, cellHeight = pads.getHeight() / c.rows;
        // For the 2 by 4 case, last is 7: column 7 % 4 = 3 and row 7 / 4 = 1, so the last pad sits
        // one cell down at the right end. This confirms the row-major order.
        const auto last = pads.getNumPads() - 1;
        EXPECT_EQ (pads.getPad (last)->getBounds(),
                   juce::Rectangle<int> (cellWidth * (last % c.columns), cellHeight * (last / c.columns), cellWidth, cellHeight));
    }
}

TEST (DrumpadItem, NarrowPadsLeaveTheRemainderAsBackground)
{
    ItemPanel panel (layoutWith ("<DrumpadComponent id=\"pads\" pad-rows=\"1\" pad-columns=\"3\""
                                 " drumpad-background=\"ff0000ff\"/>"), 10, 20);
    auto& pads = panel.item<DrumpadItem> ("pads").getDrumpad();
    ASSERT_EQ (pads.getWidth(), 10);

    // Ten pixels over three columns gives pads three wide at x 0, 3 and 6, leaving column 9
    // uncovered.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (pads.getPad (i)->getBounds(), juce::Rectangle<int> (3 * i, 0, 3, 20));

    const auto image = renderComponent (pads);
    // Column 9 lies past the last pad, so it shows the drumpad-background colour.
    EXPECT_TRUE (pixelIs (image, 9, 10, juce::Colour (0xff0000ff)));
}

TEST (DrumpadItem, PadsBeyondTheMidiRangePlayNothing)
{
    // Root note + pad index can leave 0..127 at either end; those pads stay silent.
    ItemPanel panel (layoutWith ("<DrumpadComponent id=\"high\" pad-rows=\"1\" pad-columns=\"4\" pad-root-note=\"126\"/>"
                                 "<DrumpadComponent id=\"low\" pad-rows=\"1\" pad-columns=\"4\" pad-root-note=\"-2\"/>"), 200, 50);
    auto& state = panel.state.getKeyboardState();
    NoteLog log (state);

    for (const auto* id : { "high", "low" })
    {
        auto& pads = panel.item<DrumpadItem> (id).getDrumpad();

        for (int i = 0; i < pads.getNumPads(); ++i)
        {
            auto* pad = pads.getPad (i);
            // Root 126 gives notes 126 to 129 and root -2 gives -2 to 1; only the notes inside
            // 0..127 may leave their pad enabled.
            const auto playable = juce::isPositiveAndBelow (pad->getNote(), 128);
            EXPECT_EQ (pad->isEnabled(), playable) << "note " << pad->getNote();

            // What a press would do, even on a pad that takes no clicks.
            const auto source = juce::Desktop::getInstance().getMainMouseSource();
            // The event is built by hand and mouseDown is called directly, so disabled pads
            // receive the press as well. The log then shows that they still play nothing.
            const juce::MouseEvent press (source, { 5.0f, 5.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                          pad, pad, juce::Time::getCurrentTime(), { 5.0f, 5.0f },
                                          juce::Time::getCurrentTime(), 1, false);
            pad->mouseDown (press);
            pad->mouseUp (press);
        }
    }

    // Only the four in-range notes appear, each as an on followed by its off, in pad order with
    // the "high" pads first.
    EXPECT_EQ (log.events.joinIntoString (", "), "on 1 126 1.00, off 1 126, on 1 127 1.00, off 1 127, "
                                                 "on 1 0 1.00, off 1 0, on 1 1 1.00, off 1 1");
}

TEST (KeyboardItem, KeyWidthAndOrientationFromTheLayout)
{
    using KB = juce::MidiKeyboardComponent;
    // An orientation value outside the known ones, such as "vertical", falls back to horizontal;
    // the default key width is 50.
    const struct { const char* attributes; float keyWidth; KB::Orientation orientation; } cases[] =
    {
        { "",                                           50.0f, KB::horizontalKeyboard },
        { "key-width=\"24\" orientation=\"vertical-left\"",  24.0f, KB::verticalKeyboardFacingLeft },
        { "orientation=\"vertical-right\"",             50.0f, KB::verticalKeyboardFacingRight },
        { "orientation=\"vertical\"",                   50.0f, KB::horizontalKeyboard },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ItemPanel panel (layoutWith (juce::String ("<KeyboardComponent id=\"keys\" ") + c.attributes + "/>"), 400, 100);
        auto& keys = panel.item<KeyboardItem> ("keys").getKeyboard();
        EXPECT_FLOAT_EQ (keys.getKeyWidth(), c.keyWidth);
        EXPECT_EQ (keys.getOrientation(), c.orientation);
    }
}

//==============================================================================
TEST (MidiItemsPointer, APadPressPlaysItsNoteAndTheKeyboardLightsThePad)
{
    // The remaining steps drive the real pointer through the X display.
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    // Both items grow equally in a column, so each gets half of the 300-pixel height.
    ItemPanel panel ("<?xml version=\"1.0\"?><layout><View display=\"flexbox\" flex-direction=\"column\">"
                     "<DrumpadComponent id=\"pads\" flex-grow=\"1\"/>"
                     "<KeyboardComponent id=\"keys\" key-width=\"20\" flex-grow=\"1\"/>"
                     "</View></layout>", 360, 300);
    auto& state = panel.state.getKeyboardState();
    auto& pads = panel.item<DrumpadItem> ("pads").getDrumpad();
    auto& keys = panel.item<KeyboardItem> ("keys").getKeyboard();
    NoteLog log (state);
    ASSERT_TRUE (showOnTheDesktop (panel.parent));

    // Pressing the top-left pad plays note 60 on channel 1 at full velocity (a mouse has
    // no pressure); the pad lights and shows a touch dot 20 pixels across at the pointer.
    auto& first = *pads.getPad (0);
    // The centre of the first pad, in the pad's own coordinates.
    const juce::Point<int> at (first.getWidth() / 2, first.getHeight() / 2);
    ASSERT_TRUE (movePointerTo (first, at));
    ASSERT_TRUE (pressButton());
    // The press reaches the app through the X server asynchronously, so the test pumps messages
    // for up to ten seconds until the note is on.
    ASSERT_TRUE (deliverMessagesUntil ([&] { return state.isNoteOn (1, 60); }, 10000));
    EXPECT_EQ (log.events.joinIntoString (", "), "on 1 60 1.00");
    EXPECT_TRUE (first.isPadDown());

    const auto image = renderComponent (first);
    // The touch dot is found by its orange colour within a tolerance of 8, and its bounding box
    // gives its width and centre.
    const auto dot = boundsOfPixels (image, [] (juce::Colour c) { return colourNear (c, juce::Colour (0xffffa500), 8); });
    EXPECT_NEAR (dot.getWidth(), 20, 1);
    EXPECT_NEAR (dot.getCentreX(), at.x, 1);

    ASSERT_TRUE (releaseButton());
    ASSERT_TRUE (deliverMessagesUntil ([&] { return ! state.isNoteOn (1, 60); }, 10000));
    EXPECT_FALSE (first.isPadDown());

    // A key of the keyboard plays into the same state, and the pad of that note lights up.
    const auto keyArea = keys.getRectangleForKey (64);
    // The key is pressed eight pixels above its bottom edge, away from the upper part where the
    // black keys of a horizontal keyboard overlap.
    ASSERT_TRUE (movePointerTo (keys, { juce::roundToInt (keyArea.getCentreX()), (int) (keyArea.getBottom() - 8) }));
    ASSERT_TRUE (pressButton());
    ASSERT_TRUE (deliverMessagesUntil ([&] { return state.isNoteOn (1, 64); }, 10000));
    // Note 64 is four above root 60, so pad 4 lights while pad 3, on note 63, stays dark.
    EXPECT_TRUE (pads.getPad (4)->isPadDown());
    EXPECT_FALSE (pads.getPad (3)->isPadDown());

    // The artifact directory is made before the snapshot stream is opened into it.
    juce::File (ZRV51_TEST_ARTIFACTS).createDirectory();
    // Waits for the drumpad's pending repaint to clear, so the snapshot shows the lit pad. A
    // timeout here does not fail the test.
    deliverMessagesUntil ([&] { return ! pads.needsRepaint.load(); }, 1000);
    juce::PNGImageFormat().writeImageToStream (panel.parent.createComponentSnapshot (panel.parent.getLocalBounds()),
        *juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("midi_items.png").createOutputStream());

    ASSERT_TRUE (releaseButton());
    ASSERT_TRUE (deliverMessagesUntil ([&] { return ! state.isNoteOn (1, 64); }, 10000));
    EXPECT_FALSE (pads.getPad (4)->isPadDown());
}

} // namespace
} // namespace tavrin::test
