#pragma once

#include "layout/engine/ApplicationSettings.h"
#include "layout/engine/GuiState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

namespace tavrin
{

class ProcessorState;

//==============================================================================
/**
    The parameters of a processor by id, ordered by the ids' text.

    rebuild() adds every juce::RangedAudioParameter of the processor (entries are never
    removed). The tree readers move values between the parameters and "PARAM" children
    ("id", "value" in the parameter's own units).
*/
class ParameterIdMap
{
public:
    explicit ParameterIdMap (juce::AudioProcessor& processor);

    void rebuild();

    /** The parameter of exactly that id, or null. */
    juce::RangedAudioParameter* findParameter (const juce::String& parameterId) const;

    /** The mapped ids, in map order. */
    juce::StringArray getParameterIds() const;

    /** Sets every parameter that a "PARAM" child with "id" and "value" names. */
    void setValuesFromTree (const juce::ValueTree& tree);

    /** Writes every parameter's value into the "PARAM" child of its id, appending one
        when there is none. */
    void storeValuesIntoTree (juce::ValueTree& tree);

private:
    juce::AudioProcessor* processor;
    std::map<juce::String, juce::RangedAudioParameter*> parameters;

    JUCE_DECLARE_NON_COPYABLE (ParameterIdMap)
};

//==============================================================================
/**
    A table from MIDI controller numbers to parameters, kept as "mapping" entries ("cc",
    "parameter") under "mappings" in the shared ApplicationSettings, so every processor
    state of the process sees the same mappings. The table is rebuilt on every change of
    the settings tree; controller 0 and empty ids are never mapped.
*/
class MidiParameterMapper  : public juce::ValueTree::Listener
{
public:
    explicit MidiParameterMapper (ProcessorState& state);
    ~MidiParameterMapper() override;

    /** Appends a "mapping" entry (no duplicate check); the table follows. */
    void mapMidiController (int controllerNumber, const juce::String& parameterId);

    void updateMappings();

    /** The "mappings" child of the settings, created when missing. */
    juce::ValueTree getMappingSettings();

    int getLastController() const noexcept                  { return lastController; }
    void setLastController (int controllerNumber) noexcept  { lastController = controllerNumber; }

    /** The parameters mapped to a controller, in entry order. */
    std::vector<juce::RangedAudioParameter*> getParametersForController (int controllerNumber) const;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override   { updateMappings(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override              { updateMappings(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override       { updateMappings(); }

private:
    juce::SharedResourcePointer<ApplicationSettings> settings;
    juce::CriticalSection lock;
    ProcessorState& processorState;
    int lastController = -1;
    std::map<int, std::vector<juce::RangedAudioParameter*>> table;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiParameterMapper)
};

//==============================================================================
/**
    The GUI state of a plug-in: a GuiState that knows its processor's parameters, makes
    attachments to them, keeps MIDI-controller mappings, and saves and restores the
    processor's state.

    @code
    void getStateInformation (juce::MemoryBlock& data) override   { state.saveToMemory (data); }
    void setStateInformation (const void* data, int size) override
    {
        state.restoreFromMemory (data, size, getActiveEditor());
    }
    @endcode

    The saved state is the "state" tree with one "PARAM" child per parameter ("id",
    "value" in the parameter's own units), the "Properties" of the property paths and the
    editor's "last-size". Values bound to property paths follow a restored state.

    Message thread, but for parameter changes, which may come from any thread.
*/
class ProcessorState  : public GuiState
{
public:
    explicit ProcessorState (juce::AudioProcessor& processor);
    ~ProcessorState() override;

    //==============================================================================
    juce::StringArray listParameterIds() const override;
    juce::RangedAudioParameter* findParameter (const juce::String& parameterId) const override;
    std::unique_ptr<juce::ButtonParameterAttachment> createButtonAttachment (const juce::String& parameterId, juce::Button& button) override;
    std::unique_ptr<juce::ComboBoxParameterAttachment> createComboBoxAttachment (const juce::String& parameterId, juce::ComboBox& comboBox) override;
    std::unique_ptr<juce::SliderParameterAttachment> createSliderAttachment (const juce::String& parameterId, juce::Slider& slider) override;
    juce::PopupMenu createParameterMenu() const override;
    juce::AudioProcessor* getProcessor() const override;

    //==============================================================================
    /** Restores a state written by saveToMemory: a tree of another type, or no tree,
        changes nothing. With an editor, its size becomes the stored "last-size". */
    void restoreFromMemory (const void* data, size_t size, juce::AudioProcessorEditor* editor = nullptr);

    /** Writes the parameters into the state tree, then the tree into the block. */
    void saveToMemory (juce::MemoryBlock& block);

    void mapMidiController (int controllerNumber, const juce::String& parameterId);
    int getLastController() const noexcept;

    MidiParameterMapper& getMidiMapper() noexcept         { return midiMapper; }
    ParameterIdMap& getParameterIdMap() noexcept          { return parameterIdMap; }

    //==============================================================================
    /** The play-head fields that publishPlayHead writes into "playhead:..." paths. */
    double bpm = 120.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    double timeInSeconds = 0.0;
    bool isPlaying = false;
    bool isRecording = false;

    void publishPlayHead();

private:
    juce::AudioProcessor& processor;
    ParameterIdMap parameterIdMap;
    MidiParameterMapper midiMapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorState)
};

} // namespace tavrin
