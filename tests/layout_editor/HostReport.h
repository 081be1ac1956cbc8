// What the layout editor's test hosts share: the report of what they show ("key=value"
// lines in a state file, screen rectangles as "x y w h"), the count of the input their
// windows have handled, and the application that starts a host window from the command
// line. A test aims its input with the rectangles and waits on the counts and on what
// changed, never on a fixed pause.

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <typeinfo>

namespace hostreport
{

// Without a window manager some of the framework's property queries fail; Xlib's
// default handler would end the process for that.
inline int ignoreXError (Display*, XErrorEvent*) { return 0; }

inline juce::String rectText (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
}

inline juce::String screenRect (juce::Component& c, juce::Rectangle<int> local)   { return rectText (c.localAreaToGlobal (local)); }
inline juce::String screenRect (juce::Component& c)                               { return screenRect (c, c.getLocalBounds()); }

/** Whether the component and all its parents are visible, up to a window on the desktop.
    Component::isShowing() asks the X server whether the window is minimised, a round trip
    each time; a report made many times a second of every item would make hundreds, and
    events Xlib reads while it waits for those answers can sit unhandled until the next
    one arrives (the framework waits on the connection, not on Xlib's queue). */
inline bool shows (const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
        else if (p->isOnDesktop())
            return true;

    return false;
}

/** Writes the lines to the file when they differ from what was written last; whole files
    only, so the reader never sees half of one. */
inline void writeState (const juce::File& file, const juce::StringArray& lines, juce::String& lastWritten)
{
    const auto text = lines.joinIntoString ("\n") + "\n";

    if (text == lastWritten)
        return;

    juce::TemporaryFile temporary (file);

    if (temporary.getFile().replaceWithText (text) && temporary.overwriteTargetFileWithTemporary())
        lastWritten = text;
}

//==============================================================================
/** Counts the pointer input the host's windows have handled: the last position (on the
    screen) and the button releases; and tells where the keyboard focus is. It listens on each window of the
    process (the tool box and pop-ups such as a colour panel are windows of their own)
    rather than globally: the framework's global listeners also hear moves it makes up
    from polling the pointer. */
class InputWatch  : private juce::MouseListener
{
public:
    ~InputWatch() override
    {
        for (auto& window : windows)
            if (window != nullptr)
                window->removeMouseListener (this);

        masterReference.clear();
    }

    /** Starts watching the windows on the desktop not yet watched. */
    void watchWindows()
    {
        windows.removeAllInstancesOf (nullptr);
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); ! windows.contains (window))
            {
                window->addMouseListener (this, true);
                windows.add (window);
            }
    }

    /** The screen rectangles of the watched windows that show, "x y w h;x y w h". */
    juce::String getWindows() const
    {
        juce::StringArray rects;

        for (auto& window : windows)
            if (window != nullptr && shows (*window))
                rects.add (screenRect (*window));

        return rects.joinIntoString (";");
    }

    juce::String getPosition() const    { return seen ? juce::String (position.x) + "," + juce::String (position.y) : juce::String(); }
    int getReleases() const noexcept    { return releases; }

    /** The report's lines of the handled input and the keyboard focus: the name of the row
        (or other named component) whose text editor has it, and that editor's text. */
    void addLines (juce::StringArray& lines) const
    {
        lines.add ("windows=" + getWindows());
        lines.add ("pointer=" + getPosition());
        lines.add ("pointerReleases=" + juce::String (releases));

        if (auto* text = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()))
        {
            juce::String owner;

            for (auto* c = text->getParentComponent(); c != nullptr && owner.isEmpty(); c = c->getParentComponent())
                if (dynamic_cast<juce::PropertyComponent*> (c) != nullptr)
                    owner = c->getName();

            // The file name field of a file browser (its path box is a combo box's label).
            if (owner.isEmpty() && dynamic_cast<juce::FileBrowserComponent*> (text->getParentComponent()) != nullptr)
                owner = "filename";

            const auto* peer = text->getPeer();
            lines.add ("focus=" + owner);
            lines.add ("focusWindow=" + juce::String (peer != nullptr && peer->isFocused() ? 1 : 0));
            lines.add ("focusText=" + text->getText());
        }
    }

