// "CustomBarLookAndFeel", the picture tabs of a tabbed container, and "CustomTextEditor",
// the one-pixel text-editor outline.

#include "ItemTestSupport.h"

#include "layout/items/TabAndTextEditorLooks.h"

namespace tavrin::test
{
namespace
{

/** A vertical bar of four tabs, 100 pixels deep, drawn with the look. */
struct PictureTabs
{
    PictureTabs()
    {
        bar.setLookAndFeel (&look);
        look.setupTabs (bar, 0xff203040, false);

        for (auto* name : { "one", "two", "three", "four" })
            bar.addTab (name, juce::Colours::transparentBlack, -1);

        bar.setBounds (40, 10, 100, 430);
        bar.setCurrentTabIndex (0, false);
    }

    ~PictureTabs()   { bar.setLookAndFeel (nullptr); }

    /** The bounds of the caption ink of a colour inside one tab. */
    juce::Rectangle<int> captionInk (const juce::Image& image, int tab, juce::Colour colour) const
    {
        const auto area = bar.getTabButton (tab)->getBounds();
        return boundsOfPixels (image.getClippedImage (area), [&] (juce::Colour p) { return colourNear (p, colour, 50); });
    }

    CustomBarLookAndFeel look;
    juce::TabbedButtonBar bar { juce::TabbedButtonBar::TabsAtLeft };
};

TEST (CustomBarLookAndFeel, TabsAre100LongWithFixedCaptionsColouredByState)
{
    PictureTabs tabs;

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (100, tabs.bar.getTabButton (i)->getHeight()) << i;
        EXPECT_EQ (100, tabs.bar.getTabButton (i)->getWidth()) << i;
    }

    tabs.bar.getTabButton (1)->setState (juce::Button::buttonOver);
    const auto image = renderComponent (tabs.bar);
    const auto third = tabs.bar.getTabButton (2)->getBounds();

    // The bar is filled in its own coordinates, whatever its position in a parent; the
    // area behind the three styled tabs reaches one pixel below the third.
    EXPECT_TRUE (pixelIs (image, 2, 2, juce::Colour (0xff070505), 0));
    EXPECT_TRUE (pixelIs (image, 98, third.getBottom(), juce::Colour (0xff070505), 0));
    EXPECT_TRUE (pixelIs (image, 2, third.getBottom() + 1, juce::Colour (0xff203040), 0));
    EXPECT_TRUE (pixelIs (image, 98, 428, juce::Colour (0xff203040), 0));

    {
        // For looking at.
        const auto shot = juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("picture-tabs.png");
        shot.getParentDirectory().createDirectory();
        shot.deleteFile();
        juce::FileOutputStream out (shot);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    const auto selected = tabs.captionInk (image, 0, juce::Colour (0xffffab21));
    const auto over = tabs.captionInk (image, 1, juce::Colours::white);
    const auto idle = tabs.captionInk (image, 2, juce::Colour (0xff9e9e9e));

    ASSERT_FALSE (selected.isEmpty());
    ASSERT_FALSE (over.isEmpty());
    ASSERT_FALSE (idle.isEmpty());
    EXPECT_TRUE (tabs.captionInk (image, 0, juce::Colour (0xff9e9e9e)).isEmpty());

    // Captions sit in their areas: 71 down, centred in 100 (the third in 90) pixels.
    EXPECT_GE (selected.getY(), 71);
    EXPECT_NEAR (50, selected.getCentreX(), 3);
    EXPECT_NEAR (45, idle.getCentreX(), 3);

    // The fourth tab has no style: nothing but the bar's colour.
    const auto fourth = image.getClippedImage (tabs.bar.getTabButton (3)->getBounds().withTrimmedTop (2));
    EXPECT_TRUE (boundsOfPixels (fourth, [] (juce::Colour p) { return ! colourNear (p, juce::Colour (0xff203040), 0); }).isEmpty());
}

TEST (CustomBarLookAndFeel, StylesAndTheirBoxes)
{
    CustomBarLookAndFeel look;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);

    look.setupTabs (bar, 0xff000000, true);
    ASSERT_EQ (3u, look.getTabStyles().size());
    EXPECT_EQ (juce::String::fromUTF8 ("控制台"), look.getTabStyles()[0].caption);
    EXPECT_EQ (juce::String::fromUTF8 ("灯效"), look.getTabStyles()[2].caption);
    EXPECT_EQ (juce::String ("balanceDownImage_png"), look.getTabStyles()[1].imageDown);

    look.setupTabs (bar, 0xff000000, false);
    ASSERT_EQ (3u, look.getTabStyles().size());
    EXPECT_EQ (juce::String ("Lighting"), look.getTabStyles()[2].caption);

