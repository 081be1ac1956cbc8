/*
 * Implements plots of data that a PlotSource supplies. A source stamps lastUpdate through
 * markUpdated when it has new data. In paint, PlotComponent compares that stamp with the last one
 * it used, and only when the stamp is newer does it ask the source to rebuild the line and fill
 * paths for its bounds. With a positive decay factor, each paint fades a cached image by that
 * factor and draws the current plot on top, leaving trails; otherwise it plots directly. PlotItem
 * wires an element's source, decay and gradient into the component, and makePlotViewTree builds a
 * view with one plot per registered source.
 */
#include "layout/items/PlotItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

//==============================================================================
PlotSource::PlotSource() = default;
PlotSource::~PlotSource() = default;

// Base defaults: preparing and pushing do nothing, and a source counts as active.
void PlotSource::prepareToPlay (double, int)                     {}
void PlotSource::pushSamples (const juce::AudioBuffer<float>&)   {}
bool PlotSource::isActive() const                                 { return true; }

void PlotSource::markUpdated() noexcept
{
    // A wall-clock stamp in milliseconds, stored atomically so that paint and needsUpdate can read
    // it from the message thread.
    lastUpdate.store (juce::Time::currentTimeMillis());
}

//==============================================================================
PlotComponent::PlotComponent()
{
    const juce::Colour orange (0xffffa500);
    const juce::Colour darkenedOrange (0xffb67500);   // each channel / 1.4

    setColour (plotColourId,             orange);
    // 0x80 is roughly half opacity.
    setColour (plotFillColourId,         orange.withAlpha ((juce::uint8) 0x80));
    setColour (plotInactiveColourId,     darkenedOrange);
    setColour (plotInactiveFillColourId, darkenedOrange.withAlpha ((juce::uint8) 0x80));

    setOpaque (false);
    setPaintingIsUnclipped (true);
}

PlotComponent::~PlotComponent() = default;

void PlotComponent::setPlotSource (PlotSource* newSource)
{
    // Setting the same source again keeps the current paths and stamp.
    if (plotSource.get() == newSource)
        return;

    plotSource = newSource;
    // Resetting the stamp to 0 makes the next paint rebuild the paths from the new source whenever
    // its stamp is above 0.
    lastSeenUpdate = 0;
    repaint();
}

void PlotComponent::setDecayFactor (float newFactor)
{
    decayFactor = newFactor;
    // A changed factor can create the cached image or drop it.
    resizeImageCache();
}

void PlotComponent::setGradient (std::unique_ptr<StyleGradient> newGradient)
{
    gradient = std::move (newGradient);
    repaint();
}

bool PlotComponent::needsUpdate() const
{
    auto* source = plotSource.get();
    // True only when the source holds data newer than the data last turned into paths.
    return source != nullptr && source->lastUpdate.load() > lastSeenUpdate;
}

//==============================================================================
void PlotComponent::resized()
{
    // The paths were built for the old bounds, so resetting the stamp forces a rebuild at the new
    // size.
    lastSeenUpdate = 0;
    resizeImageCache();
}

void PlotComponent::resizeImageCache()
{
    // The image is cached only with a positive decay and a non-empty size; a decay of 0 or less
    // plots directly.
    if (decayFactor > 0.0f && getWidth() >= 1 && getHeight() >= 1)
    {
        // An image of the right size is kept, so its trails survive a change of decay. A new image
        // starts cleared.
        if (decayImage.isNull() || decayImage.getWidth() != getWidth() || decayImage.getHeight() != getHeight())
            decayImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    }
    else
    {
        // A null image sends paint down the direct path.
        decayImage = {};
    }
}

void PlotComponent::paint (juce::Graphics& g)
{
    auto* source = plotSource.get();

    if (source == nullptr)
        return;

    // Paths are rebuilt only for new data; otherwise the previous paths are drawn again.
    if (const auto update = source->lastUpdate.load(); update > lastSeenUpdate)
    {
        source->createPlotPaths (linePath, filledPath, getLocalBounds().toFloat(), *this);
        lastSeenUpdate = update;
    }

    if (decayImage.isValid())
    {
        // A factor of 0.8 leaves older drawing at alpha 0.8, then 0.64, and so on, once per paint
        // rather than once per update. A factor of 1 or more never fades.
        if (decayFactor < 1.0f)
            decayImage.multiplyAllAlphas (decayFactor);

        {
            // The inner scope ends this Graphics before the image is drawn to the screen.
            juce::Graphics imageGraphics (decayImage);
            drawPlot (imageGraphics);
        }

        // The image matches the component's size, so it is drawn at the origin.
        g.drawImageAt (decayImage, 0, 0);
    }
    else
    {
        drawPlot (g);
    }
}

