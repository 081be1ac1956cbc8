#include "layout/items/WebBrowserItem.h"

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
    browser.setOpaque (true);
    addAndMakeVisible (browser);
}

WebBrowserItem::~WebBrowserItem() = default;

juce::Component* WebBrowserItem::innerComponent()
{
    return &browser;
}

void WebBrowserItem::applyProperties()
{
    browser.goToURL (getProperty (IDs::url).toString());
}

} // namespace tavrin

#endif // JUCE_WEB_BROWSER
