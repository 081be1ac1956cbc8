#include "StyleEditorFixture.h"

#include "layout/editor/ColourPropertyComponents.h"
#include "layout/engine/EditorProperties.h"
#include "layout/engine/StyleValues.h"

using namespace tavrin;
using namespace tavrin::test;

namespace
{
    juce::MouseEvent mouseAt (juce::Component& c, float x, int clicks = 1)
    {
        const juce::Point<float> at { x, 10.0f };
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(),
                                 clicks, false);
    }

    juce::PropertiesFile& editorSettings (juce::ApplicationProperties& properties)
    {
        properties.setStorageParameters (EditorProperties::makeOptions());
        return *properties.getUserSettings();
    }

    void closeAllCallOutBoxes()
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                box->dismiss();

        runUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
    }
}

//==============================================================================
// A palette name shows the palette's colour; the "V" menu writes "$" + name; a
// transparent colour leaves the label in the editor's colours.
TEST_F (StyleEditorFixture, ColourRowShowsPaletteColours)
{
    target.setProperty ("background-color", "$accent", nullptr);
    StyleColourPropertyComponent row (builder, "background-color", target);
    row.refresh();

    auto& label = *row.getLabel();
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xff102030));

    auto menu = row.makePaletteMenu();
    juce::StringArray names;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        names.add (it.getItem().text);
    EXPECT_EQ (names, juce::StringArray ({ "accent", "clear" }));

    undo().beginNewTransaction();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "clear")
            it.getItem().action();

    EXPECT_EQ (target["background-color"].toString(), "$clear");
    EXPECT_TRUE (runUntil ([&] { return label.findColour (juce::Label::backgroundColourId) == EditorColours::background; }));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), EditorColours::text);

    undo().undo();
    EXPECT_EQ (target["background-color"].toString(), "$accent");
}

// Picking a colour writes all eight digits in upper case, alpha first, so an almost
// transparent colour comes back as it was picked; undo restores the old text.
TEST_F (StyleEditorFixture, ColourPanelWritesExactColours)
{
    target.setProperty ("border-color", "ff00ff00", nullptr);
    StyleColourPropertyComponent row (builder, "border-color", target);
    row.setBounds (0, 0, 300, 25);
    row.refresh();

    row.openColourPanel();
    auto* panel = row.getOpenPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->selector.getCurrentColour(), juce::Colour (0xff00ff00));

    const struct { juce::uint32 argb; const char* text; } picks[] =
    {
        { 0x05ff0000u, "05FF0000" },
        { 0x00000000u, "00000000" },
        { 0x0a0b0c0du, "0A0B0C0D" },
    };

    for (const auto& pick : picks)
    {
        undo().beginNewTransaction();
        panel->selector.setCurrentColour (juce::Colour (pick.argb));
        ASSERT_TRUE (runUntil ([&] { return target["border-color"].toString() == pick.text; }))
            << target["border-color"].toString();
        EXPECT_EQ (parseColourText (pick.text), juce::Colour (pick.argb));
    }

    undo().undo();
    EXPECT_EQ (target["border-color"].toString(), "00000000");
    closeAllCallOutBoxes();
}

//==============================================================================
// The stop bar, 350 pixels wide inside a 360 by 600 panel, over black at 0 and white at 1.
struct StopBarTest  : public ::testing::Test
{
    StopBarTest()    { panel.setSize (360, 600); }

    std::vector<std::pair<float, juce::Colour>> stops() const
    {
        return { gradient.getStops().begin(), gradient.getStops().end() };
    }

    StyleGradient gradient;
    StyleGradientPropertyComponent::GradientPanel panel { gradient };
    StyleGradientPropertyComponent::GradientPanel::GradientStopSelect& bar = panel.stopBar;
};

