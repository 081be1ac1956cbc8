/*
 * Tests the control panel's switch, its two look-and-feels and one element of the layout engine.
 * MyToggleButton is driven through mouse handlers called directly with events from mouseEventOn,
 * and its state is read three ways: isOn, getToggleState and its look. The drawing tests paint
 * components into images with render and compare pixels against stored pictures decoded as the
 * program loads them. A final test builds an "EqComponent" node through the GuiBuilder factories.
 */
#include <gtest/gtest.h>

#include "app/ControlPanelLooks.h"
#include "app/StoredLayoutResources.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/items/EqComponentItem.h"
#include "resources/ResourceStore.h"
#include "tests/app/AppTestSupport.h"

using AppTestSupport::mouseEventOn;
using AppTestSupport::render;
using AppTestSupport::storedPicture;

//==============================================================================
TEST (MyToggleButton, ClicksFlipItOnceAndNotifyOnlyWhileInteractive)
{
    // A non-interactive switch ignores the click and tells no one. An interactive one flips on
    // each click and calls onClick each time, so two clicks end off with two notifications.
    const struct { bool interactive; int clicks; bool expectedOn; int expectedNotifications; } cases[] = {
        { false, 1, false, 0 },
        { true,  1, true,  1 },
        { true,  2, false, 2 },
    };

    for (const auto& c : cases)
    {
        MyToggleButton toggle;
        toggle.setBounds (0, 0, 140, 20);
        toggle.setInteractive (c.interactive);

        int notifications = 0;
        bool stateSeenByOnClick = false;
        toggle.onClick = [&] { ++notifications; stateSeenByOnClick = toggle.isOn(); };

        for (int i = 0; i < c.clicks; ++i)
            toggle.mouseUp (mouseEventOn (toggle));

        SCOPED_TRACE (testing::Message() << "interactive " << c.interactive << ", clicks " << c.clicks);
        EXPECT_EQ (toggle.isOn(), c.expectedOn);
        EXPECT_EQ (toggle.getToggleState(), c.expectedOn);
        // The three views of the state must agree after every click.
        EXPECT_EQ (toggle.getLook().isOn(), c.expectedOn);
        EXPECT_EQ (notifications, c.expectedNotifications);

        if (c.expectedNotifications > 0)
        {
            // onClick runs after the flip, so it reads the new state rather than the old one.
            EXPECT_EQ (stateSeenByOnClick, c.expectedOn) << "onClick must see the state the click made";
        }
    }
}

TEST (MyToggleButton, DeviceSwitchingNotifiesNobodyAndWorksWhileNotInteractive)
{
    MyToggleButton toggle;
    int notifications = 0;
    toggle.onClick = [&] { ++notifications; };
    // Both callbacks feed one counter; setOn and setOff must call neither.
    toggle.onStateChange = [&] { ++notifications; };

    toggle.setOn();
    EXPECT_TRUE (toggle.isOn());
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (toggle.getLook().isOn());
    // setOn leaves hover state 2, the same value mouseExit gives below.
    EXPECT_EQ (toggle.getLook().getHoverState(), 2);

    toggle.setOff();
    EXPECT_FALSE (toggle.isOn());
    EXPECT_FALSE (toggle.getLook().isOn());
    EXPECT_EQ (notifications, 0);
}

TEST (MyToggleButton, HoverIsTrackedOnlyWhileInteractiveAndKeysCannotFlipIt)
{
    MyToggleButton toggle;
    toggle.setBounds (0, 0, 140, 20);

    toggle.mouseEnter (mouseEventOn (toggle));
    // While not interactive, mouseEnter leaves hover at 0.
    EXPECT_EQ (toggle.getLook().getHoverState(), 0);

    toggle.setInteractive (true);
    EXPECT_TRUE (toggle.getLook().isActive());
    toggle.mouseEnter (mouseEventOn (toggle));
    EXPECT_EQ (toggle.getLook().getHoverState(), 1);
    toggle.mouseExit (mouseEventOn (toggle));
    EXPECT_EQ (toggle.getLook().getHoverState(), 2);

    // Keys cannot flip the switch because it never asks for keyboard focus.
    EXPECT_FALSE (toggle.getWantsKeyboardFocus());
}

