#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

//==============================================================================
/**
    A tooltip window that stops watching the pointer while nothing it could show can
    change.

    The framework's tooltip window asks the window system where the pointer is about eight
    times a second for as long as it exists, and, as a global mouse listener, keeps the
    desktop asking ten times a second too: an idle panel would wake up for nothing some
    26 times a second. This one does the same while the pointer moves, but once the
    pointer has rested (longer than the tip's delay, with no button held and no tip
    showing) it stops both, and listens to its window's own mouse events instead; the
    first one (the pointer entering, moving, a press, the wheel), or a change of the
    keyboard focus, starts the watching again at once. It never stops while a tip shows or is due (the component under the pointer
    has one that a press there has not put away), so what the user sees is the same.
*/
class RestingTooltipWindow  : public juce::TooltipWindow
{
public:
    explicit RestingTooltipWindow (juce::Component* parentComponent, int millisecondsBeforeTipAppears = 700);
    ~RestingTooltipWindow() override;

    /** True while the pointer is being watched (false once it has rested). */
    bool isWatchingPointer() const noexcept     { return watching; }

private:
    // While watching, this hears every mouse event as a global listener (the framework's
    // window handles enter, press and wheel; moves are left to derived classes).
    void mouseMove (const juce::MouseEvent&) override   { lastActivity = juce::Time::getMillisecondCounter(); }
    void mouseDrag (const juce::MouseEvent&) override   { lastActivity = juce::Time::getMillisecondCounter(); }
    void mouseUp (const juce::MouseEvent&) override     { lastActivity = juce::Time::getMillisecondCounter(); }
    void mouseExit (const juce::MouseEvent&) override   { lastActivity = juce::Time::getMillisecondCounter(); }

    struct Waker  : public juce::MouseListener,
                    public juce::FocusChangeListener
    {
        explicit Waker (RestingTooltipWindow& w) : owner (w) {}

        void mouseEnter (const juce::MouseEvent&) override                                     { owner.resumeWatching(); }
        void mouseExit (const juce::MouseEvent&) override                                      { owner.resumeWatching(); }
        void mouseMove (const juce::MouseEvent&) override                                      { owner.resumeWatching(); }
        void mouseDown (const juce::MouseEvent&) override                                      { owner.resumeWatching(); }
        void mouseDrag (const juce::MouseEvent&) override                                      { owner.resumeWatching(); }
        void mouseUp (const juce::MouseEvent&) override                                        { owner.resumeWatching(); }
        void mouseDoubleClick (const juce::MouseEvent&) override                               { owner.resumeWatching(); }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { owner.resumeWatching(); }
        void mouseMagnify (const juce::MouseEvent&, float) override                            { owner.resumeWatching(); }

        // Tips show only while the program is in front: gaining the focus can make one due.
        void globalFocusChanged (juce::Component*) override                                    { owner.resumeWatching(); }

        RestingTooltipWindow& owner;
    };

    struct RestCheck  : public juce::Timer
    {
        explicit RestCheck (RestingTooltipWindow& w) : owner (w) {}
        void timerCallback() override   { owner.checkForRest(); }

        RestingTooltipWindow& owner;
    };

    juce::Timer& pointerPolling() noexcept;
    void checkForRest();
    void pauseWatching();
    void resumeWatching();

    static constexpr int pollingIntervalMs = 123;   // the framework tooltip window's own

    Waker waker { *this };
    RestCheck restCheck { *this };
    juce::Component::SafePointer<juce::Component> listenedWindow;
    juce::Point<float> lastPointerPosition;
    juce::uint32 lastActivity = juce::Time::getMillisecondCounter();
    int restIntervalMs;
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RestingTooltipWindow)
};

} // namespace tavrin
