// The web view item on a real display: a layout's web view loads a local page, loads it
// again at every configuration, and follows a link that the pointer clicks.

#include "PointerInput.h"

#include "layout/items/WebBrowserItem.h"

namespace tavrin::test
{
namespace
{

struct LocalPages
{
    LocalPages()
    {
        folder.createDirectory();
        folder.getChildFile ("first.html").replaceWithText (
            "<html><body style='margin:0'>"
            "<a href='second.html' style='display:block;width:100%;height:100vh;background:#2a6'>next</a>"
            "</body></html>");
        folder.getChildFile ("second.html").replaceWithText (
            "<html><body style='margin:0;background:#a26'>second</body></html>");
    }

    ~LocalPages()      { folder.deleteRecursively(); }

    juce::String urlOf (const juce::String& name) const
    {
        return juce::URL (folder.getChildFile (name)).toString (false);
    }

    /** A layout with one web view, "web", showing the first page. */
    juce::String layoutShowingTheFirstPage() const
    {
        return layoutWith ("<WebBrowserComponent id=\"web\" url=\"" + urlOf ("first.html") + "\"/>");
    }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("web-view-pages", {}, false) };
};

/** The browser runs in a child process. In a standalone program the framework starts it
    by running the executable afresh (the test main hands that start to the browser);
    otherwise it runs the browser in a bare fork of this process, which carries on with a
    copy of every thread-bound object the test holds and ends through the static
    destructors of a copy of the test. While this lives, the test counts as standalone. */
struct BrowserStartsAsInTheProgram
{
    BrowserStartsAsInTheProgram()
    {
        if (juce::JUCEApplicationBase::createInstance == nullptr)
            juce::JUCEApplicationBase::createInstance = [] { return (juce::JUCEApplicationBase*) nullptr; };
    }

    ~BrowserStartsAsInTheProgram()      { juce::JUCEApplicationBase::createInstance = nullptr; }
};

// The framework starts a browser process for each browser and waits for it: an item made
// only to be looked at (the properties editor makes one of every type) starts none.
TEST (WebBrowserItem, StartsItsBrowserWhenFirstShown)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    BrowserStartsAsInTheProgram standalone;

    LocalPages pages;
    ItemPanel panel (pages.layoutShowingTheFirstPage(), 320, 200);
    auto& item = panel.item<WebBrowserItem> ("web");
    EXPECT_FALSE (item.hasBrowser());
    EXPECT_EQ (item.innerComponent(), nullptr);

    panel.reconfigure();
    EXPECT_FALSE (item.hasBrowser());

    // Away from where the next test puts its window: a browser's window can outlive its
    // test for a moment.
    ASSERT_TRUE (showOnTheDesktop (panel.parent, { 700, 600 }));
    ASSERT_TRUE (item.hasBrowser());
    EXPECT_EQ (item.innerComponent(), &item.getBrowser());
    EXPECT_FALSE (item.getBrowser().getBounds().isEmpty());

    // The browser made at the show still gets the layout's page (it loads asynchronously).
    bool loaded = false;
    item.getBrowser().onPageFinishedLoading = [&] (const juce::String& url) { loaded = loaded || url.endsWith ("/first.html"); };
    EXPECT_TRUE (deliverMessagesUntil ([&] { return loaded; }, 30000));
}

TEST (WebBrowserItem, LoadsTheLayoutsPageAtEveryConfigurationAndFollowsAClickedLink)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    BrowserStartsAsInTheProgram standalone;

    LocalPages pages;
    ItemPanel panel (pages.layoutShowingTheFirstPage(), 320, 200);
    auto& item = panel.item<WebBrowserItem> ("web");
    ASSERT_EQ (item.innerComponent(), &item.getBrowser());

    juce::StringArray finished;
    item.getBrowser().onPageFinishedLoading = [&] (const juce::String& url) { finished.add (url); };

    const auto loadsOf = [&] (const juce::String& name)
    {
        int n = 0;
        for (const auto& url : finished)
            n += url.endsWith ("/" + name) ? 1 : 0;
        return n;
    };

    ASSERT_TRUE (showOnTheDesktop (panel.parent));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return loadsOf ("first.html") >= 1; }, 30000))
        << finished.joinIntoString (", ");

    // A configuration with the same "url" loads the page again.
    const auto before = loadsOf ("first.html");
    panel.reconfigure();
    ASSERT_TRUE (deliverMessagesUntil ([&] { return loadsOf ("first.html") > before; }, 30000))
        << finished.joinIntoString (", ");

    // The whole page is a link: a click of the pointer opens the second page.
    auto& browser = item.getBrowser();
    ASSERT_TRUE (movePointerTo (browser, { 30, 30 }));
    ASSERT_TRUE (runXdotool ({ "click", "1" }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return loadsOf ("second.html") >= 1; }, 30000))
        << finished.joinIntoString (", ");

    juce::File (ZRV51_TEST_ARTIFACTS).createDirectory();
    juce::ChildProcess shot;
    shot.start (juce::StringArray { "import", "-window", "root",
                                    juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("web_view.png").getFullPathName() });
    shot.waitForProcessToFinish (10000);
}

} // namespace
} // namespace tavrin::test
