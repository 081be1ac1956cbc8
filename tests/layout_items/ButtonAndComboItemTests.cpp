// The "ToggleButton", "TextButton" and "ComboBox" elements: the picture-drawn toggle in
// its states, radio groups across containers, the combo box's entries, and the three
// bound to a processor's parameters.

#include "ItemTestSupport.h"

#include "layout/engine/ProcessorState.h"
#include "layout/items/SliderItem.h"
#include "layout/items/TextButtonItem.h"
#include "layout/items/ToggleButtonItem.h"
#include "tests/support/TestProcessor.h"

#include <atomic>
#include <thread>

namespace tavrin::test
{
namespace
{

// Appended to a ToggleButton element, this names one picture for each button state plus a fore
// picture placed in the 0 0 16 16 rectangle of the button; the names are looked up among the
// fixture resources that the test keeps in scope.
const juce::String toggleImages ("normal_image=\"button_normal_png\" over_image=\"button_over_png\""
                                 " down_image=\"button_down_png\" disable_image=\"thumb_png\""
                                 " foredown_image=\"fore_png\" foreimage_position=\"0 0 16 16\"");

TEST (ToggleButtonItem, EachStateDrawsItsPicturesAndHoveringChangesNothing)
{
    ScopedResources resources (FixtureResources::get());
    ItemPanel panel (layoutWith ("<ToggleButton id=\"t\" " + toggleImages + "/>"), 100, 40);
    auto& button = panel.item<ToggleButtonItem> ("t").getButton();
    // The button fills the whole 100 x 40 item, so (50, 20) is its centre and samples the state
    // picture rather than the fore picture.
    ASSERT_EQ (juce::Rectangle<int> (0, 0, 100, 40), button.getBounds());

    EXPECT_TRUE (pixelIs (renderComponent (button), 50, 20, juce::Colour (0xffc80000), 1));

    button.setState (juce::Button::buttonOver);
    // Hovering leaves the centre pixel as it was in the normal state, within a tolerance of 1.
    EXPECT_TRUE (pixelIs (renderComponent (button), 50, 20, juce::Colour (0xffc80000), 1));
    // Returning to the normal state before switching on keeps the on-state checks from mixing with
    // hover.
    button.setState (juce::Button::buttonNormal);

    // dontSendNotification changes the shown state without calling listeners or onClick.
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (button);
    EXPECT_TRUE (pixelIs (on, 50, 20, juce::Colour (0xff0000c8), 1));
    // The point (8, 8) lies inside the fore picture's 0 0 16 16 rectangle; (20, 8) lies just
    // outside it and shows the down picture.
    EXPECT_TRUE (pixelIs (on, 8, 8, juce::Colour (0xff0000ff), 1));      // the fore picture, 16 x 16
    EXPECT_TRUE (pixelIs (on, 20, 8, juce::Colour (0xff0000c8), 1));

    // A disabled parent disables its children's drawing too.
    panel.builder.getRootItem()->setEnabled (false);
    // Only the root item is disabled, yet the button's centre now shows the disable_image picture.
    EXPECT_TRUE (pixelIs (renderComponent (button), 50, 20, juce::Colour (0xffff0000), 1));
}

TEST (ToggleButtonItem, WithoutPicturesNothingIsDrawnButClicksStillToggleAndRunTheTrigger)
{
    int clicks = 0;
    // The callback registers "hit" on the GuiState before the layout is built, so the element's
    // onClick attribute finds a registered trigger.
    ItemPanel panel (layoutWith ("<ToggleButton id=\"t\" onClick=\"hit\"/>"), 100, 40,
                     [&] (GuiState& state) { state.setTriggerAction ("hit", [&] { ++clicks; }); });
    auto& button = panel.item<ToggleButtonItem> ("t").getButton();

    EXPECT_EQ (juce::String ("Active"), button.getButtonText());
    // With no pictures, no pixel of the rendered button has any alpha, so the bounding box of
    // inked pixels is empty.
    EXPECT_TRUE (boundsOfPixels (renderComponent (button), [] (juce::Colour p) { return p.getAlpha() > 0; }).isEmpty());

    button.triggerClick();
    // triggerClick delivers through the message loop, so the loop is pumped for up to 3000 ms
    // until the trigger has run once.
    ASSERT_TRUE (deliverMessagesUntil ([&] { return clicks == 1; }, 3000));
    EXPECT_TRUE (button.getToggleState());
}

TEST (ToggleButtonItem, TheTextIsCentredInItsRectangleInTheStatesColour)
{
    // text_position 10,5,80,20 spans x 10 to 90 and y 5 to 25, whose centre is (50, 15);
    // toggle-text colours the text when off and toggle-tick when on.
    ItemPanel panel (layoutWith ("<ToggleButton id=\"t\" text=\"Go\" font-size=\"14\" text_position=\"10,5,80,20\""
                                 " toggle-text=\"#ff00ff00\" toggle-tick=\"#ffff00ff\"/>"), 100, 40);
    auto& button = panel.item<ToggleButtonItem> ("t").getButton();

    // Renders afresh on each call so that state changes are seen, and returns the bounding box of
    // pixels within 40 of the given colour.
    const auto inkIn = [&] (juce::Colour colour)
    {
        return boundsOfPixels (renderComponent (button), [&] (juce::Colour p) { return colourNear (p, colour, 40); });
    };

    const auto off = inkIn (juce::Colour (0xff00ff00));
    ASSERT_FALSE (off.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (10, 5, 80, 20).contains (off));
    EXPECT_NEAR (50, off.getCentreX(), 2);
    EXPECT_NEAR (15, off.getCentreY(), 3);

    button.setToggleState (true, juce::dontSendNotification);
    // Once on, no ink of the off colour remains and ink of the on colour appears.
    EXPECT_TRUE (inkIn (juce::Colour (0xff00ff00)).isEmpty());
    EXPECT_FALSE (inkIn (juce::Colour (0xffff00ff)).isEmpty());
}

//==============================================================================
TEST (RadioGroups, ButtonsOfOneGroupInDifferentContainersSwitchEachOtherOff)
{
    // Group 5 spans two containers (a in the first, b and c in the second); "other" is in group 7
    // and "plain" has no group.
    ItemPanel panel ("<layout><View>"
                     "<View><ToggleButton id=\"a\" button-radio-group=\"5\"/></View>"
                     "<View><ToggleButton id=\"b\" button-radio-group=\"5\"/><TextButton id=\"c\" button-radio-group=\"5\"/></View>"
                     "<View><ToggleButton id=\"other\" button-radio-group=\"7\"/><TextButton id=\"plain\"/></View>"
                     "</View></layout>", 400, 60);

    auto& a = panel.item<ToggleButtonItem> ("a").getButton();
    auto& b = panel.item<ToggleButtonItem> ("b").getButton();
    auto& c = panel.item<TextButtonItem> ("c").getButton();
    auto& other = panel.item<ToggleButtonItem> ("other").getButton();
    auto& plain = panel.item<TextButtonItem> ("plain").getButton();

    // The count of 5 includes plain, so the builder's list holds every button, grouped or not.
    EXPECT_EQ (5u, panel.builder.getRadioButtons().size());
    // A TextButton with a radio group toggles when clicked; one without a group does not.
    EXPECT_TRUE (c.getClickingTogglesState());
    EXPECT_FALSE (plain.getClickingTogglesState());

    a.triggerClick();
    other.triggerClick();
    deliverMessages();
    EXPECT_TRUE (a.getToggleState());
    // Buttons of different groups do not affect each other: a in group 5 and other in group 7 are
    // both on.
    EXPECT_TRUE (other.getToggleState());

    b.triggerClick();
    deliverMessages();
    // b sits in a different container from a, yet switching b on switches a off.
    EXPECT_FALSE (a.getToggleState());
    EXPECT_TRUE (b.getToggleState());
    EXPECT_TRUE (other.getToggleState());

    c.triggerClick();
    deliverMessages();
    EXPECT_FALSE (b.getToggleState());
    EXPECT_TRUE (c.getToggleState());

    // A picture toggle that is on switches off when clicked again, leaving none selected.
    b.triggerClick();
    deliverMessages();
    // The first click turns b on and c off; this second click turns b off, leaving group 5 empty.
    b.triggerClick();
    deliverMessages();
    EXPECT_FALSE (b.getToggleState());
    EXPECT_FALSE (c.getToggleState());

    plain.triggerClick();
    deliverMessages();
    // plain does not toggle on click, so it stays off.
    EXPECT_FALSE (plain.getToggleState());
}

TEST (RadioGroups, TearingTheLayoutDownLeavesNoButtonInTheList)
{
    // The items go in whatever order their containers drop them; every handler takes its
    // button out of the builder's list on the way (run under a memory checker to see it).
    auto panel = std::make_unique<ItemPanel> ("<layout><View><View><ToggleButton button-radio-group=\"1\"/></View>"
                                              "<TextButton button-radio-group=\"1\"/></View></layout>", 200, 40);
    // A reference into the builder, which stays valid after clearGUI; it is read before
    // panel.reset destroys the builder.
    auto& list = panel->builder.getRadioButtons();
    EXPECT_EQ (2u, list.size());

    panel->builder.clearGUI();
    EXPECT_TRUE (list.empty());

    panel.reset();
}

//==============================================================================
juce::Array<int> entryIds (juce::ComboBox& combo)
{
    // Collects the entry ids in their shown order.
    juce::Array<int> ids;

    for (int i = 0; i < combo.getNumItems(); ++i)
        ids.add (combo.getItemId (i));

    return ids;
}

TEST (ComboBoxItem, EntriesFromItemTextCountEmptyPartsAndGrowOnEveryRun)
{
    // "red||blue" splits into three parts; the empty middle part adds no entry but still uses id
    // 2, giving ids 1 and 3.
    ItemPanel panel (layoutWith ("<ComboBox id=\"c\" item-text=\"red||blue\" text=\"blue\"/>"), 120, 30);
    auto& combo = panel.item<ComboBoxItem> ("c").getComboBox();

    EXPECT_EQ (juce::Array<int> ({ 1, 3 }), entryIds (combo));
    EXPECT_EQ (juce::String ("red"), combo.getItemText (0));
    EXPECT_EQ (juce::String ("blue"), combo.getItemText (1));

    // The entries did not exist when the text was set: shown, nothing selected.
    EXPECT_EQ (juce::String ("blue"), combo.getText());
    EXPECT_EQ (0, combo.getSelectedId());

    // Each run appends the parts again with ids continuing at 4 (red, 5 unused, 6 blue), and the
    // text "blue" now selects the first matching entry, id 3.
    panel.reconfigure();
    EXPECT_EQ (juce::Array<int> ({ 1, 3, 4, 6 }), entryIds (combo));
    EXPECT_EQ (3, combo.getSelectedId());
}

TEST (ComboBoxItem, ItsColoursAndAPlainDrawing)
{
    ItemPanel panel (layoutWith ("<ComboBox id=\"c\" item-text=\"red|green|blue\" text=\"green\""
                                 " combo-background=\"#ff203040\" combo-text=\"#ffffffff\"/>"), 120, 30);
    // The text is set before the entries exist, so this second run is what lets "green" select id
    // 2.
    panel.reconfigure();
    auto& combo = panel.item<ComboBoxItem> ("c").getComboBox();

    EXPECT_EQ (2, combo.getSelectedId());
    EXPECT_EQ (juce::Colour (0xff203040), combo.findColour (juce::ComboBox::backgroundColourId));

    const auto image = renderComponent (combo);
    // (20, 15) lies left of the text, where only the background colour is expected, within a
    // tolerance of 12.
    EXPECT_TRUE (pixelIs (image, 20, 15, juce::Colour (0xff203040), 12));
    EXPECT_FALSE (boundsOfPixels (image, [] (juce::Colour p) { return colourNear (p, juce::Colours::white, 60); }).isEmpty());
}

TEST (TextButtonItem, TextColoursAndAnUnregisteredTrigger)
{
    // "nobody" is never registered as a trigger; clicking must still complete, and a button
    // without a group stays off.
    ItemPanel panel (layoutWith ("<TextButton id=\"b\" text=\"Press\" onClick=\"nobody\" button-color=\"#ff102030\"/>"), 120, 30);
    auto& button = panel.item<TextButtonItem> ("b").getButton();

    EXPECT_EQ (juce::String ("Press"), button.getButtonText());
    EXPECT_EQ (juce::Colour (0xff102030), button.findColour (juce::TextButton::buttonColourId));
    EXPECT_TRUE (pixelIs (renderComponent (button), 6, 15, juce::Colour (0xff102030), 6));

    button.triggerClick();
    deliverMessages();
    EXPECT_FALSE (button.getToggleState());
}

//==============================================================================
/** A layout bound to a test processor through a ProcessorState. */
struct ProcessorPanel
{
    // The children are wrapped in a column View; look-and-feels and factories are registered and
    // the XML is loaded into the state before building, because buildUnderParent works from that
    // state.
    explicit ProcessorPanel (const juce::String& children)
    {
        parent.setSize (300, 120);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (("<layout><View flex-direction=\"column\">" + children + "</View></layout>").toRawUTF8());
        builder.buildUnderParent (parent);
    }

