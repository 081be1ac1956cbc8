// A slider, a toggle and a combo box built from a layout and bound to a test processor's
// parameters, in a window on the X display, operated with the real pointer (xdotool):
// they move their parameters, and follow them when the parameters change elsewhere.

#include "ItemTestSupport.h"

#include "layout/engine/ProcessorState.h"
#include "tests/support/TestProcessor.h"

#include <thread>

namespace tavrin::test
{
namespace
{

bool runXdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command ("xdotool");
    command.addArray (arguments);

    if (! process.start (command))
        return false;

    process.waitForProcessToFinish (5000);
    return process.getExitCode() == 0;
}

bool canClickOnTheDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
        && runXdotool ({ "getmouselocation" });
}

bool moveTo (juce::Point<int> screenPoint)
{
    const auto p = juce::Desktop::getInstance().getDisplays().logicalToPhysical (screenPoint);
    return runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
}

bool clickAt (juce::Point<int> screenPoint)
{
    const auto p = juce::Desktop::getInstance().getDisplays().logicalToPhysical (screenPoint);

    return runXdotool ({ "mousemove", "--sync", "1", "1" })
        && runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) })
        && runXdotool ({ "click", "1" });
}

/** The window of an open popup menu: a desktop component other than the panel. */
juce::Component* findMenuWindow (const juce::Component& panelWindow)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != &panelWindow && c->isShowing() && c->getNumChildComponents() > 0)
            return c;

    return nullptr;
}

TEST (ParameterMouse, RealPointerInputMovesTheParametersAndTheWidgetsFollowThem)
{
    if (! canClickOnTheDisplay())
        GTEST_SKIP() << "needs an X display and xdotool";

    zrv51test::TestProcessor processor;
    ProcessorState state (processor);
    GuiBuilder builder (state);
    PanelParent window;

    window.setSize (320, 150);
    builder.registerStandardLookAndFeels();
    builder.registerStandardFactories();
    state.loadGuiXml ("<layout><View flex-direction=\"column\">"
                      "<Slider id=\"gain\" parameter=\"gain\" slider-type=\"linear-horizontal\" slider-textbox=\"no-textbox\"/>"
                      "<ToggleButton id=\"bypass\" parameter=\"bypass\" text=\"Bypass\" text_position=\"0,0,120,30\"/>"
                      "<ComboBox id=\"mode\" parameter=\"mode\"/>"
                      "</View></layout>");
    builder.buildUnderParent (window);

    auto& slider = *builder.findWidgetById<juce::Slider> ("gain");
    auto& toggle = *builder.findWidgetById<juce::Button> ("bypass");
    auto& combo = *builder.findWidgetById<juce::ComboBox> ("mode");

    window.setOpaque (true);
    window.addToDesktop (0);
    window.setTopLeftPosition (100, 80);
    window.setVisible (true);
    ASSERT_TRUE (deliverMessagesUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }, 3000));
    deliverMessages (300);   // let the server map the window

    // A click on the track three quarters along puts the slider (and gain) there.
    const auto track = slider.getScreenBounds();
    ASSERT_TRUE (clickAt ({ track.getX() + track.getWidth() * 3 / 4, track.getCentreY() }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return processor.gain->get() >= 6.0f && processor.gain->get() <= 9.0f; }, 3000))
        << processor.gain->get();
    EXPECT_EQ ((double) processor.gain->get(), slider.getValue());

    ASSERT_TRUE (clickAt (toggle.getScreenBounds().getCentre()));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return processor.bypass->get(); }, 3000));
    EXPECT_TRUE (toggle.getToggleState());

    // Pressing on the combo box opens its menu; dragging onto the third entry and letting
    // go there picks "blue". The menu takes a release only a quarter of a second after it
    // opened, and follows the pointer by polling it, so the release waits until the menu
    // has been open that long with the pointer over the entry.
    ASSERT_TRUE (moveTo (combo.getScreenBounds().getCentre()));
    ASSERT_TRUE (runXdotool ({ "mousedown", "1" }));

    juce::Component* menu = nullptr;
    ASSERT_TRUE (deliverMessagesUntil ([&] { return (menu = findMenuWindow (window)) != nullptr; }, 3000));
    const auto opened = juce::Time::getMillisecondCounter();

    std::vector<juce::Component*> entries;
    ASSERT_TRUE (deliverMessagesUntil ([&]
    {
        entries.clear();
        for (auto* child : menu->getChildren())
            if (child->isVisible() && child->getHeight() > 0)
                entries.push_back (child);
        return entries.size() >= 3;
    }, 3000));

    ASSERT_TRUE (moveTo (entries[2]->getScreenBounds().getCentre()));
    ASSERT_TRUE (deliverMessagesUntil ([&]
    {
        const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        return entries[2]->getScreenBounds().contains (pointer) && juce::Time::getMillisecondCounter() > opened + 400;
    }, 3000));
    ASSERT_TRUE (runXdotool ({ "mouseup", "1" }));

    EXPECT_TRUE (deliverMessagesUntil ([&] { return processor.mode->getIndex() == 2; }, 3000)) << processor.mode->getIndex();
    EXPECT_EQ (3, combo.getSelectedId());

    // Changes made on another thread (as a host's automation arrives) reach the widgets
    // on the message thread; the last of a quick run of changes wins.
    std::thread automation ([&]
    {
        for (int i = 0; i <= 10; ++i)
            processor.gain->setValueNotifyingHost (processor.gain->convertTo0to1 ((float) i));

        processor.gain->setValueNotifyingHost (processor.gain->convertTo0to1 (3.0f));
        processor.bypass->setValueNotifyingHost (0.0f);
        processor.mode->setValueNotifyingHost (0.5f);
    });
    automation.join();

    EXPECT_TRUE (deliverMessagesUntil ([&]
    {
        return slider.getValue() == 3.0 && ! toggle.getToggleState() && combo.getSelectedId() == 2;
    }, 3000)) << slider.getValue() << " " << toggle.getToggleState() << " " << combo.getSelectedId();

    // For looking at: the window as the user sees it now, once its repaints are through.
    deliverMessages (200);
    const auto shot = juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("parameter_widgets.png");
    shot.getParentDirectory().createDirectory();
    juce::ChildProcess import;

    if (import.start (juce::StringArray { "import", "-window", "root", "-crop", "320x150+100+80", shot.getFullPathName() }))
        import.waitForProcessToFinish (10000);

    window.removeFromDesktop();
}

} // namespace
} // namespace tavrin::test
