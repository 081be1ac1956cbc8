#include "layout/items/WebBrowserItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Vocabulary.h"

#if JUCE_WEB_BROWSER

namespace tavrin
{

WebBrowserItem::Browser::Browser() = default;

void WebBrowserItem::Browser::pageFinishedLoading (const juce::String& url)
{
    if (onPageFinishedLoading != nullptr)
        onPageFinishedLoading (url);
}

void WebBrowserItem::Browser::visibilityChanged()
{
    juce::WebBrowserComponent::visibilityChanged();

    if (onVisibilityChanged != nullptr)
        onVisibilityChanged();
}

//==============================================================================
WebBrowserItem::WebBrowserItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
}

WebBrowserItem::~WebBrowserItem() = default;

juce::Component* WebBrowserItem::innerComponent()
{
    return browser.get();
}

WebBrowserItem::Browser& WebBrowserItem::getBrowser()
{
    if (browser == nullptr)
    {
        browser = std::make_unique<Browser>();
        browser->setOpaque (true);
        browser->setVisible (true);
        browser->onVisibilityChanged = [this] { placeBrowser(); };

        // Every step of the last configuration that needed the widget reaches the new
        // browser now (the visibility binding, the item's own, is already in place).
        configureWidget (*browser);
        applyColours();
        applyProperties();
        setEditing (builder.isEditModeOn());
        resized();
        placeBrowser();
    }

    return *browser;
}

void WebBrowserItem::setEditing (bool shouldEdit)
{
    GuiItem::setEditing (shouldEdit);
    editing = shouldEdit;
    placeBrowser();
}

void WebBrowserItem::makeBrowserIfShowing()
{
    if (browser == nullptr && isShowing())
        getBrowser();
    else
        placeBrowser();
}

void WebBrowserItem::placeBrowser()
{
    if (browser == nullptr)
        return;

    // Taken out of the item, the framework takes the system's window off the screen, which
    // hiding the component does not do everywhere. At the back when it returns, behind an
    // edit-mode frame.
    const auto toBeSeen = isShowing() && browser->isVisible() && ! editing;
    const auto inTheItem = browser->getParentComponent() == this;

    if (toBeSeen && ! inTheItem)
        addChildComponent (*browser, 0);
    else if (! toBeSeen && inTheItem)
        removeChildComponent (browser.get());
}

WebBrowserItem::ShowingWatcher::ShowingWatcher (WebBrowserItem& item)
    : juce::ComponentMovementWatcher (&item), owner (item)
{
}

void WebBrowserItem::ShowingWatcher::componentPeerChanged()         { owner.makeBrowserIfShowing(); }
void WebBrowserItem::ShowingWatcher::componentVisibilityChanged()   { owner.makeBrowserIfShowing(); }

void WebBrowserItem::applyProperties()
{
    if (browser == nullptr)
    {
        // Without a widget the component step of the configuration skipped the visibility
        // binding too. It shows and hides the item itself, and a show is what makes the
        // browser, so it cannot wait for one.
        bindVisibility();
        return;
    }

    browser->goToURL (getProperty (IDs::url).toString());
}

} // namespace tavrin

#endif // JUCE_WEB_BROWSER
