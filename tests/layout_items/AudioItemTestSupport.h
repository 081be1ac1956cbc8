#pragma once

#include "ItemTestSupport.h"

#include "layout/items/PlotItem.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tavrin::test
{

/** A block of a sine in every channel, starting at phase 0 at a sample offset. */
inline juce::AudioBuffer<float> sineBlock (int numChannels, int numSamples, double frequency, double sampleRate,
                                           float amplitude = 1.0f, juce::int64 firstSample = 0)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency
                                                                          * (double) (firstSample + i) / sampleRate));

    return block;
}

/** A block holding one value in each channel. */
inline juce::AudioBuffer<float> constantBlock (std::initializer_list<float> channelValues, int numSamples)
{
    juce::AudioBuffer<float> block ((int) channelValues.size(), numSamples);
    int channel = 0;

    for (auto value : channelValues)
    {
        for (int i = 0; i < numSamples; ++i)
            block.setSample (channel, i, value);

        ++channel;
    }

    return block;
}

/** A plot source that draws a band: a line across at a height, filled below it. It counts
    how often a plot rebuilt its paths. */
struct BandSource  : PlotSource
{
    void setBand (float newY, bool nowActive = true)
    {
        y = newY;
        active = nowActive;
        lastUpdate.store (lastUpdate.load() + 1);
    }

    void createPlotPaths (juce::Path& line, juce::Path& filled, juce::Rectangle<float> bounds, juce::Component&) override
    {
        ++pathBuilds;
        line.clear();
        line.startNewSubPath (bounds.getX(), y);
        line.lineTo (bounds.getRight(), y);
        filled.clear();
        filled.addRectangle (bounds.withTop (y));
    }

    bool isActive() const override      { return active; }

    float y = 0.0f;
    bool active = true;
    int pathBuilds = 0;
};

/** Keeps a picture in the build's test-artifacts folder, for looking at. */
inline void writeArtifact (const juce::Image& image, const juce::String& fileName)
{
    const juce::File folder (ZRV51_TEST_ARTIFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile (fileName);
    file.deleteFile();

    juce::FileOutputStream out (file);

    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace tavrin::test
