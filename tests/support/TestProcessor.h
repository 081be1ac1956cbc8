/*
 * A do-nothing audio processor for the layout tests, whose only state is four parameters made in
 * the constructor and registered with addParameter, which hands their ownership to the processor.
 * The raw pointers are kept as public fields so that a test can read or set a value directly and
 * see a bound control follow. Every audio, program and state callback is an empty stub or returns
 * a constant: no sound is made, one unnamed program is reported, and saving state writes nothing.
 */
#pragma once

#include "layout/engine/ProcessorState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zrv51test
{

/** A processor with no sound of its own and four parameters the layout tests bind to:
    "gain" 0..10 in steps of 1, "level" 0..1, "mode" a choice of red, green and blue,
    "bypass" a boolean. Its state goes through a tavrin::ProcessorState. */
class TestProcessor  : public juce::AudioProcessor
{
public:
    TestProcessor()
    {
        // The range 0 to 10 with interval 1 snaps every value to a whole step, so a value such as
        // 3.4 is stored as 3; the default is 0.
        addParameter (gain   = new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", { 0.0f, 10.0f, 1.0f }, 0.0f));
        addParameter (level  = new juce::AudioParameterFloat ({ "level", 1 }, "Level", { 0.0f, 1.0f }, 0.5f));
        // The default index 0 selects "red"; indices 1 and 2 are green and blue.
        addParameter (mode   = new juce::AudioParameterChoice ({ "mode", 1 }, "Mode", { "red", "green", "blue" }, 0));
        addParameter (bypass = new juce::AudioParameterBool ({ "bypass", 1 }, "Bypass", false));
    }

    const juce::String getName() const override                        { return "TestProcessor"; }
    void prepareToPlay (double, int) override                          {}
    void releaseResources() override                                   {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::AudioProcessorEditor* createEditor() override                { return nullptr; }
    bool hasEditor() const override                                    { return false; }
    bool acceptsMidi() const override                                  { return true; }
    bool producesMidi() const override                                 { return false; }
    double getTailLengthSeconds() const override                       { return 0.0; }
    int getNumPrograms() override                                      { return 1; }
    int getCurrentProgram() override                                   { return 0; }
    void setCurrentProgram (int) override                              {}
    const juce::String getProgramName (int) override                   { return {}; }
    void changeProgramName (int, const juce::String&) override         {}
    // Nothing is written or read here, so a saved state is an empty block and restoring one
    // changes no parameter.
    void getStateInformation (juce::MemoryBlock&) override             {}
    void setStateInformation (const void*, int) override               {}

    // These point into parameters the processor owns; they stay valid for as long as the processor
    // lives and must not be deleted by a test.
    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterFloat* level = nullptr;
    juce::AudioParameterChoice* mode = nullptr;
    juce::AudioParameterBool* bypass = nullptr;
};

} // namespace zrv51test
