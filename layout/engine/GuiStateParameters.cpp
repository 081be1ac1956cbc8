// The GUI state's answers to the parameter questions: it has no processor, so it has no
// parameters and makes no attachments. ProcessorState gives the real answers.

#include "layout/engine/GuiState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tavrin
{

std::unique_ptr<juce::ButtonParameterAttachment> GuiState::createButtonAttachment (const juce::String&, juce::Button&)
{
    return {};
}

std::unique_ptr<juce::ComboBoxParameterAttachment> GuiState::createComboBoxAttachment (const juce::String&, juce::ComboBox&)
{
    return {};
}

std::unique_ptr<juce::SliderParameterAttachment> GuiState::createSliderAttachment (const juce::String&, juce::Slider&)
{
    return {};
}

} // namespace tavrin
