// Containers: the three layout modes, tabs, scrolling, children's visibility, the plot
// repaint timer and the reactions to document edits.

#include "BuilderFixture.h"

#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin::test
{
namespace
{

using Rect = juce::Rectangle<int>;

TEST (Container, ContentsModePlacesChildrenByPosition)
{
    // A 101 x 60 content area; percentages round to the nearest pixel, halves to even.
    const struct { const char* attributes; Rect expected; } cases[] =
    {
        { "",                                           { 0, 0, 101, 60 } },
        { "pos-width=\"50%\"",                          { 0, 0, 50, 60 } },
        { "pos-x=\"50%\" pos-y=\"10\" pos-height=\"20\"", { 50, 10, 101, 20 } },
        { "pos-x=\"7\" pos-width=\"25.5\"",             { 7, 0, 26, 60 } },
    };

    for (const auto& c : cases)
    {
        // Each case builds a fresh panel, so no position carries over between cases. The root is
        // in contents mode, so the label is placed by its own attributes and not by the flex
        // rules. For example, "pos-x=50%" moves the label to x 50 but leaves its width at the full
        // 101, because no width is given.
        BuiltPanel panel (layoutWith ("display=\"contents\"", juce::String ("<Label id=\"l\" ") + c.attributes + "/>"), 101, 60);
        EXPECT_EQ (panel.itemBounds ("l"), c.expected) << c.attributes;
    }
}

TEST (Container, EditsOfTheDocumentReachTheLayout)
{
    BuiltPanel panel (layoutWith ("id=\"row\"", "<Label id=\"a\"/><Label id=\"b\"/>"), 300, 40);
    auto view = panel.state.getGuiTree().getChildWithName (IDs::view);

    // A new share: the parent container is configured again and lays out at once.
    view.getChild (0).setProperty (IDs::flexGrow, "2", nullptr);
    // No messages are delivered here: the property edit reconfigures and lays out the row at once.
    // With grows of 2 and 1 in 300 pixels, "a" takes 2/3 of the width, which is 200.
    EXPECT_EQ (panel.itemBounds ("a"), Rect (0, 0, 200, 40));

    juce::ValueTree label (IDs::label);
    label.setProperty (IDs::id, "c", nullptr);
    view.appendChild (label, nullptr);
    // The appended label grows by the default 1, so the shares are 2, 1 and 1, a sum of 4. Each
    // share is 300 / 4 = 75, so "c" starts at 200 + 75 = 225.
    EXPECT_EQ (panel.itemBounds ("c"), Rect (225, 0, 75, 40));

    view.removeChild (0, nullptr);
    EXPECT_EQ (panel.builder.findItemById ("a"), nullptr);
    // Once "a" is gone, "b" and "c" each grow by 1 and split the 300 pixels into 150 each.
    EXPECT_EQ (panel.itemBounds ("b"), Rect (0, 0, 150, 40));
}

//==============================================================================
// A look that draws tab bars and remembers the last one it was given, as the tab look
// of the item library does.
struct RememberingTabLook  : public juce::LookAndFeel_V4,
                             public TabBarLook
{
    // Only records what it was given and counts the calls; it draws and sets up nothing on the bar
    // itself.
    void setupTabs (juce::TabbedButtonBar& bar, juce::uint32 colour, bool flag) override
    {
        lastBar = &bar;
        lastColour = colour;
        lastFlag = flag;
        ++setups;
    }

    // A SafePointer turns null when the bar is deleted, which lets a test see that leaving tabbed
    // mode destroyed the bar.
    juce::Component::SafePointer<juce::TabbedButtonBar> lastBar;
    juce::uint32 lastColour = 0;
    bool lastFlag = false;
    int setups = 0;
};

// Filled while the panel builds, so constructed before it.
struct TabHooks
{
    // Written by the build callback, so it points into the stylesheet's copy of the look and stays
    // valid only while the builder lives.
    RememberingTabLook* look = nullptr;
    int picks = 0;
};

// Bases are built in the order they are declared. TabHooks comes first, so its defaults are in
// place before BuiltPanel's constructor runs the callback that writes look and picks. In the other
// order, TabHooks' initialisers would run afterwards and reset both fields.
struct TabbedPanel  : public TabHooks,
                      public BuiltPanel
{
    explicit TabbedPanel (const juce::String& viewAttributes, const juce::String& pages = "<Label/><Label/><Label/>")
        : BuiltPanel ("<layout><View id=\"tabs\" display=\"tabbed\" lookAndFeel=\"Tabs\" select-change=\"picked\" "
                        + viewAttributes + ">" + pages + "</View></layout>",
                      200, 100,
                      [this] (GuiBuilder& b, GuiState& s)
                      {
                          auto owned = std::make_unique<RememberingTabLook>();
                          // The raw pointer is taken before ownership moves into the stylesheet's
                          // table.
                          look = owned.get();
                          b.getStylesheet().registerLookAndFeel ("Tabs", std::move (owned));
                          // The container fires the "picked" trigger through the select-change
                          // attribute, so picks counts the selections it reports.
                          s.setTriggerAction ("picked", [this] { ++picks; });
                      })
    {
        // This is null if the "tabs" item did not come out as a Container.
        tabs = container ("tabs");
    }

    std::vector<bool> visiblePages() const
    {
        std::vector<bool> shown;

        // Walks the container's child items in document order, so index i is tab i.
        for (auto& child : *tabs)
            shown.push_back (child->isVisible());

        return shown;
    }

    Container* tabs = nullptr;
};

TEST (Container, TabbedViewShowsItsCaptionsAndOnlyTheSelectedPage)
{
    TabbedPanel panel ("", "<Label/><Label caption=\"Second\"/><Label caption=\"Ignored\" tab-caption=\"Third\"/>");
    ASSERT_NE (panel.tabs, nullptr);
    auto* bar = panel.tabs->getTabBar();
    ASSERT_NE (bar, nullptr);

    // A page with no caption is named after its index, and tab-caption takes precedence over
    // caption.
    EXPECT_EQ (bar->getTabNames(), juce::StringArray ("Tab 0", "Second", "Third"));
    EXPECT_EQ (bar->getOrientation(), juce::TabbedButtonBar::TabsAtBottom);
    // The default bar is 30 pixels thick at the bottom of the 200 x 100 panel, so it starts at y =
    // 100 - 30 = 70.
    EXPECT_EQ (bar->getBounds(), Rect (0, 70, 200, 30));
    EXPECT_TRUE (bar->isVisible());

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (bar->getTabButton (i)->isVisible()) << i;

    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { true, false, false }));
    EXPECT_EQ ((*panel.tabs->begin())->getBounds(), Rect (0, 0, 200, 70));

    // The look was handed the bar, the default bar colour and the language flag.
    EXPECT_EQ (panel.look->lastBar.getComponent(), bar);
    // With no background-color set, the look is handed opaque black.
    EXPECT_EQ (panel.look->lastColour, 0xff000000u);
    EXPECT_TRUE (panel.look->lastFlag);
}

