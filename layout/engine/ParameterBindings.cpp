/*
 * Binds GUI widgets to processor parameters in two ways. RadioButtonHandler listens to one button
 * and one parameter. A click writes the button's value to the parameter as one gesture and clears
 * same-group buttons in the shared list. Each parameter change sets the handler's own button on or
 * off on the message thread. ParameterAttachment<float> keeps an atomic plain-unit copy of a
 * parameter's value, refreshed from the listener callback, and fans each change out to a
 * synchronous and an AsyncUpdater-driven callback. Without a parameter it stores the normalised
 * value locally instead.
 */
#include "layout/engine/ParameterBindings.h"

#include <algorithm>

namespace tavrin
{

namespace
{
    /** The parameter's value in its own units, snapped to a legal value. */
    float currentPlainValue (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        // The raw value is clamped to 0..1 before conversion, then snapped, so the comparison with
        // a button value sees legal steps only: with a range 0..10, step 1, a raw 0.33 gives 3.3,
        // snapped to 3.
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    }
}

//==============================================================================
RadioButtonHandler::RadioButtonHandler (juce::Button& b, std::vector<juce::Button*>& list)
    : button (b), radioList (list)
{
    // The list is shared by all handlers of a builder, so the check keeps a button from being
    // entered twice.
    if (std::find (radioList.begin(), radioList.end(), &button) == radioList.end())
        radioList.push_back (&button);

    button.addListener (this);
}

RadioButtonHandler::~RadioButtonHandler()
{
    button.removeListener (this);

    if (parameter != nullptr)
        parameter->removeListener (this);

    // Erase-remove drops every entry of this button, leaving no dangling pointer for other
    // handlers to walk.
    radioList.erase (std::remove (radioList.begin(), radioList.end(), &button), radioList.end());
}

void RadioButtonHandler::bindToParameter (juce::RangedAudioParameter* newParameter, const juce::var& value)
{
    // Rebinding to the same parameter only changes the value, so the listener is never added
    // twice.
    if (newParameter != parameter)
    {
        if (parameter != nullptr)
            parameter->removeListener (this);

        parameter = newParameter;

        if (parameter != nullptr)
            parameter->addListener (this);
    }

    buttonValue = value;

    if (parameter != nullptr)
        button.setToggleState (parameterHoldsButtonValue(), juce::dontSendNotification);
}

bool RadioButtonHandler::parameterHoldsButtonValue() const
{
    // An exact float comparison: the button value is taken as given and compared with the snapped
    // parameter value.
    return currentPlainValue (*parameter) == (float) (double) buttonValue;
}

void RadioButtonHandler::buttonClicked (juce::Button* clicked)
{
    if (parameter != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        // The button value is snapped before normalising so the parameter gets an exact step:
        // range 0..4, step 1, value 2 gives 0.5.
        const auto normalised = range.convertTo0to1 (range.snapToLegalValue ((float) buttonValue));

        // Begin and end around the write so the host records the click as one gesture.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    // A null sender counts as group 0, meaning no radio group, so nothing else is switched.
    const auto group = clicked != nullptr ? clicked->getRadioGroupId() : 0;

    if (group == 0)
        return;

    for (auto* other : radioList)
        if (other != clicked && other->getRadioGroupId() == group)
            other->setToggleState (false, juce::dontSendNotification);
}

void RadioButtonHandler::parameterValueChanged (int, float)
{
    if (parameter == nullptr)
        return;

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
         && juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        followParameter();
        return;
    }

    // The weak reference lets a call posted before the handler was destroyed run harmlessly as a
    // no-op.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<RadioButtonHandler> (this)]
    {
        if (auto* handler = weak.get())
            handler->followParameter();
    });
}

void RadioButtonHandler::followParameter()
{
    // Off as well as on: the framework's radio switching reaches only sibling buttons, and
    // each item holds its button apart, so in a group spread over items the button that
    // held the old value would stay on. Every handler of the parameter hears the change
    // and sets its own button. No notification, so nothing is written back.
    if (parameter != nullptr)
        button.setToggleState (parameterHoldsButtonValue(), juce::dontSendNotification);
}

//==============================================================================
ParameterAttachment<float>::ParameterAttachment() = default;

ParameterAttachment<float>::~ParameterAttachment()
{
    // Detaching here stops the parameter from calling into a destroyed object.
    detach();
}

void ParameterAttachment<float>::detach()
{
    if (parameter != nullptr)
        parameter->removeListener (this);

    parameter = nullptr;
}

void ParameterAttachment<float>::attachToParameter (juce::RangedAudioParameter* newParameter)
{
    // The old parameter is released first, so it stops calling back even when the new one is null.
    detach();

    if (newParameter == nullptr)
        return;

    parameter = newParameter;
    value.store (parameter->convertFrom0to1 (parameter->getValue()));

    // Runs before the listener is added, on the calling thread; the async callback is not
    // triggered here.
    if (onParameterChanged != nullptr)
        onParameterChanged();

    parameter->addListener (this);
}

void ParameterAttachment<float>::setNormalisedValue (float newValue)
{
    // With a parameter, setValueNotifyingHost calls the listeners, so the stored value comes back
    // through parameterValueChanged. Without one, the same path is taken directly with the clamped
    // value, so callbacks fire alike: 1.5 is stored as 1.0.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (newValue);
    else
        parameterValueChanged (0, juce::jlimit (0.0f, 1.0f, newValue));
}

float ParameterAttachment<float>::getNormalisedValue() const
{
    // With a parameter the stored value is in plain units and is mapped back; without one it is
    // already normalised.
    if (parameter != nullptr)
        return parameter->convertTo0to1 (value.load());

    return value.load();
}

void ParameterAttachment<float>::beginGesture()
{
    if (parameter != nullptr)
        parameter->beginChangeGesture();
}

void ParameterAttachment<float>::endGesture()
{
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void ParameterAttachment<float>::parameterValueChanged (int, float newValue)
{
    if (parameter != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        // Clamp, convert and snap, as for the radio buttons: range 0..10, step 1, normalised 0.26
        // gives 2.6, stored as 3.
        value.store (range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, newValue))));
    }
    else
    {
        value.store (newValue);
    }

    // Runs synchronously on whichever thread changed the parameter.
    if (onParameterChanged != nullptr)
        onParameterChanged();

    // AsyncUpdater coalesces several changes before delivery into one handleAsyncUpdate call.
    if (onParameterChangedAsync != nullptr)
        triggerAsyncUpdate();
}

void ParameterAttachment<float>::handleAsyncUpdate()
{
    // Checked again because the callback may have been cleared between the trigger and the
    // delivery.
    if (onParameterChangedAsync != nullptr)
        onParameterChangedAsync();
}

} // namespace tavrin