    EXPECT_EQ (juce::Rectangle<int> (24, 29, 44, 37), CustomBarLookAndFeel::boxToRectangle ("29,68,66,24"));
    EXPECT_EQ (juce::Rectangle<int> (0, 71, 100, 29), CustomBarLookAndFeel::boxToRectangle (look.getTabStyles()[0].textBox));
    EXPECT_EQ (juce::Rectangle<int> (0, 71, 90, 29), CustomBarLookAndFeel::boxToRectangle (look.getTabStyles()[2].textBox));
}

/** The tab look's three background pictures, by state: normal red, over green, down
    blue (the fixtures' button pictures under the names the look asks for). */
struct TabBackgrounds  : ResourceProvider
{
    StoredResource findResource (const juce::String& name) const override
    {
        const auto& fixtures = FixtureResources::get();

        if (name == "tabNormalBackground_png")  return fixtures.findResource ("button_normal_png");
        if (name == "tabOverBackground_png")    return fixtures.findResource ("button_over_png");
        if (name == "tabDownBackground_png")    return fixtures.findResource ("button_down_png");

        return {};
    }

    juce::StringArray listResourceNames() const override
    {
        return { "tabNormalBackground_png", "tabOverBackground_png", "tabDownBackground_png" };
    }
};

TEST (CustomBarLookAndFeel, ATabbedContainerHandsItsBarOverAndTheLookForgetsItWhenItGoes)
{
    ItemPanel panel ("<layout><View display=\"tabbed\" tabbed-orientation=\"tabs-left\" tabbed-removedistance=\"100\""
                     " lookAndFeel=\"CustomBarLookAndFeel\" background-color=\"ff102030\">"
                     "<View tab-caption=\"Alpha\"/><View/><View/></View></layout>", 400, 400);

    auto* root = panel.builder.getRootItem();
    auto* look = dynamic_cast<CustomBarLookAndFeel*> (&root->getLookAndFeel());
    ASSERT_NE (nullptr, look);
    ASSERT_NE (nullptr, root->getTabBar());
    EXPECT_EQ (root->getTabBar(), look->getTabBar());
    EXPECT_EQ (0xff102030u, look->getBarColour());
    EXPECT_EQ (juce::String::fromUTF8 ("控制台"), look->getTabStyles()[0].caption);
    EXPECT_EQ (100, root->getTabBar()->getTabButton (0)->getHeight());

    root->setLayoutMode (0);
    EXPECT_EQ (nullptr, root->getTabBar());
    EXPECT_EQ (nullptr, look->getTabBar());

    // With no bar to ask, the look draws no tab as selected: the current tab of another
    // bar gets the normal background picture, not the down one.
    TabBackgrounds backgrounds;
    ScopedResources resources (backgrounds);
    juce::TabbedButtonBar other (juce::TabbedButtonBar::TabsAtLeft);
    other.setLookAndFeel (look);
    other.addTab ("x", {}, -1);
    other.setBounds (0, 0, 100, 200);
    other.setCurrentTabIndex (0, false);

    const auto tab = other.getTabButton (0)->getBounds();
    const auto image = renderComponent (other);
    EXPECT_TRUE (pixelIs (image, tab.getX() + 10, tab.getY() + 10, juce::Colour (200, 0, 0)));
    other.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (CustomTextEditor, AOnePixelOutlineWhoseColourFollowsTheFocus)
{
    CustomTextEditor look;
    juce::Component window;
    juce::TextEditor editor;
    editor.setLookAndFeel (&look);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff00ff00));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffff0000));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    window.setSize (120, 40);
    window.addAndMakeVisible (editor);
    editor.setBounds (10, 5, 100, 30);

    const auto outline = [&]
    {
        const auto image = renderComponent (editor);
        return std::pair<juce::Colour, juce::Colour> { image.getPixelAt (0, 15), image.getPixelAt (1, 15) };
    };

    auto [edge, inside] = outline();
    EXPECT_EQ (juce::Colour (0xff00ff00), edge);
    EXPECT_EQ (juce::Colour (0xff000000), inside);

    // Disabled: no outline at all.
    window.setEnabled (false);
    EXPECT_EQ (juce::Colour (0xff000000), outline().first);
    window.setEnabled (true);

    // The keyboard focus needs a window on a display.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        editor.setLookAndFeel (nullptr);
        GTEST_SKIP() << "the focused outline needs a display";
    }

    window.addToDesktop (0);
    window.setVisible (true);

    // The window takes the focus only once the server has mapped it, so the editor asks
    // again until it has it.
    bool focused = false;

    for (int attempt = 0; attempt < 20 && ! focused; ++attempt)
    {
        editor.grabKeyboardFocus();
        focused = deliverMessagesUntil ([&] { return editor.hasKeyboardFocus (true); }, 500);
    }

    EXPECT_TRUE (focused);

    if (focused)
    {
        std::tie (edge, inside) = outline();
        EXPECT_EQ (juce::Colour (0xffff0000), edge);
        EXPECT_EQ (juce::Colour (0xff000000), inside);

        // Read-only, a focused editor keeps the plain outline colour.
        editor.setReadOnly (true);
        EXPECT_EQ (juce::Colour (0xff00ff00), outline().first);
        editor.setReadOnly (false);
    }

    window.removeFromDesktop();
    editor.setLookAndFeel (nullptr);
}

} // namespace
} // namespace tavrin::test
