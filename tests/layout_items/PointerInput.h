#pragma once

// Real pointer input for the item tests: the X server's test extension (xdotool) moves
// the pointer and presses its buttons, as a user's hand does, while the test keeps the
// framework's message loop running, so each event arrives as it would in the program.

#include "ItemTestSupport.h"

namespace tavrin::test
{

/** Runs xdotool while delivering messages; false when it is missing or fails. */
inline bool runXdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    juce::StringArray command ("xdotool");
    command.addArray (arguments);

    if (! process.start (command, 0))
        return false;

    if (! deliverMessagesUntil ([&] { return ! process.isRunning(); }, 10000))
    {
        process.kill();
        return false;
    }

    return process.getExitCode() == 0;
}

inline bool canUseThePointer()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
        && runXdotool ({ "getmouselocation" });
}

/** A point of a component (its local coordinates) on the physical screen. */
inline juce::Point<int> screenPointOf (const juce::Component& component, juce::Point<int> local)
{
    return juce::Desktop::getInstance().getDisplays()
               .logicalToPhysical (component.localPointToGlobal (local));
}

inline bool movePointerTo (const juce::Component& component, juce::Point<int> local)
{
    const auto p = screenPointOf (component, local);
    return runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
}

inline bool pressButton (int button = 1)     { return runXdotool ({ "mousedown", juce::String (button) }); }
inline bool releaseButton (int button = 1)   { return runXdotool ({ "mouseup", juce::String (button) }); }

/** The last pointer position the framework has handled in the windows of some components,
    in logical screen coordinates, known without asking the X server: a live query of the
    pointer is a round trip, during which Xlib reads the events that follow into its own
    queue, where the framework (which waits on the connection) leaves them until the next
    event arrives. The position is the last press's (stored) plus the event's offset from
    it in a drag, which holds even when the event's component has moved since (a dragged
    handle). */
class HandledPointer  : private juce::MouseListener
{
public:
    explicit HandledPointer (std::initializer_list<const juce::Component*> components)
    {
        for (auto* c : components)
            if (auto* window = c->getTopLevelComponent(); ! windows.contains (window))
            {
                window->addMouseListener (this, true);
                windows.add (window);
            }
    }

    ~HandledPointer() override
    {
        for (auto& window : windows)
            if (window != nullptr)
                window->removeMouseListener (this);
    }

    /** Delivers messages until the framework has handled the pointer at a point of the
        physical screen (where xdotool put it). */
    bool waitUntilAt (juce::Point<int> physical)
    {
        const auto logical = juce::Desktop::getInstance().getDisplays().physicalToLogical (physical);
        return deliverMessagesUntil ([&] { return seen && position == logical; }, 10000);
    }

    /** How many releases of a button the framework has handled in the windows. */
    int releases() const   { return released; }

private:
    void mouseEnter (const juce::MouseEvent& e) override   { handled (e.getScreenPosition()); }
    void mouseMove (const juce::MouseEvent& e) override    { handled (e.getScreenPosition()); }
    void mouseDown (const juce::MouseEvent& e) override    { handled (e.getScreenPosition()); }
    void mouseDrag (const juce::MouseEvent& e) override    { handled (dragPosition (e)); }
    void mouseUp (const juce::MouseEvent& e) override      { handled (dragPosition (e)); ++released; }

    static juce::Point<int> dragPosition (const juce::MouseEvent& e)
    {
        return (e.source.getLastMouseDownPosition() + (e.position - e.mouseDownPosition)).roundToInt();
    }

    void handled (juce::Point<int> where)
    {
        position = where;
        seen = true;
    }

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    juce::Point<int> position;
    bool seen = false;
    int released = 0;
};

/** Presses at one point of a component, moves in steps to another (of the same or another
    component) and releases there, delivering messages until the pointer is at each step
    and until the framework has seen the press and the release. */
inline bool dragWithThePointer (const juce::Component& from, juce::Point<int> start,
                                const juce::Component& to, juce::Point<int> end, int steps = 8)
{
    const auto first = screenPointOf (from, start);
    const auto last = screenPointOf (to, end);
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    HandledPointer pointer { &from, &to };

    // A move to where the pointer already is makes no event (and xdotool would wait for
    // it): then it starts from beside the point. (One live query, before any input.)
    const auto physicalNow = juce::Desktop::getInstance().getDisplays().logicalToPhysical (mouse.getScreenPosition().roundToInt());

    if (physicalNow == first)
    {
        const auto aside = first + juce::Point<int> (first.x > 0 ? -1 : 1, 0);

        if (! (runXdotool ({ "mousemove", "--sync", juce::String (aside.x), juce::String (aside.y) }) && pointer.waitUntilAt (aside)))
            return false;
    }

    if (! (movePointerTo (from, start) && pointer.waitUntilAt (first) && pressButton()))
        return false;

    // Whatever goes wrong from here, the button goes up again: a button left down would
    // spoil every later test on the display.
    const auto moved = [&]
    {
        if (! deliverMessagesUntil ([&] { return mouse.isDragging() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }, 10000))
            return false;

        for (int i = 1; i <= steps; ++i)
        {
            const auto p = first + (last - first) * i / steps;

            if (! (runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) }) && pointer.waitUntilAt (p)))
                return false;
        }

        return true;
    }();

    return releaseButton()
        && deliverMessagesUntil ([&] { return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }, 10000)
        && moved;
}

/** Presses and releases at one point of a component, in one run of xdotool, so that the
    button is down as briefly as in a user's click (the framework takes a press held for
    300 ms for the start of a drag, which separate runs on a busy machine would make of
    it), and delivers messages until the framework has handled the release. */
inline bool clickWithThePointer (const juce::Component& component, juce::Point<int> local, int button = 1)
{
    const auto p = screenPointOf (component, local);
    HandledPointer pointer { &component };

    return runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y), "click", juce::String (button) })
        && deliverMessagesUntil ([&] { return pointer.releases() > 0; }, 10000);
}

/** Puts a panel's parent on the desktop as a window and waits until it shows. */
inline bool showOnTheDesktop (juce::Component& parent, juce::Point<int> topLeft = { 100, 80 })
{
    // A test that failed with a button held down leaves it down on the server.
    for (auto button : { 1, 3 })
        if (juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown())
            releaseButton (button);

    parent.setOpaque (true);
    parent.addToDesktop (0);
    parent.setTopLeftPosition (topLeft);
    parent.setVisible (true);

    if (! deliverMessagesUntil ([&] { return parent.isShowing(); }, 10000))
    {
        ADD_FAILURE() << "the window does not show";
        return false;
    }

    // The window is mapped once the pointer, put onto it, is seen inside it. A busy server
    // may map it only after the pointer arrived, so the pointer keeps moving a pixel to
    // and fro until the window reports it.
    const auto centre = parent.getLocalBounds().getCentre();
    const auto seen = [&]
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            if (! movePointerTo (parent, centre + juce::Point<int> (attempt % 2, 0)))
                return false;

            if (deliverMessagesUntil ([&] { return parent.isMouseOver (true); }, 500))
                return true;
        }

        return false;
    };

    if (! seen())
    {
        ADD_FAILURE() << "the pointer is not seen over the window; modal: "
                      << juce::ModalComponentManager::getInstance()->getNumModalComponents()
                      << ", under the mouse: " << (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() != nullptr)
                      << ", menus: " << juce::PopupMenu::dismissAllActiveMenus();
        return false;
    }

    return true;
}

} // namespace tavrin::test