TEST (Container, SelectingATabSwitchesPagesAndSurvivesLayouts)
{
    TabbedPanel panel ("background-color=\"ff336699\"");
    auto* bar = panel.tabs->getTabBar();
    // Kept so the test can check later that layouts reused this bar instead of making a new one.
    juce::Component::SafePointer<juce::TabbedButtonBar> firstBar (bar);   // null once the bar is deleted

    // The bar's change reaches the container only through the message loop, so the checks below
    // wait for deliverMessages.
    bar->setCurrentTabIndex (2);   // as a click does: the container hears it later
    BuiltPanel::deliverMessages();

    EXPECT_EQ (panel.tabs->getSelectedTab(), 2);
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (panel.picks, 1);

    // Layouts and reconfigurations keep the bar, the selection and the look's pointer,
    // and are not taken for the user picking a tab.
    for (int i = 0; i < 3; ++i)
    {
        // The width changes every round, so each layout is a real resize. The configureItem call
        // also re-runs the look's setup each time.
        panel.parent.setSize (200 + i, 100);
        panel.builder.layoutToParent();
        panel.builder.getRootItem()->configureItem();
    }

    BuiltPanel::deliverMessages();
    EXPECT_NE (firstBar.getComponent(), nullptr);
    EXPECT_EQ (panel.tabs->getTabBar(), bar);
    EXPECT_EQ (panel.look->lastBar.getComponent(), bar);
    // The colour is now the view's background-color, 0xff336699, instead of the default black.
    EXPECT_EQ (panel.look->lastColour, 0xff336699u);
    EXPECT_EQ (bar->getCurrentTabIndex(), 2);
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (panel.picks, 1);

    // Leaving tabbed mode drops the bar and shows every page.
    panel.state.getGuiTree().getChildWithName (IDs::view).setProperty (IDs::display, "flexbox", nullptr);
    // This takes effect at once, with no message delivery, because the display edit reconfigures
    // the container right away.
    EXPECT_EQ (panel.tabs->getTabBar(), nullptr);
    EXPECT_EQ (panel.look->lastBar.getComponent(), nullptr);
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { true, true, true }));
}

