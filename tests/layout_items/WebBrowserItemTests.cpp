// The web view item on a real display: a layout's web view loads a local page, loads it
// again at every configuration, follows a link that the pointer clicks, shows and hides
// with its binding (also before its browser exists), and gives way to the item in edit
// mode.

#include "PointerInput.h"

#include "layout/engine/Vocabulary.h"
#include "layout/items/WebBrowserItem.h"

#include <algorithm>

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

/** The colour the screen shows at a point of a component: a screenshot of the X server's
    root window, so the browser's own window counts as the user sees it. */
juce::Colour colourOnTheScreen (const juce::Component& component, juce::Point<int> local)
{
    const auto p = screenPointOf (component, local);
    const juce::TemporaryFile file (".png");
    juce::ChildProcess shot;

    if (! shot.start (juce::StringArray { "import", "-window", "root", "-crop", "1x1+" + juce::String (p.x) + "+" + juce::String (p.y),
                                          file.getFile().getFullPathName() })
         || ! shot.waitForProcessToFinish (10000))
        return {};

    const auto image = juce::ImageFileFormat::loadFrom (file.getFile());
    return image.isValid() ? image.getPixelAt (0, 0) : juce::Colour();
}

const juce::Colour firstPageColour (0xff22aa66), secondPageColour (0xffaa2266);

/** Runs the message loop until the screen shows (or no longer shows) a colour at the
    centre of a component. */
bool waitUntilTheScreenShows (const juce::Component& component, juce::Colour colour, bool shown = true)
{
    return deliverMessagesUntil ([&] { return colourNear (colourOnTheScreen (component, component.getLocalBounds().getCentre()), colour, 12) == shown; },
                                 10000);
}

/** Puts a panel's parent on the desktop without running the message loop, so that a
    browser made by the show is there, and has loaded nothing, when this returns. */
void putOnTheDesktop (juce::Component& parent, juce::Point<int> topLeft)
{
    parent.setOpaque (true);
    parent.addToDesktop (0);
    parent.setTopLeftPosition (topLeft);
    parent.setVisible (true);
}

// A web view configured before its first show has no browser yet. It follows its
// "visibility" binding all the same, and the browser that its show makes goes to the
// "url" the item has by then, as with a web view shown from the start.
TEST (WebBrowserItem, ConfiguredBeforeItsFirstShowItBehavesAsOneShownFromTheStart)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    BrowserStartsAsInTheProgram standalone;
    LocalPages pages;

    for (const auto shownFromTheStart : { true, false })
    {
        SCOPED_TRACE (shownFromTheStart ? "shown from the start" : "configured while hidden");

        // "web:show" is never set before the checks below set it.
        ItemPanel panel (layoutWith ("<WebBrowserComponent id=\"web\" url=\"" + pages.urlOf ("first.html")
                                     + "\" visibility=\"web:show\"/>"), 320, 200);
        auto& item = panel.item<WebBrowserItem> ("web");
        auto show = panel.state.valueForPropertyPath ("web:show");

        juce::StringArray finished;
        const auto loaded = [&] (const juce::String& name)
        {
            return std::any_of (finished.begin(), finished.end(), [&] (const juce::String& url) { return url.endsWith ("/" + name); });
        };

        const auto showTheWindow = [&]
        {
            putOnTheDesktop (panel.parent, { 380, 320 });
            ASSERT_TRUE (item.hasBrowser());
            item.getBrowser().onPageFinishedLoading = [&] (const juce::String& url) { finished.add (url); };
        };

        if (shownFromTheStart)
        {
            showTheWindow();

            // Freshly built, it shows whatever its binding reads.
            EXPECT_TRUE (item.isVisible());
            EXPECT_TRUE (deliverMessagesUntil ([&] { return loaded ("first.html"); }, 30000))
                << finished.joinIntoString (", ");
        }

        // A new "url" configures the item again, which applies the binding: the path was
        // never set, so the item hides; setting it shows the item.
        juce::ValueTree (item.getConfigNode()).setProperty (IDs::url, pages.urlOf ("second.html"), nullptr);
        EXPECT_FALSE (item.isVisible());

        show = true;
        EXPECT_TRUE (deliverMessagesUntil ([&] { return item.isVisible(); }, 5000));

        if (! shownFromTheStart)
        {
            EXPECT_FALSE (item.hasBrowser());
            showTheWindow();
        }

        EXPECT_TRUE (deliverMessagesUntil ([&] { return loaded ("second.html"); }, 30000))
            << finished.joinIntoString (", ");
        EXPECT_FALSE (item.getBrowser().getBounds().isEmpty());
        EXPECT_TRUE (waitUntilTheScreenShows (item, secondPageColour));

        // Hidden by the binding, the page leaves the screen too (the browser is a window
        // of the system's own), and it comes back with the item.
        show = false;
        EXPECT_TRUE (deliverMessagesUntil ([&] { return ! item.isVisible(); }, 5000));
        EXPECT_TRUE (waitUntilTheScreenShows (item, secondPageColour, false));

        show = true;
        EXPECT_TRUE (deliverMessagesUntil ([&] { return item.isVisible() && item.getBrowser().isShowing(); }, 5000));
        EXPECT_TRUE (waitUntilTheScreenShows (item, secondPageColour));
    }
}

// The browser is a window of the system's own, which takes every click on it whatever
// the framework's hit test says; in edit mode it leaves the screen, so that, as on any
// other item, a click selects the item.
TEST (WebBrowserItem, InEditModeItsPageGivesWayAndAClickSelectsTheItem)
{
    if (! canUseThePointer())
        GTEST_SKIP() << "needs an X display and xdotool";

    BrowserStartsAsInTheProgram standalone;
    LocalPages pages;

    // Away from the window's centre, where the pointer goes to see that the window shows:
    // over the browser's own window the framework would not see it.
    ItemPanel panel (layoutWith ("<WebBrowserComponent id=\"web\" url=\"" + pages.urlOf ("first.html")
                                 + "\" pos-x=\"20\" pos-y=\"20\" pos-width=\"120\" pos-height=\"60\"/>"), 320, 200);
    auto& item = panel.item<WebBrowserItem> ("web");
    auto& browser = item.getBrowser();

    bool loaded = false;
    browser.onPageFinishedLoading = [&] (const juce::String&) { loaded = true; };
    ASSERT_TRUE (showOnTheDesktop (panel.parent, { 60, 560 }));
    ASSERT_TRUE (deliverMessagesUntil ([&] { return loaded; }, 30000));
    ASSERT_TRUE (waitUntilTheScreenShows (item, firstPageColour));

    panel.builder.setEditMode (true);
    EXPECT_TRUE (waitUntilTheScreenShows (item, firstPageColour, false));

    ASSERT_TRUE (clickWithThePointer (item, { 50, 30 }));
    EXPECT_TRUE (deliverMessagesUntil ([&] { return panel.builder.getSelectedNode() == item.getConfigNode(); }, 5000));

    // Edit mode over, the page is back. (No drag here: each step of one writes the
    // position, and every configuration loads the page again; the framework's browser
    // can hang when it is deleted while a load's news is on its way, and the drag of an
    // item is the same for every item type.)
    panel.builder.setEditMode (false);
    EXPECT_TRUE (browser.isShowing());
    EXPECT_EQ (browser.getBounds(), item.getLocalBounds());
    EXPECT_TRUE (waitUntilTheScreenShows (item, firstPageColour));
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
