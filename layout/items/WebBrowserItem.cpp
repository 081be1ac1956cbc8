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
        addAndMakeVisible (*browser);

        // What a configuration gave the item reaches the new browser as it would have.
        configureComponent();
        applyColours();
        applyProperties();
        setEditing (builder.isEditModeOn());
        resized();
    }

    return *browser;
}

void WebBrowserItem::makeBrowserIfShowing()
{
    if (browser == nullptr && isShowing())
        getBrowser();
}

WebBrowserItem::ShowingWatcher::ShowingWatcher (WebBrowserItem& item)
    : juce::ComponentMovementWatcher (&item), owner (item)
{
}

void WebBrowserItem::ShowingWatcher::componentPeerChanged()         { owner.makeBrowserIfShowing(); }
void WebBrowserItem::ShowingWatcher::componentVisibilityChanged()   { owner.makeBrowserIfShowing(); }

void WebBrowserItem::applyProperties()
{
    if (browser != nullptr)
        browser->goToURL (getProperty (IDs::url).toString());
}

} // namespace tavrin

#endif // JUCE_WEB_BROWSER