TEST (Container, TabBarSidesAndThickness)
{
    // Orientation names must match exactly: the unknown "tabs-botton" and the wrongly cased
    // "Tabs-Top" both fall back to the bottom. The removedistance attribute sets the bar's
    // thickness, and 0 keeps the default 30. A value of 500 fills all 100 pixels and leaves the
    // page 0 high.
    const struct { const char* attributes; Rect bar, page; } cases[] =
    {
        { "tabbed-orientation=\"tabs-top\"",                           { 0, 0, 200, 30 },  { 0, 30, 200, 70 } },
        { "tabbed-orientation=\"tabs-left\"",                          { 0, 0, 30, 100 },  { 30, 0, 170, 100 } },
        { "tabbed-orientation=\"tabs-right\"",                         { 170, 0, 30, 100 }, { 0, 0, 170, 100 } },
        { "tabbed-orientation=\"tabs-botton\"",                        { 0, 70, 200, 30 }, { 0, 0, 200, 70 } },
        { "tabbed-orientation=\"Tabs-Top\"",                           { 0, 70, 200, 30 }, { 0, 0, 200, 70 } },
        { "tabbed-removedistance=\"0\"",                               { 0, 70, 200, 30 }, { 0, 0, 200, 70 } },
        { "tabbed-removedistance=\"12\" tabbed-orientation=\"tabs-top\"", { 0, 0, 200, 12 }, { 0, 12, 200, 88 } },
        { "tabbed-removedistance=\"500\"",                             { 0, 0, 200, 100 }, { 0, 0, 200, 0 } },
    };

    for (const auto& c : cases)
    {
        TabbedPanel panel (c.attributes);
        EXPECT_EQ (panel.tabs->getTabBar()->getBounds(), c.bar) << c.attributes;

        // Every page gets the same bounds, whether it is the selected one or not.
        for (auto& page : *panel.tabs)
            EXPECT_EQ (page->getBounds(), c.page) << c.attributes;
    }
}

TEST (Container, VisibilityOfATabbedViewKeepsToTheSelectedPage)
{
    TabbedPanel panel ("visibility=\"pages-shown\"");
    // A bound visibility that has not been written yet still shows only the selected page.
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { true, false, false }));

    auto shown = panel.state.valueForPropertyPath ("pages-shown");
    shown = true;
    BuiltPanel::deliverMessages();
    // Writing true does not show every page; the tabbed view still shows only the selected one.
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { true, false, false }));

    panel.builder.getRootItem()->configureItem();
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { true, false, false }));

    shown = false;
    BuiltPanel::deliverMessages();
    // False hides every page, including the selected one.
    EXPECT_EQ (panel.visiblePages(), (std::vector<bool> { false, false, false }));
}

