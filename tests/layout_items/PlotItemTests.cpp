// The "Plot" element: its plot component follows the source its own "source" attribute
// names, redraws its paths only when the source has newer data, fades earlier frames by
// its decay factor, fills with its colours or gradient, and lets its container repaint
// it while it has new data; and the default view of a state's plot sources.

#include "AudioItemTestSupport.h"

#include "layout/engine/Vocabulary.h"

namespace tavrin::test
{
namespace
{

const juce::Colour orange (0xffffa500), darkenedOrange (0xffb67500);

/** Made before the panel, whose construction fills it. */
struct PlotObjects
{
    BandSource* band = nullptr;
};

struct OnePlot  : PlotObjects, ItemPanel
{
    explicit OnePlot (const juce::String& attributes = "source=\"band\"", int width = 100, int height = 50)
        : ItemPanel (layoutWith ("<Plot id=\"plot\" " + attributes + "/>"), width, height,
                     [this] (GuiState& state)
                     {
                         auto made = std::make_unique<BandSource>();
                         band = made.get();
                         state.setObject ("band", std::move (made));
                         state.setObject ("other", std::make_unique<GuiState::ObjectBase>());
                     })
    {
    }

    PlotComponent& plot()       { return item<PlotItem> ("plot").getPlotComponent(); }

    juce::Image render()        { return renderComponent (plot()); }
};

TEST (PlotItem, FindsItsSourceByTheElementsOwnAttribute)
{
    // Found by id and type; an id of another object or of none clears it; an empty
    // attribute keeps what the plot has.
    OnePlot panel;
    auto& node = panel.item<PlotItem> ("plot").getConfigNode();
    EXPECT_EQ (panel.plot().getPlotSource(), panel.band);

    const struct { const char* source; bool keepsBand; } cases[] =
    {
        { "",        true  },
        { "band",    true  },
        { "other",   false },
        { "",        false },   // stays cleared
        { "band",    true  },
        { "missing", false },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree (node).setProperty (IDs::source, c.source, nullptr);
        panel.reconfigure();
        EXPECT_EQ (panel.plot().getPlotSource() == panel.band, c.keepsBand) << c.source;
    }
}

TEST (PlotItem, DrawsNothingWithoutASourceAndItsColoursWithOne)
{
    {
        OnePlot panel ("source=\"missing\"");
        EXPECT_TRUE (boundsOfPixels (panel.render(), [] (juce::Colour c) { return ! c.isTransparent(); }).isEmpty());
    }

    // Band at y 20 of 50: a 2-pixel line over a half-transparent fill; an inactive source
    // in the darkened colours.
    OnePlot panel;
    panel.band->setBand (20.0f);
    auto image = panel.render();
    EXPECT_TRUE (pixelIs (image, 50, 20, orange));
    EXPECT_TRUE (pixelIs (image, 50, 40, orange.withAlpha ((juce::uint8) 0x80)));
    EXPECT_TRUE (pixelIs (image, 50, 10, juce::Colours::transparentBlack));

    panel.band->setBand (20.0f, false);
    image = panel.render();
    EXPECT_TRUE (pixelIs (image, 50, 20, darkenedOrange));
    EXPECT_TRUE (pixelIs (image, 50, 40, darkenedOrange.withAlpha ((juce::uint8) 0x80)));
}

TEST (PlotItem, ColoursAndGradientFromTheLayout)
{
    // Fully transparent colours skip the fill and the stroke; a gradient fills instead of
    // the fill colour.
    const struct { const char* attributes; juce::Colour line, fill; } cases[] =
    {
        { "plot-color=\"ff0000ff\" plot-fill-color=\"00000000\"", juce::Colour (0xff0000ff), juce::Colours::transparentBlack },
        { "plot-color=\"00000000\" plot-fill-color=\"ff00ff00\"", juce::Colour (0xff00ff00), juce::Colour (0xff00ff00) },
        { "plot-fill-color=\"00000000\" plot-gradient=\"linear-gradient(0,0% ffff0000,100% ffff0000)\"",
          orange, juce::Colour (0xffff0000) },
    };

    for (const auto& c : cases)
    {
        OnePlot panel (juce::String ("source=\"band\" ") + c.attributes);
        panel.band->setBand (20.0f);
        const auto image = panel.render();
        EXPECT_TRUE (pixelIs (image, 50, 20, c.line)) << c.attributes;
        EXPECT_TRUE (pixelIs (image, 50, 40, c.fill)) << c.attributes;
    }
}

TEST (PlotItem, RebuildsItsPathsOnlyForNewerData)
{
    OnePlot panel;
    auto& plot = panel.plot();
    EXPECT_FALSE (plot.needsUpdate());   // the source has never changed

    panel.band->setBand (10.0f);
    EXPECT_TRUE (plot.needsUpdate());
    panel.render();
    panel.render();
    EXPECT_EQ (panel.band->pathBuilds, 1);
    EXPECT_FALSE (plot.needsUpdate());

    // A resize forgets what was drawn: the next paint builds for the new size.
    plot.setSize (80, 40);
    EXPECT_TRUE (plot.needsUpdate());
    panel.render();
    EXPECT_EQ (panel.band->pathBuilds, 2);
}

TEST (PlotItem, DecayFadesEarlierFrames)
{
    // Frame one draws the band at y 10, frame two at y 30: what frame one left at y 10
    // keeps alpha x factor; 1 never fades; without decay nothing of frame one stays.
    const struct { const char* decay; bool hasImage; int alphaLeft; } cases[] =
    {
        { "",     false, 0 },
        { "0",    false, 0 },
        { "0.5",  true,  0x80 },
        { "1",    true,  0xff },
    };

    for (const auto& c : cases)
    {
        OnePlot panel (juce::String ("source=\"band\" plot-fill-color=\"00000000\" plot-decay=\"") + c.decay + "\"");
        EXPECT_EQ (panel.plot().getDecayImage().isValid(), c.hasImage) << c.decay;

        panel.band->setBand (10.0f);
        panel.render();
        panel.band->setBand (30.0f);
        const auto image = panel.render();

        EXPECT_NEAR (image.getPixelAt (50, 10).getAlpha(), c.alphaLeft, 2) << c.decay;
        EXPECT_TRUE (pixelIs (image, 50, 30, orange)) << c.decay;
    }

    // The image follows the size and goes when the decay goes.
    OnePlot panel ("source=\"band\" plot-decay=\"0.5\"");
    auto& plot = panel.plot();
    plot.setSize (70, 30);
    EXPECT_EQ (plot.getDecayImage().getBounds(), juce::Rectangle<int> (0, 0, 70, 30));
    plot.setSize (0, 30);
    EXPECT_FALSE (plot.getDecayImage().isValid());
    plot.setSize (70, 30);
    plot.setDecayFactor (0.0f);
    EXPECT_FALSE (plot.getDecayImage().isValid());
}

TEST (PlotItem, EditorRowsOfferThePlotSources)
{
    OnePlot panel;
    const auto rows = panel.item<PlotItem> ("plot").editableProperties();
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].name, IDs::source);
    EXPECT_EQ (rows[0].kind, (int) EditableProperty::choice);
    EXPECT_EQ (rows[1].name, IDs::plotDecay);
    EXPECT_EQ (rows[2].name, IDs::plotGradient);
    EXPECT_EQ (rows[2].kind, (int) EditableProperty::gradient);

