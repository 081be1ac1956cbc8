/*
 * Draws and configures the "ToggleButton" element: customToggleButton paints stretched background
 * and foreground pictures and a caption chosen by its state, and ToggleButtonItem fills it from
 * the layout properties. Both picture arrays use slot 0 for normal, 1 for over, 2 for down and 3
 * for disabled, and paintButton reads them by the same index. applyProperties sets the attachment,
 * caption, value binding, radio group, radio handler, pictures and finally the click action, each
 * from the current configuration.
 */
#include "layout/items/ToggleButtonItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

namespace
{
    void keepOrReplace (juce::Image& stored, const juce::Image& image)
    {
        // Images compare equal when they share pixel data, so the stored handle changes only for a
        // different picture.
        if (stored != image)
            stored = image;
    }

    void drawScaled (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        // The whole picture is stretched into the area; an invalid picture or an empty area, such
        // as one parsed from an unset position, draws nothing.
        if (image.isValid() && ! area.isEmpty())
            g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                         0, 0, image.getWidth(), image.getHeight());
    }
}

//==============================================================================
customToggleButton::customToggleButton() = default;
customToggleButton::~customToggleButton() = default;

void customToggleButton::setButtonImages (const juce::Image& normal, const juce::Image& over,
                                          const juce::Image& down, const juce::Image& disabled)
{
    keepOrReplace (backgroundImages[0], normal);
    keepOrReplace (backgroundImages[1], over);
    keepOrReplace (backgroundImages[2], down);
    keepOrReplace (backgroundImages[3], disabled);
    repaint();
}

void customToggleButton::setButtonForeImages (const juce::Image& normal, const juce::Image& over,
                                              const juce::Image& down, const juce::Image& disabled,
                                              const juce::String& position)
{
    keepOrReplace (foreImages[0], normal);
    keepOrReplace (foreImages[1], over);
    keepOrReplace (foreImages[2], down);
    keepOrReplace (foreImages[3], disabled);
    // The position is kept as text and parsed again on every paint.
    foreImagePosition = position;
    repaint();
}

void customToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The over pictures are never drawn: hovering leaves the button as it is.
    int index = 0;
    // Disabled wins over toggled: a disabled button that is on still shows slot 3 and the
    // tick-disabled colour, while an enabled button that is off uses slot 0 and the text colour.
    int colourId = juce::ToggleButton::textColourId;

    if (! isEnabled())
    {
        index = 3;
        colourId = juce::ToggleButton::tickDisabledColourId;
    }
    else if (getToggleState())
    {
        index = 2;
        colourId = juce::ToggleButton::tickColourId;
    }

    drawScaled (g, backgroundImages[index], getLocalBounds());
    drawScaled (g, foreImages[index], juce::Rectangle<int>::fromString (foreImagePosition));

    // textPosition is parsed as "x y w h", e.g. "10 5 80 20" gives an 80 by 20 box at 10,5; an
    // empty or zero-sized box means no caption is drawn at all.
    const auto textArea = juce::Rectangle<int>::fromString (textPosition);

    if (textArea.isEmpty())
        return;

    g.setColour (findColour (colourId));
    g.setFont (juce::Font ((float) readNumber (fontSize)));
    // The caption is centred in its box and cut with an ellipsis when it does not fit.
    g.drawText (getButtonText(), textArea, juce::Justification::centred, true);
}

// Only buttons whose clicks toggle take the flip below, so the selected button of a radio group
// can end up with none selected; other buttons go through the framework's handling.
void customToggleButton::internalClickCallback (const juce::ModifierKeys& modifiers)
{
    // Unlike the framework's radio buttons, a click on the selected one switches it off.
    if (getClickingTogglesState())
        setToggleState (! getToggleState(), juce::sendNotification);
    else
        juce::ToggleButton::internalClickCallback (modifiers);
}

