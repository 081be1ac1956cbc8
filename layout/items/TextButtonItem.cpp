/*
 * Builds the "TextButton" and "ComboBox" layout elements on top of GuiItem. Each constructor maps
 * the layout's colour names to the widget's colour ids and shows the widget. applyProperties,
 * which can run again for each new configuration, drops the old parameter attachment first and
 * then rebuilds the binding, text, entries and click action from the current properties.
 * editableProperties lists the rows the editor offers, in the order shown.
 */
#include "layout/items/TextButtonItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

//==============================================================================
TextButtonItem::TextButtonItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      radioHandler (button, builderToUse.getRadioButtons())
{
    // Keys are the layout's colour property names, each mapped to the button colour id it sets.
    setColourTranslation ({
        { IDs::buttonColor.toString(),   juce::TextButton::buttonColourId },
        { IDs::buttonOnColor.toString(), juce::TextButton::buttonOnColourId },
        { IDs::buttonOffText.toString(), juce::TextButton::textColourOffId },
        { IDs::buttonOnText.toString(),  juce::TextButton::textColourOnId },
    });

    addAndMakeVisible (button);
}

TextButtonItem::~TextButtonItem()
{
    // The attachment goes before the button it listens to is destroyed.
    parameterAttachment.reset();
}

juce::Component* TextButtonItem::innerComponent()
{
    return &button;
}

void TextButtonItem::applyProperties()
{
    // Resetting first means a new configuration never keeps an attachment to the previous
    // parameter next to the new one.
    parameterAttachment.reset();

    const auto parameterId = configNode.getProperty (IDs::parameter).toString();
    // A radio value that is present, even 0, keeps the parameter off the attachment and hands it
    // to the radio handler below.
    const auto radioValue = getProperty (IDs::buttonRadioValue);

    if (parameterId.isNotEmpty() && radioValue.isVoid())
        parameterAttachment = getGuiState().createButtonAttachment (parameterId, button);

    // A group of 0 or less leaves any radio group id set earlier in place.
    const auto group = readInteger (getProperty (IDs::buttonRadioGroup));

    if (group > 0)
        button.setRadioGroupId (group);

    button.setClickingTogglesState (parameterId.isNotEmpty() || group > 0);
    button.setButtonText (getProperty (IDs::text).toString());

    // The click action is replaced only when the trigger is found; otherwise the previous onClick
    // stays.
    if (auto action = findTriggerProperty (*this, IDs::onClick))
        button.onClick = std::move (*action);

    // Without a radio value the attachment above carries the parameter; a handler bound
    // as well would write its empty value on every click and fight it without end.
    radioHandler.bindToParameter (radioValue.isVoid() ? nullptr : getGuiState().findParameter (parameterId), radioValue);
}

std::vector<EditableProperty> TextButtonItem::editableProperties()
{
    return {
        editableRow (*this, IDs::parameter,        EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::text,             EditableProperty::text),
        editableRow (*this, IDs::onClick,          EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
        editableRow (*this, IDs::buttonRadioGroup, EditableProperty::number),
        editableRow (*this, IDs::buttonRadioValue, EditableProperty::number),
    };
}

//==============================================================================
namespace
{
    // The first entry whose text matches exactly gives its id; 0 means none, which cannot clash
    // with an entry because combo box ids are never 0.
    int idOfEntryIn (juce::ComboBox& comboBox, const juce::String& text)
    {
        for (int i = 0; i < comboBox.getNumItems(); ++i)
            if (comboBox.getItemText (i) == text)
                return comboBox.getItemId (i);

        return 0;
    }
}

ComboBoxItem::ComboBoxItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    setColourTranslation ({
        { IDs::comboBackground.toString(),              juce::ComboBox::backgroundColourId },
        { IDs::comboText.toString(),                    juce::ComboBox::textColourId },
        { IDs::comboOutline.toString(),                 juce::ComboBox::outlineColourId },
        { IDs::comboButton.toString(),                  juce::ComboBox::buttonColourId },
        { IDs::comboArrow.toString(),                   juce::ComboBox::arrowColourId },
        { IDs::comboFocusedOutline.toString(),          juce::ComboBox::focusedOutlineColourId },
        { IDs::comboMenuBackground.toString(),          juce::PopupMenu::backgroundColourId },
        { IDs::comboMenuBackgroundHighlight.toString(), juce::PopupMenu::highlightedBackgroundColourId },
        { IDs::comboMenuText.toString(),                juce::PopupMenu::textColourId },
        { IDs::comboMenuTextHighlight.toString(),       juce::PopupMenu::highlightedTextColourId },
    });

    addAndMakeVisible (comboBox);
}

ComboBoxItem::~ComboBoxItem()
{
    parameterAttachment.reset();
}

juce::Component* ComboBoxItem::innerComponent()
{
    return &comboBox;
}

void ComboBoxItem::applyProperties()
{
    parameterAttachment.reset();

    const auto parameterId = configNode.getProperty (IDs::parameter).toString();

    if (parameterId.isNotEmpty())
    {
        if (auto* parameter = getGuiState().findParameter (parameterId))
        {
            // The parameter's value names replace whatever the box held, with ids from 1 in their
            // order. A name that finds no parameter leaves the box, its entries and its lack of
            // attachment unchanged.
            comboBox.clear (juce::sendNotificationAsync);
            comboBox.addItemList (parameter->getAllValueStrings(), 1);
            parameterAttachment = getGuiState().createComboBoxAttachment (parameterId, comboBox);
        }
    }

    const auto text = getProperty (IDs::text).toString();

    // A combo box tied to a parameter shows the parameter's choice. Showing a text that no
    // entry has would deselect it, and the attachment would hear that as the first choice
    // being picked: building the layout would move the parameter.
    if (parameterAttachment == nullptr || (text.isNotEmpty() && idOfEntryIn (comboBox, text) != 0))
        comboBox.setText (text, juce::sendNotificationAsync);

    if (const auto itemText = getProperty (IDs::itemText).toString(); itemText.isNotEmpty())
    {
        juce::StringArray parts;
        // Splitting on "|" keeps empty parts, so they can still use up an id below.
        parts.addTokens (itemText, "|", "");

        for (const auto& part : parts)
        {
            if (part.isNotEmpty())
                comboBox.addItem (part, nextItemId);

            // nextItemId is a member, so ids keep counting across calls to applyProperties.
            ++nextItemId;
        }
    }
}

std::vector<EditableProperty> ComboBoxItem::editableProperties()
{
    return {
        editableRow (*this, IDs::parameter, EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::text,      EditableProperty::text),
        editableRow (*this, IDs::itemText,  EditableProperty::text),
    };
}

} // namespace tavrin