void PlotComponent::drawPlot (juce::Graphics& g)
{
    auto* source = plotSource.get();
    // Inactive colours apply when there is no source or the source reports itself inactive.
    const bool active = source != nullptr && source->isActive();

    const auto fillColour = findColour (active ? plotFillColourId : plotInactiveFillColourId);

    if (gradient != nullptr)
    {
        // A gradient takes the place of the fill colour; the line is still stroked below.
        gradient->fillPath (g, getLocalBounds().toFloat(), filledPath);
    }
    else if (! fillColour.isTransparent())
    {
        g.setColour (fillColour);
        g.fillPath (filledPath);
    }

    const auto lineColour = findColour (active ? plotColourId : plotInactiveColourId);

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);
        // A 2-pixel stroke with mitered joins and butt ends.
        g.strokePath (linePath, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

//==============================================================================
PlotItem::PlotItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    setColourTranslation ({
        { IDs::plotColor.toString(),             PlotComponent::plotColourId },
        { IDs::plotFillColor.toString(),         PlotComponent::plotFillColourId },
        { IDs::plotInactiveColor.toString(),     PlotComponent::plotInactiveColourId },
        { IDs::plotInactiveFillColor.toString(), PlotComponent::plotInactiveFillColourId },
    });

    addAndMakeVisible (plot);
}

PlotItem::~PlotItem() = default;

void PlotItem::applyProperties()
{
    // The source is the element's own attribute: a source belongs to one plot, not to a
    // style class.
    if (const auto sourceId = configNode.getProperty (IDs::source).toString(); sourceId.isNotEmpty())
        plot.setPlotSource (getGuiState().findObject<PlotSource> (sourceId));

    // The decay comes through the stylesheet, unlike the source.
    plot.setDecayFactor ((float) readNumber (getProperty (IDs::plotDecay)));

    // The gradient is read from the element's own attribute; an empty value removes any gradient.
    if (const auto gradientText = configNode.getProperty (IDs::plotGradient).toString(); gradientText.isEmpty())
    {
        plot.setGradient (nullptr);
    }
    else
    {
        auto gradient = std::make_unique<StyleGradient>();
        // The gradient text is parsed against the builder's stylesheet.
        gradient->parse (gradientText, builder.getStylesheet());
        plot.setGradient (std::move (gradient));
    }
}

std::vector<EditableProperty> PlotItem::editableProperties()
{
    return {
        editableRow (*this, IDs::source,       EditableProperty::choice, {},
                     makeChoicesFiller (getGuiState().getObjectIDsByType<PlotSource>())),
        editableRow (*this, IDs::plotDecay,    EditableProperty::number),
        editableRow (*this, IDs::plotGradient, EditableProperty::gradient),
    };
}

//==============================================================================
juce::ValueTree makePlotViewTree (const GuiState& state)
{
    const auto sourceIds = state.getObjectIDsByType<PlotSource>();

    // With no sources there is nothing to show, so an empty tree is returned.
    if (sourceIds.isEmpty())
        return {};

    static const char* const plotColours[] { "orange", "blue", "red", "silver", "green", "cyan", "brown", "white" };

    juce::ValueTree view (IDs::view);
    // The view gets both an id and a class named "plot-view".
    view.setProperty (IDs::id, "plot-view", nullptr);
    view.setProperty (IDs::className, "plot-view", nullptr);

    for (int i = 0; i < sourceIds.size(); ++i)
    {
        juce::ValueTree plot (IDs::plot);
        plot.setProperty (IDs::source, sourceIds[i], nullptr);
        plot.setProperty (IDs::className, "transparent", nullptr);
        // Colours cycle through the eight names by source index, so the ninth source is orange
        // again.
        plot.setProperty (IDs::plotColor, plotColours[i % juce::numElementsInArray (plotColours)], nullptr);
        view.appendChild (plot, nullptr);
    }

    return view;
}

} // namespace tavrin