//==============================================================================
ToggleButtonItem::ToggleButtonItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      radioHandler (button, builderToUse.getRadioButtons())
{
    // Keys are the layout's colour property names, each mapped to the toggle colour id it sets.
    setColourTranslation ({
        { IDs::toggleText.toString(),         juce::ToggleButton::textColourId },
        { IDs::toggleTick.toString(),         juce::ToggleButton::tickColourId },
        { IDs::toggleTickDisabled.toString(), juce::ToggleButton::tickDisabledColourId },
    });

    addAndMakeVisible (button);
}

ToggleButtonItem::~ToggleButtonItem()
{
    parameterAttachment.reset();
}

juce::Component* ToggleButtonItem::innerComponent()
{
    return &button;
}

void ToggleButtonItem::applyProperties()
{
    // Resetting first means a new configuration never keeps an attachment to the previous
    // parameter next to the new one.
    parameterAttachment.reset();

    const auto parameterId = configNode.getProperty (IDs::parameter).toString();
    const auto radioValue = getProperty (IDs::buttonRadioValue);

    // A radio value that is present, even 0, keeps the parameter off the attachment and hands it
    // to the radio handler below.
    if (parameterId.isNotEmpty() && radioValue.isVoid())
        parameterAttachment = getGuiState().createButtonAttachment (parameterId, button);

    button.setButtonText (getProperty (IDs::text).toString());
    // The raw property value is stored and turned into a number only when painting.
    button.setFontSize (getProperty (IDs::fontSize));
    button.setTextPosition (configNode.getProperty (IDs::textPosition).toString());

    // Without a "value" no binding of the toggle state is made here.
    if (getProperty (IDs::value).toString().isNotEmpty())
        bindToPropertyPath (button.getToggleStateValue(), IDs::value);

    // Only a group above 0 sets the group and makes clicks toggle; a group of 0 or less leaves the
    // button's earlier group and toggling setting as they were.
    if (const auto group = readInteger (getProperty (IDs::buttonRadioGroup)); group > 0)
    {
        button.setRadioGroupId (group);
        button.setClickingTogglesState (true);
    }

    // Without a radio value the attachment above carries the parameter; a handler bound
    // as well would write its empty value on every click and fight it without end.
    radioHandler.bindToParameter (radioValue.isVoid() ? nullptr : getGuiState().findParameter (parameterId), radioValue);

    // Over pictures are loaded and stored, but paintButton never draws them.
    button.setButtonImages (loadImageProperty (*this, IDs::normalImage),
                            loadImageProperty (*this, IDs::overImage),
                            loadImageProperty (*this, IDs::downImage),
                            loadImageProperty (*this, IDs::disableImage));

    button.setButtonForeImages (loadImageProperty (*this, IDs::foreNormalImage),
                                loadImageProperty (*this, IDs::foreOverImage),
                                loadImageProperty (*this, IDs::foreDownImage),
                                loadImageProperty (*this, IDs::foreDisableImage),
                                configNode.getProperty (IDs::foreImagePosition).toString());

    // The click action is replaced only when the trigger is found; otherwise the previous onClick
    // stays.
    if (auto action = findTriggerProperty (*this, IDs::onClick))
        button.onClick = std::move (*action);
}

std::vector<EditableProperty> ToggleButtonItem::editableProperties()
{
    // Rows appear in the editor in this order; every picture row offers the stored resources as
    // its choices.
    return {
        editableRow (*this, IDs::text,              EditableProperty::text),
        editableRow (*this, IDs::fontSize,          EditableProperty::number),
        editableRow (*this, IDs::textPosition,      EditableProperty::text),
        editableRow (*this, IDs::parameter,         EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::value,             EditableProperty::choice, {}, builder.makePropertyChoicesFiller()),
        editableRow (*this, IDs::buttonRadioGroup,  EditableProperty::number),
        editableRow (*this, IDs::buttonRadioValue,  EditableProperty::number),
        editableRow (*this, IDs::onClick,           EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
        editableRow (*this, IDs::normalImage,       EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::overImage,         EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::downImage,         EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::disableImage,      EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::foreNormalImage,   EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::foreOverImage,     EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::foreDownImage,     EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::foreDisableImage,  EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::foreImagePosition, EditableProperty::text),
    };
}

} // namespace tavrin