//==============================================================================
TEST (MyLookAndFeel, TextIsGreyUnderThePointerAndHalfOpaqueWhenDisabled)
{
    MyToggleButton toggle;
    toggle.setBounds (0, 0, 160, 20);
    toggle.setButtonText ("Sound enhancement");
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (0xFFFF0000));
    toggle.getLook().setLanguageEnglish (true);

    // The text area starts at x 28, right of the tick box, so only text pixels are measured.
    const juce::Rectangle<int> textArea (28, 0, 132, 20);
    const juce::Colour grey (0xFF808080);

    toggle.getLook().setHoverState (2);
    auto image = render (toggle);
    EXPECT_GE (AppTestSupport::maximumRed (image, textArea), 240);
    // With hover 2 the text keeps its own red colour (255), and no pixel is within 8 of grey.
    EXPECT_EQ (AppTestSupport::countPixelsNear (image, textArea, grey, 8), 0);

    toggle.getLook().setHoverState (1);
    image = render (toggle);
    EXPECT_GT (AppTestSupport::countPixelsNear (image, textArea, grey, 8), 10);
    // With hover 1 grey replaces red, so red cannot exceed grey's 0x80 plus the tolerance of 8.
    EXPECT_LE (AppTestSupport::maximumRed (image, textArea), 0x80 + 8);

    toggle.getLook().setHoverState (2);
    toggle.setEnabled (false);
    image = render (toggle);
    const auto dimmedRed = AppTestSupport::maximumRed (image, textArea);
    // Disabled text is half opaque: full red over black gives about 128, and 110 to 145 leaves
    // room for anti-aliasing.
    EXPECT_GE (dimmedRed, 110);
    EXPECT_LE (dimmedRed, 145);
}

TEST (MyLookAndFeel, TickBoxShowsThePictureOfItsStateAndHover)
{
    // The box of a 20-pixel-high switch: 16.5 pixels square, 4 from the left, centred.
    const juce::Rectangle<float> box (4.0f, 1.75f, 16.5f, 16.5f);
    // The compared area, 24 by 20, covers the box, which spans x 4 to 20.5 and y 1.75 to 18.25.
    const juce::Rectangle<int> boxArea (0, 0, 24, 20);

    const struct { bool active; int hover; bool on; const char* picture; } cases[] = {
        { true,  1, true,  "select_box_select_h_png" },
        { true,  1, false, "select_box_noselect_h_png" },
        { true,  2, true,  "select_box_select_d_png" },
        { true,  0, false, "select_box_noselect_d_png" },
        { false, 2, true,  "select_box_select_d_png" },
    };

    for (const auto& c : cases)
    {
        MyToggleButton toggle;
        toggle.setBounds (0, 0, 140, 20);
        toggle.setInteractive (c.active);
        // setOn and setOff are used instead of clicks, so the state is set even when the switch is
        // not interactive.
        c.on ? toggle.setOn() : toggle.setOff();
        toggle.getLook().setHoverState (c.hover);

        juce::Image expected (juce::Image::ARGB, 140, 20, true);
        {
            juce::Graphics g (expected);
            g.fillAll (juce::Colours::black);

            // An inactive switch is expected to show the state picture drawn over the plain
            // unselected picture, two layers in the same box.
            if (! c.active)
                g.drawImage (storedPicture ("select_box_noselect_d_png"), box, juce::RectanglePlacement::stretchToFit);

            g.drawImage (storedPicture (c.picture), box, juce::RectanglePlacement::stretchToFit);
        }

        const auto actual = render (toggle);
        int differing = 0;

        for (int y = boxArea.getY(); y < boxArea.getBottom(); ++y)
            for (int x = boxArea.getX(); x < boxArea.getRight(); ++x)
                differing += actual.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

        // Any differing pixel fails, so the look must draw exactly these pictures at exactly this
        // box.
        EXPECT_EQ (differing, 0) << c.picture << " (active " << c.active << ", hover " << c.hover << ")";
    }
}

TEST (MyLabelLookAndFeel, OutlineIsTheStoredPictureStretchedOverTheEditor)
{
    MyLabelLookAndFeel look;
    juce::TextEditor editor;
    editor.setSize (133, 78);

    juce::Image drawn (juce::Image::ARGB, 133, 78, true);
    {
        juce::Graphics g (drawn);
        // The outline is drawn straight into an image of the editor's size, with no editor
        // painting around it.
        look.drawTextEditorOutline (g, 133, 78, editor);
    }

    // The stored picture is 133 x 78 itself, so stretched over the editor it lands 1:1.
    const auto picture = storedPicture ("editorbackground_png");
    ASSERT_EQ (picture.getBounds(), drawn.getBounds());

    // The samples are the left edge at mid-height, the top edge at mid-width, the centre and the
    // bottom-right corner, so a shift or scale would show.
    for (auto point : { juce::Point<int> (0, 39), juce::Point<int> (66, 0), juce::Point<int> (66, 39), juce::Point<int> (132, 77) })
        EXPECT_EQ (drawn.getPixelAt (point.x, point.y), picture.getPixelAt (point.x, point.y));
}

//==============================================================================
// The program's layout engine makes the real item for every element it reads, the
// equaliser display included (it lives in a library of its own).
TEST (StoredLayoutResources, TheEqualiserDisplayIsTheRealItem)
{
    StoredLayoutResources::prepareLayoutEngine();

    tavrin::GuiState state;
    tavrin::GuiBuilder builder { state };
    builder.registerStandardFactories();

    const auto item = builder.makeItemForNode (juce::ValueTree ("EqComponent"));
    // A non-null dynamic_cast shows the registered factory for "EqComponent" makes an
    // EqComponentItem.
    EXPECT_NE (dynamic_cast<tavrin::EqComponentItem*> (item.get()), nullptr);
}
