#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/items/MidiDrumpadComponent.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace tavrin
{

//==============================================================================
/**
    The layout element "KeyboardComponent": the framework's on-screen piano keyboard,
    playing into the GUI state's keyboard state, which the drum pads share.

    Properties read through the stylesheet: "key-width" (50 when nothing sets it),
    "orientation" ("vertical-left", "vertical-right", anything else horizontal), and the
    colours "white-note-color", "black-note-color", "key-separator-line-color",
    "mouse-over-color", "key-down-color".

    @see DrumpadItem, GuiState::getKeyboardState
*/
class KeyboardItem  : public GuiItem
{
public:
    KeyboardItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~KeyboardItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;

    juce::MidiKeyboardComponent& getKeyboard() noexcept      { return keyboard; }

private:
    juce::MidiKeyboardComponent keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardItem)
};

//==============================================================================
/**
    The layout element "DrumpadComponent": a MidiDrumpadComponent playing into the GUI
    state's keyboard state.

    Properties read through the stylesheet: "pad-rows" and "pad-columns" (3 when nothing
    sets them, at least 1), "pad-root-note" (60 unless set), and the colours
    "drumpad-background", "drumpad-fill", "drumpad-outline", "drumpad-down-fill",
    "drumpad-down-outline", "drumpad-touch".

    @see MidiDrumpadComponent, KeyboardItem
*/
class DrumpadItem  : public GuiItem
{
public:
    DrumpadItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~DrumpadItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    MidiDrumpadComponent& getDrumpad() noexcept              { return drumpad; }

private:
    MidiDrumpadComponent drumpad;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumpadItem)
};

//==============================================================================
class ProcessorState;

/**
    Shows the number of the MIDI controller that a processor state received last ("CC: 7",
    or "CC: unknown" before any), and hands it on by drag and drop: dragged onto an item
    bound to a parameter, the description "dragCC:<number>" maps that controller to the
    parameter (GuiItem::itemDropped).

    Without a processor state (a plain GUI state, as in a standalone program) it draws
    nothing and never drags.

    @see MidiLearnItem, ProcessorState::getLastController
*/
class MidiLearnComponent  : public juce::Component,
                            public juce::SettableTooltipClient,
                            private juce::Timer
{
public:
    /** A null state gives a blank component. */
    explicit MidiLearnComponent (ProcessorState* state);
    ~MidiLearnComponent() override;

    ProcessorState* getProcessorState() const noexcept     { return processorState; }

    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    ProcessorState* processorState = nullptr;   // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnComponent)
};

//==============================================================================
/**
    The layout element "MidiLearn": a MidiLearnComponent on the builder's GUI state when
    that is a ProcessorState; it has no properties of its own.

    @see MidiLearnComponent
*/
class MidiLearnItem  : public GuiItem
{
public:
    MidiLearnItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~MidiLearnItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;

    MidiLearnComponent& getMidiLearn() noexcept             { return midiLearn; }

private:
    MidiLearnComponent midiLearn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnItem)
};

} // namespace tavrin
