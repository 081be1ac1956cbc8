#pragma once

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/ProcessorState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tavrin
{

//==============================================================================
/**
    A plug-in's editor whose whole content is the layout of its processor state's GUI
    tree, built by a builder it owns, sized from the layout's root "View" and given the
    layout editor's tool box (opened just after construction, beside the editor's
    top-level window).

    Root "View" settings: "width" and "height" (600 by 400 without them), "resizable" and
    "resize-corner" (through the stylesheet; a layout without them gets both set to true
    when it is applied), "min-width", "min-height" (10), "max-width", "max-height" (the
    displays' user area) and "aspect" (none). A resizable editor opens at the stored
    editor size ("last-size") and stores its size on every resize.

    @see ProcessorBase, ToolBox
*/
class PluginEditor  : public juce::AudioProcessorEditor,
                      public juce::DragAndDropContainer
{
public:
    /** Without a builder one is made with the standard item types and looks. The state's
        processor is the editor's processor. */
    explicit PluginEditor (ProcessorState& state, std::unique_ptr<GuiBuilder> builder = nullptr);
    ~PluginEditor() override;

    /** Builds a GUI tree's layout in the editor (see the class notes) and sizes it. */
    void applyGuiTree (const juce::ValueTree& tree);

    /** Applies the root "View"'s size settings to the editor. */
    void applySizeSettings();

    GuiBuilder& getBuilder() noexcept     { return *builder; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ProcessorState& state;
    std::unique_ptr<GuiBuilder> builder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};

/** Opens the tool box for a builder beside a window, shortly after (posted to the message
    thread); nothing happens when the window is gone by then. A tool box the builder had
    is replaced. */
void openToolBoxBeside (juce::Component& window, GuiBuilder& builder);

//==============================================================================
/**
    The base of a plug-in processor whose editor is a layout: it owns the processor state
    (parameters, property paths, stored editor size, GUI tree), saves and restores it, and
    creates a PluginEditor.

    Subclasses add their parameters and audio processing, and may override the three
    hooks: setUpBuilder (the item types and looks the editor's builder knows),
    makeDefaultGuiTree (the layout of a state without one) and stateRestored.
*/
class ProcessorBase  : public juce::AudioProcessor,
                       private juce::AsyncUpdater
{
public:
    explicit ProcessorBase (const BusesProperties& buses = BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true));
    ~ProcessorBase() override;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& block) override;

    /** Restores the state; the active editor then takes the stored size, on the message
        thread (at once when this runs there, else posted). */
    void setStateInformation (const void* data, int size) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                                   { return true; }

    void prepareToPlay (double, int) override                         {}
    void releaseResources() override                                  {}
    double getTailLengthSeconds() const override                      { return 0.0; }
    bool acceptsMidi() const override                                 { return false; }
    bool producesMidi() const override                                { return false; }
    int getNumPrograms() override                                     { return 1; }
    int getCurrentProgram() override                                  { return 0; }
    void setCurrentProgram (int) override                             {}
    const juce::String getProgramName (int) override                  { return {}; }
    void changeProgramName (int, const juce::String&) override        {}

    //==============================================================================
    /** Registers the standard item types and looks. */
    virtual void setUpBuilder (GuiBuilder& builder);

    /** A "layout" with the built-in Style and a root "View" ("id" "root") holding the
        plot view of the state's plot sources (when it has any, see makePlotViewTree),
        then the parameter view of the processor's parameters. */
    virtual juce::ValueTree makeDefaultGuiTree();

    /** Called after each state restore; does nothing here. */
    virtual void stateRestored() {}

    ProcessorState& getProcessorState() noexcept                      { return state; }

private:
    void handleAsyncUpdate() override;

    ProcessorState state { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorBase)
};

} // namespace tavrin
