// The panel's tooltip window with the real pointer: it stops watching once the pointer
// rests, and the next move over a component with a tip wakes it and shows the tip.
#include "PointerInput.h"
#include "layout/engine/RestingTooltipWindow.h"

namespace tavrin::test
{
namespace
{

struct TipWindow  : public PanelParent
{
    TipWindow()
    {
        withTip.setTooltip ("the tip");
        addAndMakeVisible (withTip);
        addAndMakeVisible (withoutTip);
        setSize (300, 100);
        withTip.setBounds (10, 10, 120, 80);
        withoutTip.setBounds (170, 10, 120, 80);
    }

    juce::TextButton withTip { "with a tip" }, withoutTip { "without" };
    RestingTooltipWindow tooltips { this, 100 };
};

TEST (RestingTooltipWindow, StopsWatchingAtRestAndWakesToShowATip)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    TipWindow window;
    ASSERT_TRUE (showOnTheDesktop (window));

    // Tips show only while the program is in front.
    window.toFront (true);
    ASSERT_TRUE (deliverMessagesUntil ([] { return juce::Process::isForegroundProcess(); }, 10000));

    // Resting over a component with no tip: nothing to show, so it stops watching.
    ASSERT_TRUE (movePointerTo (window.withoutTip, { 60, 40 }));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return ! window.tooltips.isWatchingPointer(); }, 10000));
    EXPECT_FALSE (window.tooltips.isVisible());

    // The pointer moving onto the other button wakes it, and the tip shows after its delay.
    ASSERT_TRUE (movePointerTo (window.withTip, { 60, 40 }));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return window.tooltips.isWatchingPointer(); }, 10000));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return window.tooltips.isVisible(); }, 10000));

    // A press hides the tip; with the pointer resting again, the watching stops once more.
    ASSERT_TRUE (clickWithThePointer (window.withTip, { 64, 44 }));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return ! window.tooltips.isVisible(); }, 10000));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return ! window.tooltips.isWatchingPointer(); }, 10000));

    // A move within the same button (no new tip to show) still wakes it.
    ASSERT_TRUE (movePointerTo (window.withTip, { 30, 20 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return window.tooltips.isWatchingPointer(); }, 10000));
}

} // namespace
} // namespace tavrin::test
