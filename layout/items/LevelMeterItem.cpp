/*
 * Carries audio levels from a producer to a meter widget. A LevelSource keeps a peak and an RMS
 * value per channel in atomics. pushSamples or setLevels writes them, and the meter reads them
 * while painting. The meter repaints on a 33 ms timer whether or not the levels changed, and it
 * draws nothing for a channel until a source is set. LevelMeterItem embeds a meter, finds its
 * source in the GUI state by id and maps the layout's colour names onto the meter's colour ids.
 */
#include "layout/items/LevelMeterItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tavrin
{

//==============================================================================
LevelSource::LevelSource (int numChannelsToUse)
{
    // The constructor goes through setNumChannels, so a negative count becomes zero here too.
    setNumChannels (numChannelsToUse);
}

LevelSource::~LevelSource() = default;

void LevelSource::setNumChannels (int newNumChannels)
{
    numChannels = juce::jmax (0, newNumChannels);
    // Zero channels leaves no array; every accessor's range check then keeps it from being
    // indexed.
    channels = numChannels > 0 ? std::make_unique<ChannelLevels[]> ((size_t) numChannels) : nullptr;
}

float LevelSource::getMaxValue (int channel) const noexcept
{
    // An out-of-range channel reads as 0 rather than touching the array.
    return juce::isPositiveAndBelow (channel, numChannels) ? channels[(size_t) channel].maxValue.load (std::memory_order_relaxed) : 0.0f;
}

float LevelSource::getRMSValue (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, numChannels) ? channels[(size_t) channel].rmsValue.load (std::memory_order_relaxed) : 0.0f;
}

void LevelSource::setLevels (int channel, float maxValue, float rmsValue) noexcept
{
    // Levels for a channel outside the range are dropped without notice.
    if (! juce::isPositiveAndBelow (channel, numChannels))
        return;

    // Each store is atomic on its own, so a reader may see a new peak paired with the previous
    // RMS.
    channels[(size_t) channel].maxValue.store (maxValue, std::memory_order_relaxed);
    channels[(size_t) channel].rmsValue.store (rmsValue, std::memory_order_relaxed);
}

// Both levels are measured over one block. For the samples [1, 0, 0, 0], the peak is 1 and the RMS
// is sqrt(1/4) = 0.5.
void LevelSource::pushSamples (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // An empty block keeps the previous levels and avoids dividing by zero below.
    if (numSamples <= 0)
        return;

    // Only channels present in both are measured; the source's extra channels keep their earlier
    // values.
    const auto channelsToMeasure = juce::jmin (numChannels, buffer.getNumChannels());

    for (int channel = 0; channel < channelsToMeasure; ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);
        float peak = 0.0f;
        double sumOfSquares = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            peak = juce::jmax (peak, std::abs (samples[i]));
            // Squares are summed in double to limit rounding over long blocks.
            sumOfSquares += (double) samples[i] * samples[i];
        }

        setLevels (channel, peak, (float) std::sqrt (sumOfSquares / numSamples));
    }
}

//==============================================================================
LevelMeter::LevelMeter()
{
    // The background is transparent by default, so paint skips filling it.
    setColour (backgroundColourId,    juce::Colours::transparentBlack);
    setColour (barBackgroundColourId, juce::Colour (0xff555555));
    setColour (outlineColourId,       juce::Colour (0xffc0c0c0));
    setColour (barFillColourId,       juce::Colour (0xff006400));
    setColour (tickmarkColourId,      juce::Colour (0xffc0c0c0));

    // 33 ms gives about 30 repaints a second.
    startTimer (33);
}

LevelMeter::~LevelMeter()
{
    stopTimer();
}

void LevelMeter::setLevelSource (LevelSource* newSource)
{
    source = newSource;
    repaint();
}

float LevelMeter::levelToY (float level, float bottom) noexcept
{
    const auto dB = level > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (level)) : -100.0f;
    // dB is clamped at -100, so a level of 0 or below maps to the bottom, and 0 dB maps to y = 5.
    // With bottom 95, a level of 0.1 (-20 dB) gives 95 + 80 * (5 - 95) / 100 = 23.
    return bottom + (dB + 100.0f) * (5.0f - bottom) / 100.0f;
}

