#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    The pointer as the window has handled it, for the visible-state report (a test hook,
    see VisibleStateReport): the last position of the pointer over the window, in window
    coordinates, and how many button releases the window has handled.

    It listens to the mouse events of the window and of every component inside it while
    it is watching, and tells onChange after each event's handling is over, that is,
    once every handler of the event has run. (It is not a global listener of the
    desktop: that would start the desktop's polling of the pointer, which the program
    does not otherwise do.) An end-to-end test that moves
    the pointer or clicks waits until the report shows the move or the release, and so
    knows that the program has handled its input before it looks at the result.
*/
class PointerWatch  : private juce::MouseListener
{
public:
    /** Watches the pointer over the given window until destroyed. */
    explicit PointerWatch (juce::Component& windowToWatch)  : window (windowToWatch)
    {
        window.addMouseListener (this, true);
    }

    ~PointerWatch() override
    {
        window.removeMouseListener (this);
        masterReference.clear();
    }

    /** The last position handled, as "x,y" in window coordinates; empty before any. */
    juce::String getPosition() const    { return seen ? juce::String (position.x) + "," + juce::String (position.y) : juce::String(); }

    /** How many button releases have been handled. */
    int getReleases() const noexcept    { return releases; }

    /** Called on the message thread after an event was handled in full. */
    std::function<void()> onChange;

private:
    void mouseEnter (const juce::MouseEvent& e) override   { handled (e, false); }
    void mouseMove (const juce::MouseEvent& e) override    { handled (e, false); }
    void mouseDown (const juce::MouseEvent& e) override    { handled (e, false); }
    void mouseDrag (const juce::MouseEvent& e) override    { handled (e, false); }
    void mouseUp (const juce::MouseEvent& e) override      { handled (e, true); }

    void handled (const juce::MouseEvent& e, bool release)
    {
        // Listeners hear an event in an order of the framework's (the window itself listens
        // to several children), so the count changes only once the event's handling has
        // ended: in a message posted now.
        const auto where = window.getLocalPoint (nullptr, e.getScreenPosition());

        juce::MessageManager::callAsync ([self = juce::WeakReference<PointerWatch> (this), where, release]
        {
            if (auto* watch = self.get())
            {
                watch->position = where;
                watch->seen = true;
                watch->releases += release ? 1 : 0;

                if (watch->onChange != nullptr)
                    watch->onChange();
            }
        });
    }

    juce::Component& window;
    juce::Point<int> position;
    bool seen = false;
    int releases = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PointerWatch)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PointerWatch)
};
