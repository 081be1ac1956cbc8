#pragma once

#include "layout/engine/Container.h"
#include "layout/engine/GuiItem.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/StyleGradient.h"

#include <atomic>
#include <memory>

namespace juce
{
    template <typename Type> class AudioBuffer;
}

namespace tavrin
{

//==============================================================================
/**
    A data object that a plot draws: it turns its data into a line path and a filled path
    for a rectangle, and says when its data last changed.

    Sources live in the GUI state's object map (GuiState::setObject) under an id that the
    "source" attribute of a "Plot" element names. Plots hold them weakly, so a source that
    goes simply stops the drawing.

    Audio reaches a source through pushSamples(), which is meant to be called from an
    audio thread: a source's push takes no lock and allocates nothing. Everything else
    (prepare, the paths) runs on the message thread.

    @see PlotComponent, OscilloscopeSource, AnalyserSource, FilterPlotSource
*/
class PlotSource  : public GuiState::ObjectBase
{
public:
    PlotSource();
    ~PlotSource() override;

    /** Gets the source ready for audio at a sample rate. Message thread, before any push. */
    virtual void prepareToPlay (double sampleRate, int maximumBlockSize);

    /** Rebuilds both paths for a rectangle; the component is the one that draws them. */
    virtual void createPlotPaths (juce::Path& linePath, juce::Path& filledPath,
                                  juce::Rectangle<float> bounds, juce::Component& component) = 0;

    /** Takes one block of audio; sources that draw no audio ignore it. Audio thread. */
    virtual void pushSamples (const juce::AudioBuffer<float>& buffer);

    /** An inactive source is drawn in the plot's inactive colours. */
    virtual bool isActive() const;

    /** Sets lastUpdate to the current time. */
    void markUpdated() noexcept;

    /** When the data last changed: milliseconds since 1970 (0 before the first change). */
    std::atomic<juce::int64> lastUpdate { 0 };

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (PlotSource)
    JUCE_DECLARE_NON_COPYABLE (PlotSource)
};

//==============================================================================
/**
    Draws the curve of a plot source: the filled path (in the fill colour or a gradient)
    under the line path (2 pixels wide), rebuilt from the source whenever its data is newer
    than what was drawn last. With a decay factor above 0 each frame is drawn into an image
    kept between paints whose alpha is multiplied by the factor at every paint, so earlier
    curves fade out (a factor of 1 or more keeps them).

    Without a live source nothing at all is drawn.

    @see PlotItem, PlotSource
*/
class PlotComponent  : public juce::Component,
                       public juce::SettableTooltipClient,
                       public LiveDataWidget
{
public:
    enum ColourIds
    {
        plotColourId             = 0x2001000,
        plotInactiveColourId     = 0x2001001,
        plotFillColourId         = 0x2001002,
        plotInactiveFillColourId = 0x2001003
    };

    PlotComponent();
    ~PlotComponent() override;

    //==============================================================================
    void setPlotSource (PlotSource* newSource);
    PlotSource* getPlotSource() const noexcept                  { return plotSource.get(); }

    /** Sets the decay factor and keeps the decay image to match. */
    void setDecayFactor (float newFactor);
    float getDecayFactor() const noexcept                       { return decayFactor; }

    /** Replaces the fill gradient; null fills with the fill colour again. */
    void setGradient (std::unique_ptr<StyleGradient> newGradient);
    StyleGradient* getGradient() const noexcept                 { return gradient.get(); }

    /** True when a source holds data newer than what was drawn last. */
    bool needsUpdate() const;
    bool hasNewData() const override                            { return needsUpdate(); }

    /** The image that keeps the fading frames, null while there is no decay. */
    const juce::Image& getDecayImage() const noexcept           { return decayImage; }

    juce::int64 getLastSeenUpdate() const noexcept              { return lastSeenUpdate; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Keeps the decay image at the component's size while there is a decay, else drops it. */
    void resizeImageCache();

    /** Fills and strokes the current paths in the colours of the source's state. */
    void drawPlot (juce::Graphics&);

private:
    juce::WeakReference<PlotSource> plotSource;
    juce::Path linePath, filledPath;
    std::unique_ptr<StyleGradient> gradient;
    juce::int64 lastSeenUpdate = 0;
    juce::Image decayImage;
    float decayFactor = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotComponent)
};

//==============================================================================
/**
    The layout element "Plot": a PlotComponent showing the plot source that the element's
    own "source" attribute names in the GUI state's object map.

    Properties: "source" and "plot-gradient" are the element's own attributes; "plot-decay"
    goes through the stylesheet; the colours "plot-color", "plot-fill-color",
    "plot-inactive-color" and "plot-inactive-fill-color" too. An empty "source" keeps the
    source the plot has; a name that finds no plot source clears it.

    The container around a plot repaints it at its "repaint-hz" while its source has new
    data.

    @see PlotComponent, Container
*/
class PlotItem  : public GuiItem
{
public:
    PlotItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~PlotItem() override;

    juce::Component* innerComponent() override          { return &plot; }
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    PlotComponent& getPlotComponent() noexcept          { return plot; }

private:
    PlotComponent plot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotItem)
};

//==============================================================================
/** The default view of a state's plot sources, for a plug-in without a layout: a "View"
    ("id" and "class" "plot-view") holding one "Plot" per plot source of the state's
    object map, in map order, each with "source" = the source's id, class "transparent"
    and a "plot-color" taken in turn from orange, blue, red, silver, green, cyan, brown
    and white. A state without plot sources gives an invalid tree.

    @see ProcessorBase::makeDefaultGuiTree
*/
juce::ValueTree makePlotViewTree (const GuiState& state);

} // namespace tavrin