private:
    void mouseEnter (const juce::MouseEvent& e) override   { handled (e, false, false); }
    void mouseMove (const juce::MouseEvent& e) override    { handled (e, false, false); }
    void mouseDown (const juce::MouseEvent& e) override    { handled (e, false, false); }
    void mouseDrag (const juce::MouseEvent& e) override    { handled (e, false, true); }
    void mouseUp (const juce::MouseEvent& e) override      { handled (e, true, true); }

    void handled (const juce::MouseEvent& e, bool release, bool isDrag)
    {
        // Counted once the event's handling has ended (other listeners hear it after this one).
        // In a drag the event's component may have moved under the pointer already (an
        // item dragged in edit mode): there the position is the press's (stored) plus the
        // event's offset from it. (Not the source's position: that asks the X server.)
        const auto where = isDrag ? (e.source.getLastMouseDownPosition() + (e.position - e.mouseDownPosition)).roundToInt()
                                  : e.getScreenPosition();

        juce::MessageManager::callAsync ([self = juce::WeakReference<InputWatch> (this), where, release]
        {
            if (auto* watch = self.get())
            {
                watch->position = where;
                watch->seen = true;
                watch->releases += release ? 1 : 0;
            }
        });
    }

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    juce::Point<int> position;
    bool seen = false;
    int releases = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InputWatch)
};

//==============================================================================
/** The report's lines of the pop-ups on the desktop: the entries of an open menu
    ("menu.<text>" rectangles, "menuHighlighted" the entry the pointer or the keys are
    on) and an alert window ("alert" its title, "alert.button.<text>" its buttons).

    Only while they wait for the user (modal): one that has taken its answer is gone
    from the report at once, though its window goes a moment later. So a click after
    which the pop-up is still reported was not taken, and may be repeated. */
inline void addPopups (juce::StringArray& lines)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);

        if (! shows (*window) || ! window->isCurrentlyModal (false))
            continue;

        if (auto* alert = dynamic_cast<juce::AlertWindow*> (window))
        {
            lines.add ("alert=" + alert->getName());

            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    lines.add ("alert.button." + button->getButtonText() + "=" + screenRect (*button));

            continue;
        }

        // The framework's menu window is a class of its own; its entries tell their text
        // only to accessibility clients.
        if (! juce::String (typeid (*window).name()).contains ("MenuWindow"))
            continue;

        for (auto* child : window->getChildren())
            if (auto* handler = child->isVisible() ? child->getAccessibilityHandler() : nullptr)
                if (handler->getRole() == juce::AccessibilityRole::menuItem)
                {
                    lines.add ("menu." + handler->getTitle() + "=" + screenRect (*child));

                    if (handler->hasFocus (false))
                        lines.add ("menuHighlighted=" + handler->getTitle());
                }
    }
}

//==============================================================================
/** The application of a test host: makes one HostWindow from the command line's
    arguments (HostWindow::numArguments of them, described by HostWindow::usage). */
template <typename HostWindow>
class HostApplication  : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override     { return HostWindow::name; }
    const juce::String getApplicationVersion() override  { return "1.0"; }
    bool moreThanOneInstanceAllowed() override           { return true; }

    void initialise (const juce::String&) override
    {
        XSetErrorHandler (ignoreXError);
        const auto args = getCommandLineParameterArray();

        if (args.size() < HostWindow::numArguments)
        {
            std::fprintf (stderr, "usage: %s\n", HostWindow::usage);
            setApplicationReturnValue (2);
            quit();
            return;
        }

        window = std::make_unique<HostWindow> (args);
    }

    void shutdown() override    { window.reset(); }

private:
    std::unique_ptr<HostWindow> window;
};

} // namespace hostreport