    // Members are built in declaration order: the processor first, then the state that refers to
    // it, then the builder that refers to the state. They are destroyed in reverse order, builder
    // first.
    zrv51test::TestProcessor processor;
    PanelParent parent;
    ProcessorState state { processor };
    GuiBuilder builder { state };
};

// The slider and the TextButton "two" both bind to gain; "two" stands for the value 2 in radio
// group 3.
const juce::String boundControls ("<Slider id=\"gain\" parameter=\"gain\" slider-type=\"linear-horizontal\" slider-textbox=\"no-textbox\"/>"
                                  "<ToggleButton id=\"bypass\" parameter=\"bypass\"/>"
                                  "<ComboBox id=\"mode\" parameter=\"mode\"/>"
                                  "<TextButton id=\"two\" parameter=\"gain\" button-radio-value=\"2\" button-radio-group=\"3\"/>"
                                  "<Label id=\"level\" parameter=\"level\"/>");

TEST (ParameterBindings, WidgetsFollowTheirParametersFromAnyThreadWithoutLosingTheLastChange)
{
    ProcessorPanel panel (boundControls);
    auto& slider = *panel.builder.findWidgetById<juce::Slider> ("gain");
    auto& toggle = *panel.builder.findWidgetById<juce::Button> ("bypass");
    auto& combo = *panel.builder.findWidgetById<juce::ComboBox> ("mode");
    auto& two = *panel.builder.findWidgetById<juce::Button> ("two");
    auto& level = *panel.builder.findWidgetById<juce::Label> ("level");

    // The combo box takes its three entries from the mode parameter, numbered from 1.
    ASSERT_EQ (3, combo.getNumItems());
    EXPECT_EQ (juce::String ("red"), combo.getItemText (0));
    EXPECT_EQ (juce::String ("blue"), combo.getItemText (2));
    EXPECT_EQ (3, combo.getItemId (2));
    EXPECT_EQ (0.0, slider.getMinimum());
    EXPECT_EQ (10.0, slider.getMaximum());

    // Stands in for the audio thread: 21 gain writes cycling 0 to 10 and back to 0 to 9, then the
    // final values. 0.2 on the slider's 0 to 10 range gives 2.0, and mode 1.0 selects the last
    // entry, id 3.
    std::thread audio ([&]
    {
        for (int i = 0; i <= 20; ++i)
        {
            auto& p = *panel.processor.gain;
            p.setValueNotifyingHost (p.convertTo0to1 ((float) (i % 11)));
        }

        panel.processor.gain->setValueNotifyingHost (0.2f);
        panel.processor.bypass->setValueNotifyingHost (1.0f);
        panel.processor.mode->setValueNotifyingHost (1.0f);
        panel.processor.level->setValueNotifyingHost (0.25f);
    });
    audio.join();

    // The widgets must settle on the last written values, not on an earlier one. "two" is on
    // because gain equals its radio value 2. On failure, the values actually shown are printed.
    EXPECT_TRUE (deliverMessagesUntil ([&]
    {
        return slider.getValue() == 2.0 && toggle.getToggleState() && combo.getSelectedId() == 3
            && two.getToggleState() && level.getText().startsWith ("0.25");
    }, 5000)) << slider.getValue() << " " << toggle.getToggleState() << " " << combo.getSelectedId()
              << " " << two.getToggleState() << " " << level.getText();
}

// Host automation (or any other thread) moves the parameter of a radio group whose
// buttons sit in two containers: only the button of the new value shows on, and showing
// it writes nothing back.
TEST (RadioGroups, AParameterMovedFromOutsideShowsOnlyTheButtonOfItsValueAcrossContainers)
{
    // Each button sits in its own View, so the group has to work across containers; five stands
    // for gain 5 and seven for gain 7.
    ProcessorPanel panel ("<View><ToggleButton id=\"five\" parameter=\"gain\" button-radio-value=\"5\" button-radio-group=\"3\"/></View>"
                          "<View><TextButton id=\"seven\" parameter=\"gain\" button-radio-value=\"7\" button-radio-group=\"3\"/></View>");
    auto& five = panel.builder.findItemById<ToggleButtonItem> ("five")->getButton();
    auto& seven = panel.builder.findItemById<TextButtonItem> ("seven")->getButton();
    ASSERT_NE (five.findParentComponentOfClass<Container>(), seven.findParentComponentOfClass<Container>());

    // Counts every gain change notification; the count is atomic because the host thread calls the
    // listener.
    struct Changes  : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override     { ++count; }
        void parameterGestureChanged (int, bool) override    {}
        std::atomic<int> count { 0 };
    } changes;

