// The builder: what it builds from a document, its tables, its lookups, re-layout and
// teardown.

#include "BuilderFixture.h"

#include "layout/engine/RootItem.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin::test
{
namespace
{

// Three equally growing labels in a 300-wide row, with something between the first two.
juce::String rowWith (const juce::String& between)
{
    return layoutWith ("id=\"row\"", "<Label id=\"a\"/>" + between + "<Label id=\"b\"/><Label id=\"c\"/>");
}

TEST (Builder, UnknownElementsLeaveNoGap)
{
    BuiltPanel panel (rowWith ("<Unknown><Label id=\"inside\"/></Unknown>"), 300, 50);

    EXPECT_EQ (panel.itemBounds ("a"), juce::Rectangle<int> (0, 0, 100, 50));
    EXPECT_EQ (panel.itemBounds ("b"), juce::Rectangle<int> (100, 0, 100, 50));
    EXPECT_EQ (panel.itemBounds ("c"), juce::Rectangle<int> (200, 0, 100, 50));
    EXPECT_EQ (panel.container ("row")->getNumChildItems(), 3);
    EXPECT_EQ (panel.builder.findItemById ("inside"), nullptr);

    // Names match exactly: "label" is not "Label".
    BuiltPanel lowerCase (rowWith ("<label id=\"lower\"/>"), 300, 50);
    EXPECT_EQ (lowerCase.builder.findItemById ("lower"), nullptr);
    EXPECT_EQ (lowerCase.itemBounds ("b"), juce::Rectangle<int> (100, 0, 100, 50));
}

TEST (Builder, BuildsOnlyTheFirstViewAndNoChildrenOfItems)
{
    BuiltPanel panel ("<layout><Styles/><View id=\"first\"><Label id=\"outer\"><Label id=\"inner\"/></Label></View>"
                      "<View id=\"second\"><Label id=\"other\"/></View></layout>", 200, 100);

    ASSERT_NE (panel.builder.findItemById ("first"), nullptr);
    EXPECT_NE (panel.builder.findItemById ("outer"), nullptr);
    EXPECT_EQ (panel.builder.findItemById ("inner"), nullptr);
    EXPECT_EQ (panel.builder.findItemById ("second"), nullptr);
    EXPECT_EQ (panel.builder.findItemById ("other"), nullptr);
    EXPECT_EQ (panel.itemBounds ("first"), juce::Rectangle<int> (0, 0, 200, 100));
}

TEST (Builder, DocumentWithoutViewGetsAnEmptyRoot)
{
    for (auto* text : { "<layout/>", "not a document", "" })
    {
        BuiltPanel panel (text, 120, 80);
        const auto view = panel.state.getGuiTree().getChildWithName (IDs::view);

        EXPECT_TRUE (view.isValid()) << text;
        ASSERT_EQ (panel.parent.getNumChildComponents(), 1) << text;

        auto* root = dynamic_cast<RootItem*> (panel.parent.getChildComponent (0));
        ASSERT_NE (root, nullptr) << text;
        EXPECT_EQ (root->getBounds(), panel.parent.getLocalBounds()) << text;
        EXPECT_EQ (root->getConfigNode(), view) << text;

        // Building again does not make a second root.
        panel.builder.refreshComponents();
        EXPECT_EQ (panel.parent.getNumChildComponents(), 1) << text;
        EXPECT_EQ (panel.parent.getChildComponent (0), root) << text;
    }
}

TEST (Builder, FindsItemsDepthFirstAndWidgetsOnlyInWidgetItems)
{
    BuiltPanel panel (layoutWith ("id=\"root\"", "<View id=\"box\"><Label id=\"twin\" text=\"first\"/></View>"
                                                 "<Label id=\"twin\" text=\"second\"/>"), 200, 100);

    EXPECT_EQ (panel.builder.findItemById ("root"), panel.parent.getChildComponent (0));
    EXPECT_TRUE (panel.builder.findItemById ("box")->isContainerItem());
    EXPECT_EQ (panel.builder.findWidgetById ("box"), nullptr);
    EXPECT_EQ (panel.builder.findWidgetById ("missing"), nullptr);
    EXPECT_EQ (panel.builder.findItemById ("Twin"), nullptr);

    auto* twin = panel.builder.findWidgetById<juce::Label> ("twin");
    ASSERT_NE (twin, nullptr);
    EXPECT_EQ (twin->getText(), "first");
    EXPECT_EQ (twin->getComponentID(), "twin");

    // A checked cast: the wrong class gives null, the right base class the widget.
    EXPECT_EQ (panel.builder.findWidgetById<juce::Slider> ("twin"), nullptr);
    EXPECT_EQ (panel.builder.findWidgetById<juce::Component> ("twin"), twin);
    EXPECT_EQ (panel.builder.findItemById<Container> ("twin"), nullptr);
    EXPECT_NE (panel.builder.findItemById<Container> ("box"), nullptr);

    const auto node = panel.state.getGuiTree().getChildWithName (IDs::view).getChild (1);
    EXPECT_EQ (panel.builder.findItemForNode (node), panel.builder.findItemById ("root")->findItemForNode (node));
    EXPECT_NE (panel.builder.findItemForNode (node), nullptr);
    EXPECT_EQ (panel.builder.findItemForNode ({}), nullptr);
}

//==============================================================================
// An item class of the test's own, told apart from the standard ones by its type.
struct MarkedItem  : public BlankItem
{
    using BlankItem::BlankItem;
};

TEST (Builder, FirstRegistrationOfANameWins)
{
    BuiltPanel panel (layoutWith ("", "<Label id=\"l\"/><Slider id=\"s\"/>"), 200, 100, [] (GuiBuilder& builder, GuiState&)
    {
        // After the standard table: this one comes second and is ignored.
        builder.registerStandardFactories();
        builder.registerFactory (IDs::label, [] (GuiBuilder& b, const juce::ValueTree& n) -> std::unique_ptr<GuiItem>
                                 { return std::make_unique<MarkedItem> (b, n); });
    });

    EXPECT_EQ (dynamic_cast<MarkedItem*> (panel.builder.findItemById ("l")), nullptr);

    GuiState state;
    GuiBuilder builder (state);
    builder.registerFactory (IDs::label, [] (GuiBuilder& b, const juce::ValueTree& n) -> std::unique_ptr<GuiItem>
                             { return std::make_unique<MarkedItem> (b, n); });
    builder.registerStandardFactories();

    juce::Component parent;
    parent.setSize (100, 100);
    state.loadGuiXml (layoutWith ("", "<Label id=\"l\"/><Slider id=\"s\"/>").toRawUTF8());
    builder.buildUnderParent (parent);

    EXPECT_NE (dynamic_cast<MarkedItem*> (builder.findItemById ("l")), nullptr);
    EXPECT_NE (builder.findWidgetById<juce::Slider> ("s"), nullptr);

    const juce::StringArray expectedNames { "View", "ComboBox", "DrumpadComponent", "EqComponent", "ImageButton",
                                            "KeyboardComponent", "Label", "ListBox", "Meter", "MidiLearn", "Plot",
                                            "ProgressBar", "Slider", "TextButton", "ToggleButton",
                                            "WebBrowserComponent", "XYDragComponent" };
    EXPECT_EQ (builder.listItemTypeNames(), expectedNames);
}

//==============================================================================
TEST (Builder, LaysOutAgainOnEveryResize)
{
    BuiltPanel panel (readStoredLayout ("update.xml"), 274, 264);

    panel.parent.setSize (300, 264);
    panel.builder.layoutToParent();
    EXPECT_EQ (panel.widgetBounds ("progressSlider"), juce::Rectangle<int> (45, 118, 210, 3));

    // The same size again still lays the tree out.
    panel.builder.findItemById ("tipText")->setBounds (0, 0, 5, 5);
    panel.builder.layoutToParent();
    EXPECT_EQ (panel.widgetBounds ("tipText"), juce::Rectangle<int> (39, 197, 222, 33));
}

TEST (Builder, NothingHappensWithoutAParent)
{
    GuiState state;
    GuiBuilder builder (state);
    builder.registerStandardFactories();
    state.loadGuiXml (layoutWith ("", "<Label id=\"l\"/>").toRawUTF8());

    builder.refreshComponents();
    builder.layoutToParent();
    EXPECT_EQ (builder.findItemById ("l"), nullptr);

    {
        juce::Component parent;
        parent.setSize (50, 50);
        builder.buildUnderParent (parent);
        EXPECT_NE (builder.findItemById ("l"), nullptr);
    }

    // The parent is gone: laying out does nothing and the items can still be found.
    builder.layoutToParent();
    builder.refreshComponents();
    EXPECT_NE (builder.findItemById ("l"), nullptr);
}

//==============================================================================
// The size rule: a widget shows only in an area of at least 3 by 3 pixels; what the
// program hid stays hidden.
TEST (Builder, TooSmallItemsHideTheirWidgetButKeepWhatTheProgramHid)
{
    const struct { int height; bool shown; } cases[] = { { 2, false }, { 3, true }, { 40, true }, { 0, false } };

    for (const auto& c : cases)
    {
        BuiltPanel panel (layoutWith ("display=\"contents\"", "<Label id=\"l\" pos-height=\"" + juce::String (c.height) + "\"/>"),
                          100, 50);
        EXPECT_EQ (panel.builder.findWidgetById ("l")->isVisible(), c.shown) << c.height;
    }

    BuiltPanel panel (layoutWith ("", "<Label id=\"l\"/>"), 100, 50);
    auto* widget = panel.builder.findWidgetById ("l");

    panel.parent.setSize (100, 2);
    panel.builder.layoutToParent();
    EXPECT_FALSE (widget->isVisible());

    panel.parent.setSize (100, 50);
    panel.builder.layoutToParent();
    EXPECT_TRUE (widget->isVisible());

    widget->setVisible (false);

    for (auto height : { 50, 60, 2, 70 })
    {
        panel.parent.setSize (100, height);
        panel.builder.layoutToParent();
        EXPECT_FALSE (widget->isVisible()) << height;
    }

    panel.builder.getRootItem()->configureItem();
    panel.builder.layoutToParent();
    EXPECT_FALSE (widget->isVisible());
}

TEST (Builder, VisibilityFollowsItsPropertyPath)
{
    BuiltPanel panel (layoutWith ("", "<Label id=\"bound\" visibility=\"show-it\"/><Label id=\"free\"/>"), 100, 50);
    auto* bound = panel.builder.findItemById ("bound");
    auto* free = panel.builder.findItemById ("free");

    // Never written, yet visible after the build.
    EXPECT_TRUE (bound->isVisible());

    auto value = panel.state.valueForPropertyPath ("show-it");
    value = false;
    BuiltPanel::deliverMessages();
    EXPECT_FALSE (bound->isVisible());

    value = true;
    BuiltPanel::deliverMessages();
    EXPECT_TRUE (bound->isVisible());

    // Without "visibility" the engine leaves the item's visibility to the program.
    free->setVisible (false);
    panel.builder.getRootItem()->configureItem();
    panel.builder.layoutToParent();
    EXPECT_FALSE (free->isVisible());
}

//==============================================================================
TEST (Builder, StyleClassChangesReconfigureTheTree)
{
    BuiltPanel panel ("<layout><Styles><Style><Classes><wide active=\"wide-on\" flex-grow=\"3\"/></Classes></Style></Styles>"
                      "<View><Label id=\"a\" class=\"wide\"/><Label id=\"b\"/></View></layout>", 400, 50);

    // The class's flag follows a path nobody has written: off, so both grow by 1.
    EXPECT_EQ (panel.itemBounds ("a").getWidth(), 200);

    panel.state.valueForPropertyPath ("wide-on") = true;
    BuiltPanel::deliverMessages();
    EXPECT_EQ (panel.itemBounds ("a").getWidth(), 300);

    panel.state.valueForPropertyPath ("wide-on") = false;
    BuiltPanel::deliverMessages();
    EXPECT_EQ (panel.itemBounds ("a").getWidth(), 200);
}

TEST (Builder, EditsOfAStyleClassReachTheItemsThatNameIt)
{
    BuiltPanel panel ("<layout><Styles><Style><Classes><warn background-color=\"ffff0000\"/></Classes></Style></Styles>"
                      "<View><Label id=\"a\" class=\"big warn\"/><Label id=\"b\"/></View></layout>", 200, 50);
    auto* a = panel.builder.findItemById ("a");
    auto* b = panel.builder.findItemById ("b");
    EXPECT_EQ (a->getDecoration().getBackgroundColour(), juce::Colour (0xffff0000));

    auto warn = panel.builder.getStylesheet().getCurrentStyle().getChildWithName (IDs::classes).getChildWithName ("warn");
    warn.setProperty (IDs::backgroundColor, "ff0000ff", nullptr);

    EXPECT_EQ (a->getDecoration().getBackgroundColour(), juce::Colour (0xff0000ff));
    EXPECT_EQ (b->getDecoration().getBackgroundColour(), juce::Colours::transparentBlack);
}

TEST (Builder, ClassEditsReachEveryLiveItemAfterOthersWent)
{
    // Items leave the builder in any order (here one from the middle, then the first):
    // the ones left, and an item made outside the tree, still follow the class.
    BuiltPanel panel ("<layout><Styles><Style><Classes><warn background-color=\"ffff0000\"/></Classes></Style></Styles>"
                      "<View><Label id=\"a\" class=\"warn\"/><Label id=\"b\" class=\"warn\"/>"
                      "<Label id=\"c\" class=\"warn\"/><Label id=\"d\" class=\"warn\"/></View></layout>", 200, 50);

    juce::ValueTree looseNode (IDs::label);
    looseNode.setProperty (IDs::className, "warn", nullptr);
    auto loose = panel.builder.makeItemForNode (looseNode);
    ASSERT_NE (loose, nullptr);

    auto root = panel.builder.getRootViewNode();
    root.removeChild (1, nullptr);   // "b"; the root rebuilds its children
    root.removeChild (0, nullptr);   // "a"

    auto warn = panel.builder.getStylesheet().getCurrentStyle().getChildWithName (IDs::classes).getChildWithName ("warn");
    warn.setProperty (IDs::backgroundColor, "ff0000ff", nullptr);

    for (const auto* id : { "c", "d" })
    {
        auto* item = panel.builder.findItemById (id);
        ASSERT_NE (item, nullptr) << id;
        EXPECT_EQ (item->getDecoration().getBackgroundColour(), juce::Colour (0xff0000ff)) << id;
    }

    EXPECT_EQ (loose->getDecoration().getBackgroundColour(), juce::Colour (0xff0000ff));

    loose.reset();
    warn.setProperty (IDs::backgroundColor, "ff00ff00", nullptr);
    EXPECT_EQ (panel.builder.findItemById ("d")->getDecoration().getBackgroundColour(), juce::Colour (0xff00ff00));
}

//==============================================================================
// Teardown: the builder goes first, the state after it, the panel last; each order a
// program might meet leaves nothing behind that a later message or paint could reach.
TEST (Builder, TearsDownSafely)
{
    const auto text = "<layout><Styles><Style><Classes><c active=\"flag\"/></Classes></Style></Styles>"
                      "<View display=\"tabbed\" id=\"tabs\"><Label/><Label visibility=\"shown\"/></View></layout>";

    {
        // The builder dies while the panel lives: the root leaves the panel.
        juce::Component parent;
        parent.setSize (100, 100);
        GuiState state;
        auto builder = std::make_unique<GuiBuilder> (state);
        builder->registerStandardLookAndFeels();
        builder->registerStandardFactories();
        state.loadGuiXml (text);
        builder->buildUnderParent (parent);
        ASSERT_EQ (parent.getNumChildComponents(), 1);

        // Notifications on their way when it goes: a class flag, a bound visibility and a
        // tab selection.
        state.valueForPropertyPath ("flag") = false;
        state.valueForPropertyPath ("shown") = true;
        builder->findItemById<Container> ("tabs")->getTabBar()->setCurrentTabIndex (1);

        builder.reset();
        EXPECT_EQ (parent.getNumChildComponents(), 0);
        BuiltPanel::deliverMessages();
        parent.repaint();
    }

    {
        // The panel dies first and the builder after it.
        GuiState state;
        GuiBuilder builder (state);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (text);

        {
            juce::Component parent;
            parent.setSize (100, 100);
            builder.buildUnderParent (parent);
        }

        builder.layoutToParent();
        BuiltPanel::deliverMessages();
    }
}

} // namespace
} // namespace tavrin::test
