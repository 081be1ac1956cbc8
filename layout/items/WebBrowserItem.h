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
    and an element without "url" navigates to an empty address. The browser unloads its
    page while it is hidden (the framework's default options).

    The browser is made when the item is first shown on the screen (or asked for with
    getBrowser()): the framework starts a whole browser process for each one, and waits
    for it, so an item that is only made to be looked at (the editor asks a fresh item of
    each type for its properties) or sits in a tab never opened starts none.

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

        void pageFinishedLoading (const juce::String& url) override;
    };

    WebBrowserItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~WebBrowserItem() override;

    //==============================================================================
    juce::Component* innerComponent() override;
    void applyProperties() override;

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

    std::unique_ptr<Browser> browser;
    ShowingWatcher showingWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebBrowserItem)
};

} // namespace tavrin

#endif // JUCE_WEB_BROWSER
