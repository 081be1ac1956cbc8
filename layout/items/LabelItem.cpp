#include "layout/items/LabelItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tavrin
{

//==============================================================================
CustomLabel::CustomLabel() = default;
CustomLabel::~CustomLabel() = default;

juce::TextEditor* CustomLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();

    // setIndents lays the editor out again and repaints it when the insets change.
    if (editor != nullptr)
        editor->setIndents (editorLeft, editorTop);

    return editor;
}

//==============================================================================
LabelItem::LabelItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    setColourTranslation ({
        { IDs::labelBackground.toString(),        juce::Label::backgroundColourId },
        { IDs::labelOutline.toString(),           juce::Label::outlineColourId },
        { IDs::labelText.toString(),              juce::Label::textColourId },
        { IDs::labelEditingBackground.toString(), juce::Label::backgroundWhenEditingColourId },
        { IDs::labelEditingOutline.toString(),    juce::Label::outlineWhenEditingColourId },
        { IDs::labelEditingText.toString(),       juce::Label::textWhenEditingColourId },
    });

    addAndMakeVisible (label);
}

LabelItem::~LabelItem() = default;

juce::Component* LabelItem::innerComponent()
{
    return &label;
}

//==============================================================================
void LabelItem::applyProperties()
{
    applyText();
    applyJustification();
    label.setFont (fontOfItemSize (*this));
    label.setEditable (readBoolean (getProperty (IDs::editable)), false, false);

    if (const auto parameterId = getProperty (IDs::parameter).toString(); parameterId.isNotEmpty())
        if (auto* parameter = getGuiState().findParameter (parameterId))
            tieToParameter (*parameter);

    applyEditorInsets();

    if (auto action = findTriggerProperty (*this, IDs::onTextChange))
        label.onTextChange = std::move (*action);
}

void LabelItem::tieToParameter (juce::RangedAudioParameter& parameter)
{
    label.setEditable (true, false, false);
    parameterAttachment.reset();

    juce::Component::SafePointer<CustomLabel> safeLabel (&label);

    parameterAttachment = std::make_unique<juce::ParameterAttachment> (parameter, [safeLabel, &parameter] (float value)
    {
        if (safeLabel != nullptr)
            safeLabel->setText (parameter.getText (parameter.convertTo0to1 (value), 1024), juce::dontSendNotification);
    });

    label.onTextChange = [this, &parameter]
    {
        const auto normalised = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (label.getText()));

        if (parameterAttachment != nullptr)
            parameterAttachment->setValueAsCompleteGesture (parameter.convertFrom0to1 (normalised));
    };

    parameterAttachment->sendInitialUpdate();
}

void LabelItem::applyText()
{
    const auto text = getProperty (IDs::text).toString();
    const auto path = getProperty (IDs::value).toString();

    if (path.isEmpty())
    {
        // Unbinding keeps the shared value as it is: the label takes a text value of its
        // own before it shows "text" again.
        if (boundPath.isNotEmpty())
        {
            label.getTextValue().referTo (juce::Value (juce::var (label.getText())));
            boundPath.clear();
        }

        label.setText (text, juce::dontSendNotification);
        return;
    }

    // Bound: the shared value is the text. Setting "text" on the label here would write
    // it through the binding and undo whatever the user or the program had put there, at
    // every configuration; "text" only starts a value that nobody has set yet.
    auto shared = getGuiState().valueForPropertyPath (path);

    if (shared.getValue().isVoid() && text.isNotEmpty())
        shared = text;

    label.getTextValue().referTo (shared);
    boundPath = path;
}

void LabelItem::applyJustification()
{
    const auto justification = justificationNamed (getProperty (IDs::justification).toString(),
                                                   juce::Justification::centredLeft);

    if (label.getJustificationType() != justification)
        label.setJustificationType (justification);
}

void LabelItem::applyEditorInsets()
{
    const auto text = getProperty (IDs::editboxTopLeft).toString();

    if (text.isEmpty())
        return;

    auto parts = juce::StringArray::fromTokens (text, ",", {});
    parts.removeEmptyStrings (false);

    if (parts.size() >= 2)
        label.setEditorInsets (parts[0].getIntValue(), parts[1].getIntValue());
}

//==============================================================================
std::vector<EditableProperty> LabelItem::editableProperties()
{
    return {
        editableRow (*this, IDs::text,           EditableProperty::text),
        editableRow (*this, IDs::justification,  EditableProperty::choice, {}, makeJustificationChoicesFiller()),
        editableRow (*this, IDs::fontSize,       EditableProperty::number),
        editableRow (*this, IDs::editable,       EditableProperty::toggle),
        editableRow (*this, IDs::parameter,      EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::value,          EditableProperty::choice, {}, builder.makePropertyChoicesFiller()),
        editableRow (*this, IDs::editboxTopLeft, EditableProperty::text),
        editableRow (*this, IDs::onTextChange,   EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
    };
}

} // namespace tavrin