TEST (Container, VisibilityPathShowsAndHidesTheChildren)
{
    BuiltPanel panel (layoutWith ("", "<View id=\"box\" visibility=\"box-shown\"><Label/><Label/></View>"), 100, 50);
    auto* box = panel.container ("box");
    auto shown = panel.state.valueForPropertyPath ("box-shown");

    shown = false;
    BuiltPanel::deliverMessages();

    // The path hides the container's children, but the container itself stays visible.
    EXPECT_TRUE (box->isVisible());

    for (auto& child : *box)
        EXPECT_FALSE (child->isVisible());

    shown = true;
    BuiltPanel::deliverMessages();

    for (auto& child : *box)
        EXPECT_TRUE (child->isVisible());
}

//==============================================================================
TEST (Container, VerticalScrollingCoversOverflowingChildren)
{
    // Each row has a fixed height of 60 and neither grows nor shrinks, so the three rows need 180
    // pixels, more than the 100 shown, and the content overflows.
    const auto row = juce::String ("<Label height=\"60\" flex-grow=\"0\" flex-shrink=\"0\"/>");
    BuiltPanel panel (layoutWith ("id=\"list\" flex-direction=\"column\" scroll-mode=\"scroll-vertical\"", row + row + row),
                      100, 100);
    auto* list = panel.container ("list");
    // The thickness is read from the scroller instead of written as a number, because it depends
    // on the look in use.
    const auto thickness = list->getScroller().getScrollBarThickness();

    EXPECT_TRUE (list->getScroller().getVerticalScrollBar().isVisible());
    EXPECT_EQ (list->getContent().getHeight(), 180);
    // The vertical bar takes its thickness out of the width, so the content and each row are that
    // much narrower than 100.
    EXPECT_EQ (list->getContent().getWidth(), 100 - thickness);

    int y = 0;

    for (auto& child : *list)
    {
        EXPECT_EQ (child->getBounds(), Rect (0, y, 100 - thickness, 60));
        y += 60;
    }
}

//==============================================================================
struct FakePlot  : public juce::Component,
                   public LiveDataWidget
{
    // Always reports new data and counts how often it is asked. The count is mutable because the
    // override is const.
    bool hasNewData() const override   { ++asked; return true; }
    mutable int asked = 0;
};

struct FakePlotItem  : public GuiItem
{
    FakePlotItem (GuiBuilder& b, const juce::ValueTree& n) : GuiItem (b, n)   { addAndMakeVisible (plot); }
    juce::Component* innerComponent() override   { return &plot; }
    void applyProperties() override {}
    FakePlot plot;
};

TEST (Container, RepaintsPlotsOnlyWhileThereArePlotsAndARate)
{
    // A plot runs the timer at the default rate, a rate of 0 stops it, and a panel without plots
    // has no timer whatever its rate.
    const struct { const char* attributes; const char* children; bool running; } cases[] =
    {
        { "",                    "<Plot/>",  true },
        { "repaint-hz=\"0\"",    "<Plot/>",  false },
        { "repaint-hz=\"10\"",   "<Plot/>",  true },
        { "",                    "<Label/>", false },
    };

    for (const auto& c : cases)
    {
        BuiltPanel panel (layoutWith (juce::String ("id=\"box\" ") + c.attributes, c.children), 100, 50, [] (GuiBuilder& b, GuiState&)
        {
            // Registered before the standard table, so this factory wins for "Plot": the first
            // registration of a name is the one used.
            b.registerFactory (IDs::plot, [] (GuiBuilder& builder, const juce::ValueTree& node) -> std::unique_ptr<GuiItem>
                               { return std::make_unique<FakePlotItem> (builder, node); });
        });

        EXPECT_EQ (panel.container ("box")->isPlotRefreshRunning(), c.running) << c.attributes << c.children;
    }
}

} // namespace
} // namespace tavrin::test