void LevelMeter::timerCallback()
{
    repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    auto* levels = source.get();

    // A look that implements the meter's methods draws everything, including the background.
    if (auto* look = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
    {
        look->drawLevelMeter (g, *this, levels, { 0, 0, w, h });
        return;
    }

    if (const auto background = findColour (backgroundColourId); ! background.isTransparent())
        g.fillAll (background);

    // With no source or no channels, only the background is painted.
    if (levels == nullptr || levels->getNumChannels() <= 0)
        return;

    const auto numChannels = levels->getNumChannels();
    const auto barBackground = findColour (barBackgroundColourId);
    const auto barFill = findColour (barFillColourId);
    const auto outline = findColour (outlineColourId);

    const auto barHeight = juce::jmax (0, h - 8);
    // There is a 3 px margin on each side, and the bars run from y = 4 with 4 px left below.
    // Integer division makes w = 66 with two channels give cells 30 wide.
    const auto cellWidth = (w - 6) / numChannels;
    auto remaining = juce::jmax (0, w - 6);
    auto x = 3;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // The cell width is clamped to the space left, so the bars never pass the right margin.
        const auto width = juce::jmax (0, juce::jmin (remaining, cellWidth));

        const juce::Rectangle<int> frame (x + 1, 4, juce::jmax (0, width - 2), barHeight);
        g.setColour (barBackground);
        g.fillRect (frame);
        g.setColour (outline);
        g.drawRect (frame, 1);

        // The inner rectangle sits one pixel inside the outline, and the levels fill it upward
        // from its bottom.
        const juce::Rectangle<int> inner (x + 2, 5, juce::jmax (0, width - 4), juce::jmax (0, barHeight - 2));
        const auto bottom = (float) inner.getBottom();
        g.setColour (barFill);

        const auto rmsY = levelToY (levels->getRMSValue (channel), bottom);
        g.fillRect (juce::Rectangle<float> ((float) inner.getX(), rmsY, (float) inner.getWidth(), bottom - rmsY));

        // The peak is a one-pixel line in the fill colour, drawn over the RMS bar.
        if (inner.getWidth() > 0)
            g.fillRect (inner.getX(), juce::roundToInt (levelToY (levels->getMaxValue (channel), bottom)), inner.getWidth(), 1);

        x += width;
        remaining -= width;
    }
}

//==============================================================================
LevelMeterItem::LevelMeterItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    // The layout's colour names map to the meter's own colour ids.
    setColourTranslation ({
        { IDs::backgroundColor.toString(),    LevelMeter::backgroundColourId },
        { IDs::barBackgroundColor.toString(), LevelMeter::barBackgroundColourId },
        { IDs::outlineColor.toString(),       LevelMeter::outlineColourId },
        { IDs::barFillColor.toString(),       LevelMeter::barFillColourId },
        { IDs::tickmarkColor.toString(),      LevelMeter::tickmarkColourId },
    });

    addAndMakeVisible (meter);
}

LevelMeterItem::~LevelMeterItem() = default;

void LevelMeterItem::applyProperties()
{
    // Unlike the stylesheet reads of other items, this reads the config node directly. An empty id
    // keeps the current source, and otherwise the lookup's result replaces it.
    if (const auto sourceId = configNode.getProperty (IDs::source).toString(); sourceId.isNotEmpty())
        meter.setLevelSource (getGuiState().findObject<LevelSource> (sourceId));
}

std::vector<EditableProperty> LevelMeterItem::editableProperties()
{
    // The choices are the GUI state's LevelSource ids at the moment the rows are built.
    return {
        editableRow (*this, IDs::source, EditableProperty::choice, {},
                     makeChoicesFiller (getGuiState().getObjectIDsByType<LevelSource>())),
    };
}

} // namespace tavrin
