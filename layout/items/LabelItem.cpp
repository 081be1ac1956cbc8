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
    // While it is configured the label holds a text of its own: the steps below set its
    // text ("text", then the parameter's) and must not write it into a shared value.
    detachText();
    label.setText (getProperty (IDs::text).toString(), juce::dontSendNotification);

    applyJustification();
    label.setFont (fontOfItemSize (*this));
    label.setEditable (readBoolean (getProperty (IDs::editable)), false, false);

    if (const auto parameterId = getProperty (IDs::parameter).toString(); parameterId.isNotEmpty())
        if (auto* parameter = getGuiState().findParameter (parameterId))
            tieToParameter (*parameter);

    bindText();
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

void LabelItem::detachText()
{
    // Unbinding keeps the shared value as it is, and the label the text it showed.
    if (boundPath.isNotEmpty())
    {
        label.getTextValue().referTo (juce::Value (juce::var (label.getText())));
        boundPath.clear();
    }
}

void LabelItem::bindText()
{
    const auto path = getProperty (IDs::value).toString();

    if (path.isEmpty())
        return;

    // The shared value is the text, and the label shows what the user or the program put
    // there; "text" only starts a value that nobody has set yet.
    auto shared = getGuiState().valueForPropertyPath (path);

    if (const auto text = getProperty (IDs::text).toString(); shared.getValue().isVoid() && text.isNotEmpty())
        shared = text;

    // The label takes the shared text before it refers to it, so the binding itself is no
    // change of its text: a change would run onTextChange, which for a label tied to a
    // parameter sends the shared text to the parameter.
    label.setText (shared.toString(), juce::dontSendNotification);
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
