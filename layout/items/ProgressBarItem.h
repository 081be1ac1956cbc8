#pragma once

#include "layout/engine/GuiItem.h"

namespace tavrin
{

namespace detail
{
    /** Holds the value a CustomProgressBar shows; a base ahead of juce::ProgressBar, so
        that it exists before the framework's bar refers to it. */
    struct ProgressValueHolder
    {
        double progressValue = 0.0;
    };
}

//==============================================================================
/**
    A juce::ProgressBar that advances itself: started with an interval, it takes one
    step per timer tick and shows steps / maximum, runs onTimer after every step that
    does not complete and onComplete once when the steps complete (showing 100 %), then
    stops. start() may run again at any time and begins from 0. The framework's own
    progress animation never runs.

    With a maximum of 0 the bar completes on the first tick; with a negative maximum it
    never completes and ticks until stop().

    @see ProgressBarItem
*/
class CustomProgressBar  : private detail::ProgressValueHolder,
                           public juce::ProgressBar
{
public:
    explicit CustomProgressBar (double maxValue = 0.0);
    ~CustomProgressBar() override;

    //==============================================================================
    /** Run after every step that does not complete, and once when the steps complete. */
    std::function<void()> onTimer, onComplete;

    void setMaxValue (double newMaxValue) noexcept           { maxValue = newMaxValue; }
    double getMaxValue() const noexcept                      { return maxValue; }
    double getStepCount() const noexcept                     { return stepCount; }

    /** The value shown, 0 to 1. */
    double getDisplayedValue() const noexcept                { return progressValue; }
    void setDisplayedValue (double newValue);

    /** Starts from 0 and takes a step every interval (restarting a running countdown). */
    virtual void start (int intervalMilliseconds);

    /** Stops stepping; the value shown stays. */
    virtual void stop();

    bool isRunning() const noexcept                          { return stepTimer.isTimerRunning(); }

    /** One step. */
    void timerCallback() override;

protected:
    /** Does nothing: the framework's bar would start its own animation timer here. */
    void visibilityChanged() override;

    void paint (juce::Graphics&) override;

private:
    struct StepTimer  : public juce::Timer
    {
        explicit StepTimer (CustomProgressBar& b) : bar (b) {}
        void timerCallback() override    { bar.timerCallback(); }
        CustomProgressBar& bar;
    };

    StepTimer stepTimer { *this };
    double maxValue = 0.0;
    double stepCount = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomProgressBar)
};

//==============================================================================
/**
    The layout element "ProgressBar": a CustomProgressBar whose number of steps, colours
    and triggers come from the element.

    Properties read through the stylesheet: "maxvalue" (steps to completion),
    "progress-bkcolor" and "progress-forecolor" (ARGB as plain hexadecimal, so six digits
    give alpha 0), "ontimer" and "oncomplete".

    Every configuration replaces the bar by a new, idle one at 0. The new bar takes the
    old one's place completely: it gets the component id, tooltip, accessibility texts
    and focus order of the element and the item's client area as its bounds. Do not keep
    a plain pointer to the bar across configurations; look it up again (innerComponent,
    GuiBuilder::findWidgetById) or hold a juce::Component::SafePointer, which becomes
    null when the old bar goes.

    @see CustomProgressBar
*/
class ProgressBarItem  : public GuiItem
{
public:
    ProgressBarItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~ProgressBarItem() override;

    //==============================================================================
    /** The current bar, null before the first configuration. */
    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    /** The current bar, null before the first configuration. */
    CustomProgressBar* getProgressBar() noexcept          { return progressBar.get(); }

private:
    double maxValue = 0.0;
    std::unique_ptr<CustomProgressBar> progressBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressBarItem)
};

} // namespace tavrin