    panel.processor.gain->addListener (&changes);
    int clicks = 0;
    // Clicks stay at 0 only if showing a parameter value never fires onClick.
    five.onClick = seven.onClick = [&clicks] { ++clicks; };

    // The write happens on a fresh thread that is joined, so the widgets can only follow through
    // the message loop.
    const auto fromAnotherThread = [&] (float plain)
    {
        std::thread host ([&] { panel.processor.gain->setValueNotifyingHost (panel.processor.gain->convertTo0to1 (plain)); });
        host.join();
    };

    fromAnotherThread (7.0f);
    EXPECT_TRUE (deliverMessagesUntil ([&] { return seven.getToggleState() && ! five.getToggleState(); }, 3000));

    fromAnotherThread (5.0f);
    EXPECT_TRUE (deliverMessagesUntil ([&] { return five.getToggleState() && ! seven.getToggleState(); }, 3000))
        << five.getToggleState() << " " << seven.getToggleState();

    // A value that no button stands for leaves none on (here on the message thread).
    panel.processor.gain->setValueNotifyingHost (panel.processor.gain->convertTo0to1 (6.0f));
    EXPECT_FALSE (five.getToggleState());
    EXPECT_FALSE (seven.getToggleState());

    deliverMessages();
    // The three writes give exactly three notifications, so switching the buttons wrote nothing
    // back, and gain keeps 6.
    EXPECT_EQ (3, changes.count.load());
    EXPECT_EQ (0, clicks);
    EXPECT_FLOAT_EQ (6.0f, panel.processor.gain->get());
    panel.processor.gain->removeListener (&changes);
}

TEST (ParameterBindings, OperatingTheWidgetsMovesTheParameters)
{
    ProcessorPanel panel (boundControls);
    auto& slider = *panel.builder.findWidgetById<juce::Slider> ("gain");
    auto& combo = *panel.builder.findWidgetById<juce::ComboBox> ("mode");
    auto& two = *panel.builder.findWidgetById<juce::Button> ("two");
    auto& level = *panel.builder.findWidgetById<juce::Label> ("level");

    // sendNotificationSync makes the slider write to the parameter before setValue returns.
    slider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (7.0f, panel.processor.gain->get());

    two.triggerClick();
    // Clicking "two" writes its radio value 2 to gain through the message loop, and the slider
    // then follows gain.
    ASSERT_TRUE (deliverMessagesUntil ([&] { return panel.processor.gain->get() == 2.0f; }, 3000));
    EXPECT_EQ (2.0, slider.getValue());

    combo.setSelectedId (2, juce::sendNotificationSync);
    // Combo ids are the choice index plus 1, so id 2 selects index 1.
    EXPECT_EQ (1, panel.processor.mode->getIndex());

    level.setText ("0.75", juce::sendNotificationSync);
    // The label's text is parsed into the bound parameter's value.
    EXPECT_FLOAT_EQ (0.75f, panel.processor.level->get());
}

} // namespace
} // namespace tavrin::test