TEST_F (StopBarTest, HitTestAndDoubleClicks)
{
    ASSERT_EQ (bar.getWidth(), 350);
    EXPECT_EQ (bar.findStopAt (2.9f), 0);
    EXPECT_EQ (bar.findStopAt (3.0f), -1);
    EXPECT_EQ (bar.findStopAt (348.0f), 1);

    // An empty spot: a red stop there, selected.
    bar.mouseDoubleClick (mouseAt (bar, 175.0f, 2));
    ASSERT_EQ (stops().size(), 3u);
    EXPECT_FLOAT_EQ (stops()[1].first, 0.5f);
    EXPECT_EQ (stops()[1].second, juce::Colour (0xffff0000));
    EXPECT_EQ (bar.selectedStop, 1);
    EXPECT_EQ (panel.selector.getCurrentColour(), juce::Colour (0xffff0000));

    // The first and the last stop stay.
    bar.mouseDoubleClick (mouseAt (bar, 0.0f, 2));
    bar.mouseDoubleClick (mouseAt (bar, 350.0f, 2));
    EXPECT_EQ (stops().size(), 3u);

    // An inner one goes; the first stop is selected, its colour unchanged.
    bar.mouseDoubleClick (mouseAt (bar, 176.0f, 2));
    ASSERT_EQ (stops().size(), 2u);
    EXPECT_EQ (bar.selectedStop, 0);
    EXPECT_EQ (stops()[0].second, juce::Colour (0xff000000));
    EXPECT_EQ (panel.selector.getCurrentColour(), juce::Colour (0xff000000));
}

TEST_F (StopBarTest, OnlyTheFirstStopCannotBeDragged)
{
    bar.mouseDown (mouseAt (bar, 1.0f));
    bar.mouseDrag (mouseAt (bar, 100.0f));
    bar.mouseUp (mouseAt (bar, 100.0f));
    EXPECT_FLOAT_EQ (stops()[0].first, 0.0f);

    bar.mouseDown (mouseAt (bar, 349.0f));
    EXPECT_EQ (bar.selectedStop, 1);
    bar.mouseDrag (mouseAt (bar, 262.5f));
    bar.mouseUp (mouseAt (bar, 262.5f));
    ASSERT_EQ (stops().size(), 2u);
    EXPECT_FLOAT_EQ (stops()[1].first, 0.75f);
    EXPECT_EQ (stops()[1].second, juce::Colour (0xffffffff));

    // Beyond the bar is its end.
    bar.mouseDown (mouseAt (bar, 262.0f));
    bar.mouseDrag (mouseAt (bar, 900.0f));
    EXPECT_FLOAT_EQ (stops()[1].first, 1.0f);
}

// A text may put stops past the ends, however far: the bar draws them at its ends (or
// past them, out of sight), and the text writes back as it was read.
TEST_F (StopBarTest, StopsPastTheEndsAreDrawnAtTheEnds)
{
    GuiState state;
    GuiBuilder builder { state };
    const juce::String text ("linear-gradient(0,-50% ffff0000,50% ff00ff00,1e30% ff0000ff)");
    gradient.parse (text, builder.getStylesheet());
    ASSERT_EQ (stops().size(), 3u);
    EXPECT_FLOAT_EQ (stops()[2].first, 1.0e28f);

    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (349, 2).getARGB(), 0xff0000ffu);    // the far stop's marker at the end
    EXPECT_EQ (image.getPixelAt (175, 2).getARGB(), 0xff00ff00u);    // the middle one where it is
    EXPECT_EQ (image.getPixelAt (1, 2).getAlpha(), 0);               // the one before the start: out of sight

    StyleGradient again;
    again.parse (gradient.toString(), builder.getStylesheet());
    EXPECT_EQ (again.toString(), gradient.toString());
    EXPECT_TRUE (gradient.toString().startsWith ("linear-gradient(0,-50% ffff0000,50% ff00ff00,")) << gradient.toString();
}

