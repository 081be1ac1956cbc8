// A real click: the update layout in a window on the X display, the mouse moved and
// clicked by the X server's test extension (xdotool), as a user's click arrives.

#include "ItemTestSupport.h"

namespace tavrin::test
{
namespace
{

/** Runs xdotool with arguments; false when it is missing or fails. */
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

/** Moves the real pointer onto the middle of a component, from outside it as a user's
    hand comes, and clicks there. */
bool clickWithThePointer (juce::Component& component)
{
    const auto centre = juce::Desktop::getInstance().getDisplays()
                            .logicalToPhysical (component.getScreenBounds().getCentre());

    return runXdotool ({ "mousemove", "--sync", "1", "1" })
        && runXdotool ({ "mousemove", "--sync", juce::String (centre.x), juce::String (centre.y) })
        && runXdotool ({ "click", "1" });
}

TEST (ImageButtonClick, ARealClickRunsTheButtonsTrigger)
{
    if (! canClickOnTheDisplay())
        GTEST_SKIP() << "needs an X display and xdotool";

    ScopedResources resources (StoredResources::get());

    int begin = 0, again = 0;
    ItemPanel panel (storedLayoutText ("update_xml"), 274, 264, [&] (GuiState& state)
    {
        state.setTriggerAction ("beginUpdate", [&] { ++begin; });
        state.setTriggerAction ("againUpdate", [&] { ++again; });
    });

    // An opaque window of its own, which paints all of itself as an opaque component must.
    struct Backdrop  : juce::Component
    {
        Backdrop()                                  { setOpaque (true); }
        void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::black); }
    } window;

    window.setBounds (120, 90, panel.parent.getWidth(), panel.parent.getHeight());
    window.addAndMakeVisible (panel.parent);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (deliverMessagesUntil ([&] { return panel.parent.isShowing(); }, 3000));
    deliverMessages (300);   // let the server map the window

    const juce::StringArray buttons { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no",
                                      "updatebtn_no", "updatebtn_ing" };

    // The five buttons lie on top of each other; the panel shows one at a time.
    const auto showOnly = [&] (const juce::String& id) -> juce::Component&
    {
        for (const auto& other : buttons)
            panel.builder.findWidgetById (other)->setVisible (other == id);

        return *panel.builder.findWidgetById (id);
    };

    const struct { const char* id; int expectedBegin, expectedAgain; } cases[] =
    {
        { "updatebtn_repare",   1, 0 },
        { "updatebtn_again",    1, 1 },
        { "updatebtn_ing",      1, 1 },   // "nothing": no trigger runs
        { "updatebtn_repare",   2, 1 },
    };

    for (const auto& c : cases)
    {
        auto& button = showOnly (c.id);
        deliverMessages (50);
        ASSERT_TRUE (clickWithThePointer (button)) << c.id;

        deliverMessagesUntil ([&] { return begin == c.expectedBegin && again == c.expectedAgain; }, 3000);
        deliverMessages (50);

        EXPECT_EQ (begin, c.expectedBegin) << c.id;
        EXPECT_EQ (again, c.expectedAgain) << c.id;
    }

    window.removeFromDesktop();
    window.removeChildComponent (&panel.parent);
}

} // namespace
} // namespace tavrin::test
