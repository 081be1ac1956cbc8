#include "layout/items/ProgressBarItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

//==============================================================================
CustomProgressBar::CustomProgressBar (double maxValueToUse)
    : juce::ProgressBar (progressValue),
      maxValue (maxValueToUse)
{
}

CustomProgressBar::~CustomProgressBar() = default;

void CustomProgressBar::setDisplayedValue (double newValue)
{
    progressValue = newValue;
    repaint();
}

void CustomProgressBar::start (int intervalMilliseconds)
{
    stepCount = 0.0;
    setDisplayedValue (0.0);
    stepTimer.startTimer (intervalMilliseconds);
}

void CustomProgressBar::stop()
{
    stepTimer.stopTimer();
}

void CustomProgressBar::timerCallback()
{
    stepCount += 1.0;
    const auto proportion = stepCount / maxValue;

    if (proportion >= 1.0)
    {
        setDisplayedValue (1.0);

        // Stopped before the action runs, so that an action which starts the bar again
        // keeps it running. The action may also delete the bar: nothing follows it.
        stop();

        if (onComplete != nullptr)
            onComplete();

        return;
    }

    setDisplayedValue (proportion);

    if (onTimer != nullptr)
        onTimer();
}

void CustomProgressBar::visibilityChanged()
{
}

void CustomProgressBar::paint (juce::Graphics& g)
{
    // The framework's bar paints its animated copy of the value, which only its own timer
    // moves; this bar shows the value itself.
    juce::String text;

    if (progressValue >= 0.0 && progressValue <= 1.0)
        text << juce::roundToInt (progressValue * 100.0) << '%';

    getLookAndFeel().drawProgressBar (g, *this, getWidth(), getHeight(), progressValue, text);
}

//==============================================================================
ProgressBarItem::ProgressBarItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
}

ProgressBarItem::~ProgressBarItem() = default;

juce::Component* ProgressBarItem::innerComponent()
{
    return progressBar.get();
}

void ProgressBarItem::applyProperties()
{
    progressBar.reset();

    maxValue = readNumber (getProperty (IDs::maxvalue));
    progressBar = std::make_unique<CustomProgressBar> (maxValue);

    // Plain hexadecimal, other characters skipped, no "ff" put in front.
    const auto hexColour = [this] (const juce::Identifier& property)
    {
        return juce::Colour ((juce::uint32) getProperty (property).toString().getHexValue32());
    };

    progressBar->setColour (juce::ProgressBar::backgroundColourId, hexColour (IDs::progressBkColor));
    progressBar->setColour (juce::ProgressBar::foregroundColourId, hexColour (IDs::progressForeColor));
    progressBar->setDisplayedValue (0.0);
    addAndMakeVisible (*progressBar);

    if (auto action = findTriggerProperty (*this, IDs::onTimer))
        progressBar->onTimer = std::move (*action);

    if (auto action = findTriggerProperty (*this, IDs::onComplete))
        progressBar->onComplete = std::move (*action);

    // The configuration gave the component settings and the bounds to the bar that was
    // there before this step (or to none, the first time): the new bar takes them now.
    configureComponent();
    resized();
}

std::vector<EditableProperty> ProgressBarItem::editableProperties()
{
    return {
        editableRow (*this, IDs::maxvalue,          EditableProperty::number),
        editableRow (*this, IDs::intertimeval,      EditableProperty::number),
        editableRow (*this, IDs::progressBkColor,   EditableProperty::text),
        editableRow (*this, IDs::progressForeColor, EditableProperty::text),
        editableRow (*this, IDs::onTimer,           EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
        editableRow (*this, IDs::onComplete,        EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
    };
}

} // namespace tavrin
