#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <vector>

namespace tavrin
{

//==============================================================================
/**
    Ties one button to a value of a parameter and makes radio groups work across a whole
    layout.

    Every handler of one builder shares the builder's list of radio-handled buttons
    (GuiBuilder::getRadioButtons). Clicking a button with a radio group id other than 0
    switches off every other button of that group in the list, whatever component each
    sits in; other groups, and buttons of group 0, are left alone.

    Bound to a parameter, a click sets the parameter to the button's value (as one
    gesture), and at every change of the parameter the button is switched on when the
    parameter holds that value and off when it does not, without notification (so nothing
    goes back to the parameter). The button is touched on the message thread only; a
    change arriving on another thread is passed there.

    The handler takes its button out of the list when it goes, so the list never holds a
    button that no longer exists.

    @see ParameterAttachment, ToggleButtonItem, TextButtonItem
*/
class RadioButtonHandler  : public juce::Button::Listener,
                            public juce::AudioProcessorParameter::Listener
{
public:
    /** Adds the button to the radio list (once) and listens to it. */
    RadioButtonHandler (juce::Button& button, std::vector<juce::Button*>& radioList);
    ~RadioButtonHandler() override;

    /** Binds the button to a parameter (or none) and the value it stands for, in the
        parameter's own units. With a parameter, the button is switched on exactly when the
        parameter holds that value (no notification). */
    void bindToParameter (juce::RangedAudioParameter* parameter, const juce::var& value);

    juce::RangedAudioParameter* getParameter() const noexcept   { return parameter; }
    const juce::var& getButtonValue() const noexcept            { return buttonValue; }

    //==============================================================================
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

private:
    bool parameterHoldsButtonValue() const;
    void followParameter();

    juce::Button& button;
    std::vector<juce::Button*>& radioList;
    juce::var buttonValue;
    juce::RangedAudioParameter* parameter = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RadioButtonHandler)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButtonHandler)
};

//==============================================================================
/**
    Follows one parameter for a widget that is not a standard slider, combo box or
    button (the XY dragger's axes).

    The value is kept in the parameter's own units; without a parameter it is the last
    normalised value set locally, so a widget works the same with or without one.

    onParameterChanged runs on whatever thread changed the parameter (an audio thread
    too); put work that touches components in onParameterChangedAsync, which runs later
    on the message thread.

    @code
    tavrin::ParameterAttachment<float> x;
    x.onParameterChangedAsync = [this] { repaint(); };
    x.attachToParameter (state.findParameter ("cutoff"));
    x.setNormalisedValue (0.25f);   // moves the parameter, or the local value
    @endcode
*/
template <typename ValueType>
class ParameterAttachment;

template <>
class ParameterAttachment<float>  : public juce::AudioProcessorParameter::Listener,
                                    public juce::AsyncUpdater
{
public:
    ParameterAttachment();
    ~ParameterAttachment() override;

    /** Follows another parameter, or none. A new parameter's value is taken at once and
        onParameterChanged runs. */
    void attachToParameter (juce::RangedAudioParameter* parameter);

    /** Moves the parameter (not clamped, no gesture), or without one the local value
        (clamped to 0..1). */
    void setNormalisedValue (float newValue);

    /** The value in 0..1: the stored value mapped through the parameter's range, or the
        stored value itself without a parameter. */
    float getNormalisedValue() const;

    /** The last value, in the parameter's own units. */
    float getValue() const noexcept                              { return value.load(); }

    void beginGesture();
    void endGesture();

    juce::RangedAudioParameter* getParameter() const noexcept    { return parameter; }

    std::function<void()> onParameterChanged;
    std::function<void()> onParameterChangedAsync;

    //==============================================================================
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

private:
    void detach();

    juce::RangedAudioParameter* parameter = nullptr;
    std::atomic<float> value { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAttachment)
};

} // namespace tavrin