// Every edit in the panel writes the whole gradient into the node; a transparent stop
// stays transparent.
TEST_F (StyleEditorFixture, GradientPanelEditsReachTheNode)
{
    target.setProperty ("background-gradient", "linear-gradient(0,0% ff000000,100% ffffffff)", nullptr);
    StyleGradientPropertyComponent row (builder, "background-gradient", target);
    row.setBounds (0, 0, 300, 25);
    row.refresh();

    row.openGradientPanel();
    auto* panel = row.getOpenPanel();
    ASSERT_NE (panel, nullptr);
    panel->setSize (360, 600);

    panel->stopBar.selectedStop = 1;
    undo().beginNewTransaction();
    panel->selector.setCurrentColour (juce::Colour (0x00ffffff));
    ASSERT_TRUE (runUntil ([&] { return target["background-gradient"].toString().contains ("00ffffff"); }))
        << target["background-gradient"].toString();

    StyleGradient readBack;
    readBack.parse (target["background-gradient"].toString(), builder.getStylesheet());
    EXPECT_EQ (readBack.getStops().at (1.0f), juce::Colour (0x00ffffff));

    panel->typeMenu.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_TRUE (runUntil ([&] { return target["background-gradient"].toString().startsWith ("radial-gradient("); }));

    closeAllCallOutBoxes();
    undo().undo();
    undo().undo();
    EXPECT_EQ (target["background-gradient"].toString(), "linear-gradient(0,0% ff000000,100% ffffffff)");
}

//==============================================================================
// Swatches survive the panel; a short stored list fills only its own swatches; the
// selector's save keeps what another store of the file saved meanwhile.
TEST (Swatches, PersistAcrossSelectors)
{
    {
        juce::ApplicationProperties other;
        auto& file = editorSettings (other);
        file.removeValue (EditorProperties::swatchesKey);
        file.saveIfNeeded();
    }

    juce::ApplicationProperties toolBoxStore;
    auto& toolBoxFile = editorSettings (toolBoxStore);

    {
        SwatchColourSelector selector;
        EXPECT_EQ (selector.getNumSwatches(), 32);
        EXPECT_EQ (selector.getSwatchColour (31), juce::Colour (0x00000000));

        for (int i = 0; i < 32; ++i)
            selector.setSwatchColour (i, juce::Colour ((juce::uint32) (0x01020304u * (juce::uint32) (i + 1))));

        // Another store saves a key while the selector is open.
        toolBoxFile.setValue (EditorProperties::positionKey, "right");
        toolBoxFile.saveIfNeeded();
    }

    {
        juce::ApplicationProperties reader;
        auto& file = editorSettings (reader);
        EXPECT_EQ (file.getValue (EditorProperties::positionKey), "right");
        EXPECT_EQ (EditorProperties::readSwatches (file).size(), 32);
    }

    {
        SwatchColourSelector selector;
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (selector.getSwatchColour (i), juce::Colour ((juce::uint32) (0x01020304u * (juce::uint32) (i + 1))));
    }

    {
        juce::ApplicationProperties writer;
        auto& file = editorSettings (writer);
        EditorProperties::writeSwatches (file, { juce::Colour (0xff112233), juce::Colour (0x80445566) });
        file.saveIfNeeded();
    }

    SwatchColourSelector selector;
    EXPECT_EQ (selector.getSwatchColour (0), juce::Colour (0xff112233));
    EXPECT_EQ (selector.getSwatchColour (1), juce::Colour (0x80445566));
    EXPECT_EQ (selector.getSwatchColour (2), juce::Colour (0x00000000));
}

// A gradient panel works on its row's gradient: when the row goes first, so does the panel.
TEST_F (StyleEditorFixture, GradientPanelGoesWithItsRow)
{
    auto row = std::make_unique<StyleGradientPropertyComponent> (builder, "background-gradient", target);
    row->setBounds (0, 0, 300, 25);
    row->refresh();
    row->openGradientPanel();
    ASSERT_NE (row->getOpenPanel(), nullptr);

    juce::Component::SafePointer<juce::Component> panel (row->getOpenPanel());
    juce::Component::SafePointer<juce::Component> box (panel->getTopLevelComponent());
    ASSERT_NE (box, panel);

    // A repaint queued for the box's window before the row goes is still carried out.
    box->repaint();
    row.reset();
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (panel->isShowing());
    EXPECT_EQ (panel->getParentComponent(), nullptr);

    if (box != nullptr)
        if (auto* peer = box->getPeer())
            peer->performAnyPendingRepaintsNow();

    EXPECT_TRUE (runUntil ([&] { return panel == nullptr && box == nullptr; }));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}
