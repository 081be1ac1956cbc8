#pragma once

#include "layout/engine/GuiItem.h"

#include <juce_gui_extra/juce_gui_extra.h>

// A build of the framework without its web browser has no web view.
#if JUCE_WEB_BROWSER

namespace tavrin
{

//==============================================================================
/**
    The layout element "WebBrowserComponent": the framework's web browser showing the
    page that "url" names (through the stylesheet).

    Every configuration navigates again, so a page reloads even when "url" stays the same,
    and an element without "url" navigates to an empty address. Where the framework's
    browser can (on Windows), it unloads its page while it is hidden (its default
    options).

    The browser is made when the item is first shown on the screen (or asked for with
    getBrowser()): the framework starts a whole browser process for each one, and waits
    for it, so an item that is only made to be looked at (the editor asks a fresh item of
    each type for its properties) or sits in a tab never opened starts none. Until then
    the item still follows its "visibility" binding, and the new browser gets what the
    last configuration gave the widget and navigates to the current "url".

    The browser is a window of the system's own: it takes the pointer's clicks wherever
    the framework's hit test would send them, covers whatever the item draws over it,
    and (with WebKitGTK) stays on the screen when its component is hidden. So the item
    keeps it among its children only while it is to be seen: the item showing, the
    browser itself visible, and edit mode off. In edit mode clicks then reach the item,
    as with every other item.

    On Linux the framework drives WebKitGTK in a child process that it starts from the
    running executable with the argument "--juce-gtkwebkitfork-child"; a program's own
    main must hand such a start to the framework (the application entry of
    START_JUCE_APPLICATION does).

    @see juce::WebBrowserComponent
*/
class WebBrowserItem  : public GuiItem
{
public:
    /** The framework's browser, telling its owner when a page has finished loading. */
    class Browser  : public juce::WebBrowserComponent
    {
    public:
        Browser();

        /** Runs on the message thread with the address of each page that finished loading. */
        std::function<void (const juce::String& url)> onPageFinishedLoading;

        /** Runs when the browser itself is shown or hidden. */
        std::function<void()> onVisibilityChanged;

        void pageFinishedLoading (const juce::String& url) override;
        void visibilityChanged() override;
    };

    WebBrowserItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~WebBrowserItem() override;

    //==============================================================================
    juce::Component* innerComponent() override;
    void applyProperties() override;
    void setEditing (bool shouldEdit) override;

    /** The browser, made now if the item has not been shown yet. */
    Browser& getBrowser();

    /** True once the browser has been made. */
    bool hasBrowser() const noexcept                   { return browser != nullptr; }

private:
    /** Tells the item when it or any of its parents is shown, hidden or put on a window. */
    struct ShowingWatcher  : public juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (WebBrowserItem& item);

        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override;
        void componentVisibilityChanged() override;

        WebBrowserItem& owner;
    };

    void makeBrowserIfShowing();
    void placeBrowser();

    std::unique_ptr<Browser> browser;
    ShowingWatcher showingWatcher { *this };
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebBrowserItem)
};

} // namespace tavrin

#endif // JUCE_WEB_BROWSER
