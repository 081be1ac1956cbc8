// The "ProgressBar" element: a bar that steps itself to its maximum, runs its triggers,
// reads its colours as plain hexadecimal, and is replaced by a new idle bar at every
// configuration, which must take the old bar's place entirely.

#include "ItemTestSupport.h"

#include "layout/items/ProgressBarItem.h"

namespace tavrin::test
{
namespace
{

struct OneBar : ItemPanel
{
    explicit OneBar (const juce::String& attributes)
        : ItemPanel (layoutWith ("<ProgressBar id=\"bar\" ontimer=\"tick\" oncomplete=\"done\" " + attributes + "/>"),
                     200, 20,
                     [this] (GuiState& state)
                     {
                         state.setTriggerAction ("tick", [this] { ++ticks; });
                         state.setTriggerAction ("done", [this] { ++completions; });
                     })
    {
    }

    CustomProgressBar& bar()
    {
        auto* current = item<ProgressBarItem> ("bar").getProgressBar();

        if (current == nullptr)
            throw std::runtime_error ("no progress bar");

        return *current;
    }

    int ticks = 0, completions = 0;
};

TEST (ProgressBarItem, StepsToItsMaximum)
{
    // Each tick is one step of "maxvalue"; the step that reaches it completes instead of
    // ticking. No maximum completes at once; a negative one never completes.
    const struct { const char* attributes; int steps; int ticks, completions; double shown; bool running; } cases[] =
    {
        { "maxvalue=\"10\"",  9, 9, 0, 0.9, true },
        { "maxvalue=\"10\"", 10, 9, 1, 1.0, false },
        { "maxvalue=\"4\"",   2, 2, 0, 0.5, true },
        { "",                 1, 0, 1, 1.0, false },
        { "maxvalue=\"-2\"",  5, 5, 0, -2.5, true },
    };

    for (const auto& c : cases)
    {
        OneBar panel (c.attributes);
        auto& bar = panel.bar();
        EXPECT_DOUBLE_EQ (bar.getDisplayedValue(), 0.0) << c.attributes;

        bar.start (60000);

        for (int i = 0; i < c.steps; ++i)
            bar.timerCallback();

        EXPECT_EQ (panel.ticks, c.ticks) << c.attributes;
        EXPECT_EQ (panel.completions, c.completions) << c.attributes;
        EXPECT_DOUBLE_EQ (bar.getDisplayedValue(), c.shown) << c.attributes;
        EXPECT_EQ (bar.isRunning(), c.running) << c.attributes;
        bar.stop();
    }
}

TEST (ProgressBarItem, RunsOnItsTimerAndCanRestartWhenComplete)
{
    OneBar panel ("maxvalue=\"3\"");
    auto& bar = panel.bar();

    bar.start (5);
    ASSERT_TRUE (deliverMessagesUntil ([&] { return panel.completions == 1; }, 5000));
    EXPECT_EQ (panel.ticks, 2);
    EXPECT_DOUBLE_EQ (bar.getDisplayedValue(), 1.0);
    EXPECT_FALSE (bar.isRunning());

    // An action at completion may start the bar again: it keeps running from 0.
    bar.onComplete = [&bar] { bar.start (60000); };
    bar.start (5);
    ASSERT_TRUE (deliverMessagesUntil ([&] { return bar.getStepCount() == 0.0 && bar.isRunning() && panel.ticks >= 4; }, 5000));
    EXPECT_TRUE (bar.isRunning());
    EXPECT_DOUBLE_EQ (bar.getDisplayedValue(), 0.0);
    bar.stop();
}

TEST (ProgressBarItem, ColoursArePlainHexadecimal)
{
    const struct { const char* text; juce::uint32 argb; } cases[] =
    {
        { "ff112233",   0xff112233 },
        { "#80FFAB21",  0x80ffab21 },
        { "112233",     0x00112233 },   // no alpha put in front
        { "",           0x00000000 },
    };

    for (const auto& c : cases)
    {
        OneBar panel (juce::String ("progress-bkcolor=\"") + c.text + "\" progress-forecolor=\"" + c.text + "\"");
        EXPECT_EQ (panel.bar().findColour (juce::ProgressBar::backgroundColourId).getARGB(), c.argb) << c.text;
        EXPECT_EQ (panel.bar().findColour (juce::ProgressBar::foregroundColourId).getARGB(), c.argb) << c.text;
    }
}

TEST (ProgressBarItem, ANewBarTakesTheOldOnesPlace)
{
    OneBar panel ("maxvalue=\"10\" tooltip=\"Progress\"");
    auto& item = panel.item<ProgressBarItem> ("bar");

    // From the first build on, the bar carries the element's id and fills the item.
    const auto check = [&] (const char* when)
    {
        auto* bar = item.getProgressBar();
        ASSERT_NE (bar, nullptr) << when;
        EXPECT_EQ (bar->getComponentID(), "bar") << when;
        EXPECT_EQ (bar->getTooltip(), "Progress") << when;
        EXPECT_EQ (bar->getBounds(), item.getClientBounds()) << when;
        EXPECT_EQ (bar->getParentComponent(), &item) << when;
        EXPECT_TRUE (bar->isVisible()) << when;
        EXPECT_EQ (panel.builder.findWidgetById ("bar"), bar) << when;
        EXPECT_EQ (item.getNumChildComponents(), 1) << when;
    };

    check ("built");
    EXPECT_EQ (item.getBounds(), juce::Rectangle<int> (0, 0, 200, 20));

    juce::Component::SafePointer<CustomProgressBar> old (&panel.bar());
    old->start (60000);
    old->timerCallback();

    // A document edit configures the item again: the running bar goes, an idle one comes.
    juce::ValueTree (item.getConfigNode()).setProperty (IDs::maxvalue, "20", nullptr);

    EXPECT_EQ (old.getComponent(), nullptr);
    check ("configured again");
    EXPECT_FALSE (panel.bar().isRunning());
    EXPECT_DOUBLE_EQ (panel.bar().getDisplayedValue(), 0.0);
    EXPECT_DOUBLE_EQ (panel.bar().getMaxValue(), 20.0);

    // A style-class change configures the item alone, with no layout of its container
    // after it: the new bar still gets the item's area.
    item.configureItem();
    check ("configured alone");

    // Resizing still reaches the new bar.
    panel.parent.setSize (300, 40);
    panel.builder.layoutToParent();
    check ("resized");
    EXPECT_EQ (panel.bar().getBounds(), juce::Rectangle<int> (0, 0, 300, 40));
}

TEST (ProgressBarItem, PaintsItsOwnValue)
{
    OneBar panel ("maxvalue=\"2\" progress-bkcolor=\"ff000000\" progress-forecolor=\"ffffffff\"");
    auto& bar = panel.bar();
    bar.start (60000);
    bar.timerCallback();

    // Half way: the look fills the left half with the bar colour (the percentage is
    // written in the middle).
    const auto image = renderComponent (bar);
    const auto bright = [&image] (int x) { return image.getPixelAt (x, 10).getBrightness() > 0.9f; };

    EXPECT_TRUE (bright (40));
    EXPECT_TRUE (bright (60));
    EXPECT_FALSE (bright (140));
    EXPECT_FALSE (bright (160));
    bar.stop();
}

} // namespace
} // namespace tavrin::test
