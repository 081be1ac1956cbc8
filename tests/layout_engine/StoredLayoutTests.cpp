// The program's stored layouts built as the panels build them, with widgets where the
// panels' designs put them. Expected bounds are worked out by hand from the documents:
// fixed rows and columns add up, growing ones share what is left, and the framework's
// flex box truncates each edge to whole pixels (so a share of 36.5 gives 36).

#include "BuilderFixture.h"

namespace tavrin::test
{
namespace
{

struct ExpectedBounds
{
    const char* id;
    juce::Rectangle<int> bounds;
    int tolerance;   // where a growing share is cut to whole pixels
};

void expectBounds (BuiltPanel& panel, const ExpectedBounds& expected, const char* layout)
{
    const auto actual = panel.widgetBounds (expected.id);
    const auto t = expected.tolerance;

    EXPECT_NEAR (actual.getX(), expected.bounds.getX(), t) << layout << " " << expected.id;
    EXPECT_NEAR (actual.getY(), expected.bounds.getY(), t) << layout << " " << expected.id;
    EXPECT_NEAR (actual.getWidth(), expected.bounds.getWidth(), t) << layout << " " << expected.id;
    EXPECT_NEAR (actual.getHeight(), expected.bounds.getHeight(), t) << layout << " " << expected.id;
}

// Control panel, 573 x 398: a 285-high top row; below it a 35-wide gap, the 500-wide
// column and a growing rest. In the column: the 50-high slider row, then the label row
// (10 high, but its "flexx-grow" is no flex-grow, so it grows by 1) and a growing row
// share 113 - 60 = 53 pixels, 26.5 each: the label row spans y 50 to 86.5.
const ExpectedBounds controlPanel[] =
{
    { "slider_gain", { 35, 285, 500, 50 }, 0 },
    { "minnum",      { 45, 335, 20, 36 },  1 },   // 35 + 10
    { "maxnum",      { 490, 335, 35, 36 }, 1 },   // 35 + 10 + 20 + 425
};

// Update panel, 274 x 264: rows of 40, 65, 13, 3, 36, 32, 8 and 33 from the top, the rest
// growing. Centred boxes get (274 - width) / 2 on either side.
const ExpectedBounds updatePanel[] =
{
    { "productName",        { 129, 40, 60, 35 },  0 },   // 73 + 13 + 35 + 8; fills its "contents" box
    { "checkMcu",           { 73, 88, 95, 17 },   0 },   // 40 + 35 + 13
    { "checkMcuNum",        { 168, 88, 40, 17 },  0 },   // the rest of the 135-wide column
    { "progressSlider",     { 32, 118, 210, 3 },  0 },
    { "updatebtn_repare",   { 32, 157, 210, 32 }, 0 },
    { "updatebtn_again",    { 32, 157, 210, 32 }, 0 },
    { "updatebtn_again_no", { 32, 157, 210, 32 }, 0 },
    { "updatebtn_no",       { 32, 157, 210, 32 }, 0 },
    { "updatebtn_ing",      { 32, 157, 210, 32 }, 0 },
    { "tipText",            { 26, 197, 222, 33 }, 0 },
};

TEST (StoredLayouts, WidgetsSitWhereThePanelsPutThem)
{
    {
        BuiltPanel panel (readStoredLayout ("panel.xml"), 573, 398);

        for (const auto& expected : controlPanel)
            expectBounds (panel, expected, "panel.xml");
    }

    {
        // The variant's top row is 358 high instead of 285: everything below moves down
        // by 73 in a panel 73 pixels taller.
        BuiltPanel panel (readStoredLayout ("panel_mac.xml"), 573, 398 + 73);

        for (auto expected : controlPanel)
        {
            expected.bounds.translate (0, 73);
            expectBounds (panel, expected, "panel_mac.xml");
        }
    }

    for (auto* file : { "update.xml", "update_mac.xml" })
    {
        BuiltPanel panel (readStoredLayout (file), 274, 264);

        for (const auto& expected : updatePanel)
            expectBounds (panel, expected, file);
    }
}

TEST (StoredLayouts, PanelsFindTheirWidgetsWithTheRightType)
{
    BuiltPanel control (readStoredLayout ("panel.xml"), 573, 398);
    EXPECT_NE (control.builder.findWidgetById<juce::Slider> ("slider_gain"), nullptr);
    EXPECT_NE (control.builder.findWidgetById<juce::Label> ("minnum"), nullptr);
    EXPECT_NE (control.builder.findWidgetById<juce::Label> ("maxnum"), nullptr);

    BuiltPanel update (readStoredLayout ("update.xml"), 274, 264);
    EXPECT_NE (update.builder.findWidgetById<juce::Slider> ("progressSlider"), nullptr);
    EXPECT_NE (update.builder.findWidgetById<juce::Label> ("tipText"), nullptr);

    for (auto* id : { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no", "updatebtn_no", "updatebtn_ing" })
    {
        auto* button = update.builder.findWidgetById<juce::Button> (id);
        ASSERT_NE (button, nullptr) << id;

        // Bound to paths the panel never writes, yet shown after the build: the panel
        // picks the one to show itself.
        EXPECT_TRUE (update.builder.findItemById (id)->isVisible()) << id;
    }

    // A widget asked for as the wrong class is not there, rather than a bad pointer.
    EXPECT_EQ (control.builder.findWidgetById<juce::Label> ("slider_gain"), nullptr);
    EXPECT_EQ (update.builder.findWidgetById<juce::Slider> ("tipText"), nullptr);
}

TEST (StoredLayouts, TriggersReachTheWidgets)
{
    int gainChanges = 0, updates = 0;

    BuiltPanel control (readStoredLayout ("panel.xml"), 573, 398, [&] (GuiBuilder&, GuiState& state)
    {
        state.setTriggerAction ("gain_change", [&] { ++gainChanges; });
    });

    auto* gain = control.builder.findWidgetById<juce::Slider> ("slider_gain");
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->getMinimum(), 1.0);
    EXPECT_EQ (gain->getMaximum(), 100.0);
    gain->setValue (42.0, juce::sendNotificationSync);
    EXPECT_EQ (gainChanges, 1);

    BuiltPanel update (readStoredLayout ("update.xml"), 274, 264, [&] (GuiBuilder&, GuiState& state)
    {
        state.setTriggerAction ("beginUpdate", [&] { ++updates; });
    });

    // The misspelt minimum leaves the slider's own minimum of 0.
    EXPECT_EQ (update.builder.findWidgetById<juce::Slider> ("progressSlider")->getMinimum(), 0.0);

    update.builder.findWidgetById<juce::Button> ("updatebtn_repare")->triggerClick();
    update.builder.findWidgetById<juce::Button> ("updatebtn_no")->triggerClick();   // "nothing": no action
    BuiltPanel::deliverMessages();
    EXPECT_EQ (updates, 1);
}

} // namespace
} // namespace tavrin::test