    juce::ComboBox box;
    rows[0].choicesFiller (box);
    ASSERT_EQ (box.getNumItems(), 1);   // "other" is no plot source
    EXPECT_EQ (box.getItemText (0), "band");
    EXPECT_EQ (box.getItemId (0), 1);
}

TEST (PlotItem, ItsContainerRunsThePlotTimerAtItsRate)
{
    // The container finds the plot among its children; repaint-hz sets the rate, 0 stops it.
    const struct { const char* rate; bool running; int hz; } cases[] =
    {
        { "",   true,  30 },   // unless set
        { "60", true,  60 },
        { "0",  false, 0 },
    };

    for (const auto& c : cases)
    {
        const juce::String view = juce::String ("<View display=\"contents\"") + (*c.rate != 0 ? juce::String (" repaint-hz=\"") + c.rate + "\"" : juce::String()) + ">";
        ItemPanel panel ("<?xml version=\"1.0\" encoding=\"utf-8\"?><layout>" + view
                           + "<Plot id=\"plot\"/></View></layout>", 100, 50);
        auto* root = panel.builder.getRootItem();
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->isPlotRefreshRunning(), c.running) << c.rate;

        EXPECT_EQ (root->getRefreshRate(), c.hz) << c.rate;
    }
}

//==============================================================================
// The default view of a plug-in's plot sources: one plot per plot source of the state,
// in map order, other objects left out, the colours in turn.
TEST (PlotView, HasOnePlotPerPlotSourceWithColoursInTurn)
{
    GuiState state;
    state.setObject ("level", std::make_unique<GuiState::ObjectBase>());
    EXPECT_FALSE (makePlotViewTree (state).isValid());

    juce::StringArray ids;

    for (int i = 1; i <= 9; ++i)
    {
        ids.add ("source" + juce::String (i));
        state.setObject (ids[i - 1], std::make_unique<BandSource>());
    }

    const auto view = makePlotViewTree (state);
    EXPECT_TRUE (view.hasType (IDs::view));
    EXPECT_EQ (view[IDs::id].toString(), "plot-view");
    EXPECT_EQ (view[IDs::className].toString(), "plot-view");
    ASSERT_EQ (view.getNumChildren(), 9);

    const char* colours[] { "orange", "blue", "red", "silver", "green", "cyan", "brown", "white", "orange" };

    for (int i = 0; i < 9; ++i)
    {
        const auto plot = view.getChild (i);
        EXPECT_TRUE (plot.hasType (IDs::plot));
        EXPECT_EQ (plot[IDs::source].toString(), ids[i]);
        EXPECT_EQ (plot[IDs::className].toString(), "transparent");
        EXPECT_EQ (plot[IDs::plotColor].toString(), colours[i]);
    }
}

} // namespace
} // namespace tavrin::test
