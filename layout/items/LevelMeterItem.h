#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/engine/GuiState.h"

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
    The levels a meter shows: per channel the peak and the RMS level, both linear (1.0 is
    full scale).

    The channel count is set on the message thread before audio flows (setNumChannels
    allocates); after that an audio thread writes the levels, with setLevels() or
    pushSamples(), and meters read them at any time. The values are single atomic floats,
    so neither side takes a lock or allocates.

    @see LevelMeter
*/
class LevelSource  : public GuiState::ObjectBase
{
public:
    explicit LevelSource (int numChannels = 0);
    ~LevelSource() override;

    /** Sets the number of channels, all at level 0. Message thread, while no audio is pushed. */
    void setNumChannels (int numChannels);

    int getNumChannels() const noexcept                     { return numChannels; }

    /** The peak level of a channel; 0 for a channel outside the list. */
    float getMaxValue (int channel) const noexcept;

    /** The RMS level of a channel; 0 for a channel outside the list. */
    float getRMSValue (int channel) const noexcept;

    /** Sets both levels of a channel; a channel outside the list is ignored. */
    void setLevels (int channel, float maxValue, float rmsValue) noexcept;

    /** Measures each channel of a block: its largest magnitude and its RMS. Channels of
        the block beyond the source's channels are ignored, and channels the block lacks
        keep their levels. */
    void pushSamples (const juce::AudioBuffer<float>& buffer) noexcept;

private:
    /** One channel: 16 bytes, the peak first. */
    struct ChannelLevels
    {
        std::atomic<float> maxValue { 0.0f };
        std::atomic<float> rmsValue { 0.0f };
        float reserved[2] {};
    };

    std::unique_ptr<ChannelLevels[]> channels;
    int numChannels = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LevelSource)
    JUCE_DECLARE_NON_COPYABLE (LevelSource)
};

//==============================================================================
/**
    One vertical bar per channel of a level source on a scale from -100 dB (bottom) to
    0 dB (top): the RMS level filled, the peak as a one-pixel line. It repaints itself 30
    times a second. Without a source (or with one of no channels) it shows only its
    background colour.

    A look-and-feel that implements LevelMeter::LookAndFeelMethods draws the meter itself.

    @see LevelMeterItem, LevelSource
*/
class LevelMeter  : public juce::Component,
                    public juce::SettableTooltipClient,
                    private juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId    = 0x2002100,
        barBackgroundColourId = 0x2002101,
        barFillColourId       = 0x2002102,
        outlineColourId       = 0x2002103,
        tickmarkColourId      = 0x2002104
    };

    /** A look that draws level meters. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** Draws the meter into bounds (0, 0, width, height); the source may be null. */
        virtual void drawLevelMeter (juce::Graphics&, LevelMeter&, LevelSource* source, juce::Rectangle<int> bounds) = 0;
    };

    LevelMeter();
    ~LevelMeter() override;

    void setLevelSource (LevelSource* newSource);
    LevelSource* getLevelSource() const noexcept            { return source.get(); }

    /** The y of a linear level inside a bar whose inner part ends at bottom: 0 dB at y 5,
        -100 dB (and anything at or below 0) at the bottom. */
    static float levelToY (float level, float bottom) noexcept;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    juce::WeakReference<LevelSource> source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};

//==============================================================================
/**
    The layout element "Meter": a LevelMeter showing the level source that the element's
    own "source" attribute names in the GUI state's object map. An empty "source" keeps
    the source the meter has; a name that finds no level source clears it.

    Colours through the stylesheet: "background-color", "bar-background-color",
    "outline-color", "bar-fill-color", "tickmark-color".

    @see LevelMeter
*/
class LevelMeterItem  : public GuiItem
{
public:
    LevelMeterItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~LevelMeterItem() override;

    juce::Component* innerComponent() override          { return &meter; }
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    LevelMeter& getLevelMeter() noexcept                { return meter; }

private:
    LevelMeter meter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterItem)
};

} // namespace tavrin
