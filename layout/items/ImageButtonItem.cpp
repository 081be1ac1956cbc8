/*
 * Paints an image button with text over it and binds it to a layout element. ImageTextButton draws
 * the state image through juce::ImageButton and then its text, using the justification name, font
 * size and boldness set on it; each setter repaints. ImageButtonItem, in applyProperties, loads
 * the three state images, the text, justification, font settings and click trigger from its
 * properties into the button. It also maps text-color onto the button's text colour and lists the
 * rows an editor can change.
 */
#include "layout/items/ImageButtonItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

//==============================================================================
ImageTextButton::ImageTextButton()
    : juce::ImageButton (juce::String())
{
}

ImageTextButton::~ImageTextButton() = default;

void ImageTextButton::setJustificationName (const juce::String& name)
{
    // Repaints only when the name actually changes.
    if (justificationName != name)
    {
        justificationName = name;
        repaint();
    }
}

void ImageTextButton::setFontSize (const juce::var& size)
{
    // Kept as the var it was given and read as a number only in getTextFont, so every call
    // repaints.
    fontSize = size;
    repaint();
}

void ImageTextButton::setFontBold (bool shouldBeBold)
{
    if (fontBold != shouldBeBold)
    {
        fontBold = shouldBeBold;
        repaint();
    }
}

juce::Font ImageTextButton::getTextFont() const
{
    juce::Font font ((float) readNumber (fontSize));

    // Adds bold to the existing style flags instead of replacing them.
    if (fontBold)
        font.setStyleFlags (font.getStyleFlags() | juce::Font::bold);

    return font;
}

juce::Justification ImageTextButton::getTextJustification() const
{
    return justificationNamed (justificationName, juce::Justification::centred);
}

void ImageTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The image comes first so the text is drawn on top of it.
    juce::ImageButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // The colour that the text-color property reaches through the colour translation set in the
    // item's constructor.
    g.setColour (findColour (juce::TextButton::buttonColourId));
    g.setFont (getTextFont());
    // The final true shortens text that does not fit the bounds with an ellipsis.
    g.drawText (getButtonText(), getLocalBounds(), getTextJustification(), true);
}

//==============================================================================
ImageButtonItem::ImageButtonItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    // The property text-color is stored as the button's buttonColourId, which paintButton reads
    // for its text.
    setColourTranslation ({ { IDs::textColor.toString(), juce::TextButton::buttonColourId } });
    addAndMakeVisible (button);
}

ImageButtonItem::~ImageButtonItem() = default;

juce::Component* ImageButtonItem::innerComponent()
{
    return &button;
}

void ImageButtonItem::applyProperties()
{
    // One overlay colour shared by all three states.
    const juce::Colour overlay (overlayColour);

    // Stretched to the button (no resize to the image, no kept proportions), clickable
    // everywhere (hit-test threshold 0).
    button.setImages (false, true, false,
                      loadImageProperty (*this, IDs::normalImage), 1.0f, overlay,
                      loadImageProperty (*this, IDs::overImage),   1.0f, overlay,
                      loadImageProperty (*this, IDs::downImage),   1.0f, overlay,
                      0.0f);

    button.setButtonText (getProperty (IDs::text).toString());
    button.setJustificationName (getProperty (IDs::justification).toString());
    button.setFontSize (getProperty (IDs::fontSize));
    button.setFontBold (readBoolean (getProperty (IDs::fontBold)));

    // Only a named trigger that is found replaces onClick; otherwise the handler set before stays.
    if (auto action = findTriggerProperty (*this, IDs::onClick))
        button.onClick = std::move (*action);
}

std::vector<EditableProperty> ImageButtonItem::editableProperties()
{
    // One row per property an editor may set; choice rows get a filler listing their options:
    // parameters, justifications, triggers or stored resources.
    return {
        editableRow (*this, IDs::parameter,        EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::text,             EditableProperty::text),
        editableRow (*this, IDs::justification,    EditableProperty::choice, {}, makeJustificationChoicesFiller()),
        editableRow (*this, IDs::fontSize,         EditableProperty::number),
        editableRow (*this, IDs::fontBold,         EditableProperty::toggle),
        editableRow (*this, IDs::onClick,          EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
        editableRow (*this, IDs::buttonRadioGroup, EditableProperty::number),
        editableRow (*this, IDs::buttonRadioValue, EditableProperty::number),
        editableRow (*this, IDs::normalImage,      EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::overImage,        EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::downImage,        EditableProperty::choice, {}, makeResourceChoicesFiller()),
    };
}

} // namespace tavrin
