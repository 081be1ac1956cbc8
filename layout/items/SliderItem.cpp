/*
 * Turns a "Slider" layout element into a configured AutoOrientationSlider. The constructor pairs
 * the element's colour names with slider colour ids and adds the slider. applyProperties then
 * drops any parameter attachment, applies style, text box, range and value binding in that order,
 * and makes a new attachment for the named parameter. Last it hands the film strip, trigger,
 * images and font to the slider and to the look it uses.
 */
#include "layout/items/SliderItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/ResourceProvider.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/ItemProperties.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tavrin
{

namespace
{
    /** The fixed style a "slider-type" names, compared exactly; nothing for "auto", the
        empty text and unknown names, which leave the style as it is. */
    std::optional<juce::Slider::SliderStyle> fixedStyleNamed (const juce::String& name)
    {
        if (name == "linear-horizontal")            return juce::Slider::LinearHorizontal;
        if (name == "linear-vertical")              return juce::Slider::LinearVertical;
        if (name == "rotary")                       return juce::Slider::Rotary;
        if (name == "rotary-horizontal-vertical")   return juce::Slider::RotaryHorizontalVerticalDrag;
        if (name == "inc-dec-buttons")              return juce::Slider::IncDecButtons;

        // The comparison is exact, so "Rotary" with a capital letter gives no style, just as
        // "auto", the empty text and unknown names do.
        return std::nullopt;
    }

    // Unlike the style, the text box always gets a position: every other name, the empty text
    // included, gives TextBoxBelow.
    juce::Slider::TextEntryBoxPosition textBoxNamed (const juce::String& name)
    {
        if (name == "no-textbox")       return juce::Slider::NoTextBox;
        if (name == "textbox-above")    return juce::Slider::TextBoxAbove;
        if (name == "textbox-left")     return juce::Slider::TextBoxLeft;
        if (name == "textbox-right")    return juce::Slider::TextBoxRight;

        return juce::Slider::TextBoxBelow;
    }
}

//==============================================================================
SliderItem::SliderItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    // Auto orientation stays on until the first configuration reads "slider-type".
    slider.setAutoOrientation (true);

    // Pairs each colour property name with a juce::Slider colour id, e.g. "rotary-fill" with
    // rotarySliderFillColourId.
    setColourTranslation ({
        { IDs::sliderBackground.toString(),     juce::Slider::backgroundColourId },
        { IDs::sliderThumb.toString(),          juce::Slider::thumbColourId },
        { IDs::sliderTrack.toString(),          juce::Slider::trackColourId },
        { IDs::rotaryFill.toString(),           juce::Slider::rotarySliderFillColourId },
        { IDs::rotaryOutline.toString(),        juce::Slider::rotarySliderOutlineColourId },
        { IDs::sliderText.toString(),           juce::Slider::textBoxTextColourId },
        { IDs::sliderTextBackground.toString(), juce::Slider::textBoxBackgroundColourId },
        { IDs::sliderTextHighlight.toString(),  juce::Slider::textBoxHighlightColourId },
        { IDs::sliderTextOutline.toString(),    juce::Slider::textBoxOutlineColourId },
    });

    addAndMakeVisible (slider);
}

SliderItem::~SliderItem() = default;

juce::Component* SliderItem::innerComponent()
{
    // The slider is a member, so this pointer is never null and stays valid for the item's whole
    // life.
    return &slider;
}

juce::String SliderItem::boundParameterId()
{
    return configNode.getProperty (IDs::parameter).toString();
}

//==============================================================================
void SliderItem::applyProperties()
{
    // The old attachment goes first, so while range and value are set anew the slider is no longer
    // tied to a parameter the element may have dropped.
    parameterAttachment.reset();

    // Style, text box and range come before the attachment, so whatever the attachment sets on the
    // slider comes after the element's own range.
    applyStyle();
    applyTextBox();
    applyRangeAndValue();

    // A plain GUI state has no parameters and answers with none.
    if (const auto parameterId = boundParameterId(); parameterId.isNotEmpty())
        parameterAttachment = getGuiState().createSliderAttachment (parameterId, slider);

    // An empty name keeps the strip; a name that is not stored clears it.
    if (const auto name = getProperty (IDs::filmstrip).toString(); name.isNotEmpty())
        slider.setFilmStrip (loadEmbeddedImage (name));

    // Only a trigger that is found replaces onValueChange; without one the slider keeps the
    // callback it had.
    if (auto action = findTriggerProperty (*this, IDs::onValueChange))
        slider.onValueChange = std::move (*action);

    // The frame count is set on every configuration, even when no film strip name is given.
    slider.setFilmStripFrames (readInteger (getProperty (IDs::numFilmstripImages)), false);

    applyImagesToLook();

    // The font follows the item's size and is applied only while a text box exists; with
    // "no-textbox" this step is skipped.
    if (slider.getTextBox() != nullptr)
        slider.setTextBoxFont (fontOfItemSize (*this));
}

void SliderItem::applyStyle()
{
    // Read through the stylesheet, so a style can set the type.
    const auto type = getProperty (IDs::sliderType).toString();

    // Auto orientation is on only for an empty type or the first entry of Values::sliderTypes. An
    // unknown name turns it off yet sets no fixed style, so the current style stays and no longer
    // follows the shape.
    slider.setAutoOrientation (type.isEmpty() || type == Values::sliderTypes[0]);
    // The slider is laid out again at once, so the changed orientation setting applies before any
    // fixed style below replaces it.
    slider.resized();

    if (const auto style = fixedStyleNamed (type))
        slider.setSliderStyle (*style);
}

void SliderItem::applyTextBox()
{
    // The text box is always editable; its size stays what the slider has.
    slider.setTextBoxStyle (textBoxNamed (getProperty (IDs::sliderTextbox).toString()), false,
                            slider.getTextBoxWidth(), slider.getTextBoxHeight());
}

void SliderItem::applyRangeAndValue()
{
    const auto minimum  = readNumber (getProperty (IDs::minValue));
    const auto maximum  = readNumber (getProperty (IDs::maxValue));
    const auto interval = readNumber (getProperty (IDs::interval));

    // An empty or inverted range is ignored and the previous one stays: min 2 with max 2 changes
    // nothing. The interval is only applied together with a valid range.
    if (minimum < maximum)
        slider.setRange (minimum, maximum, interval);

    // The suffix is set only when it differs, so an unchanged suffix does not make the slider
    // update its text.
    if (const auto suffix = getProperty (IDs::suffix).toString(); suffix != slider.getTextValueSuffix())
        slider.setTextValueSuffix (suffix);

    // Read from the element only: a "value" in a style binds nothing.
    if (const auto path = configNode.getProperty (IDs::value).toString(); path.isNotEmpty())
        slider.getValueObject().referTo (getGuiState().valueForPropertyPath (path));
}

void SliderItem::applyImagesToLook()
{
    const auto fore          = loadImageProperty (*this, IDs::foreNormalImage);
    const auto thumb         = loadImageProperty (*this, IDs::thumbNormalImage);
    const auto thumbDisabled = loadImageProperty (*this, IDs::thumbDisableImage);

    // A look named in a layout is shared by every item naming it, so the images set here reach all
    // those items and the last one configured wins.
    auto& look = getLookAndFeel();

    // Only the first matching cast takes images.
    if (auto* sliderLook = dynamic_cast<CustomSliderLookAndFeel*> (&look))
    {
        sliderLook->setForeImage (fore);
        // The normal thumb fills three slots and the disabled thumb the fourth.
        sliderLook->setImages (thumb, thumb, thumb, thumbDisabled);
    }
    else if (auto* plainLook = dynamic_cast<CustomSliderLookAndFeel_NoForeImage*> (&look))
    {
        // This look gets the normal thumb in all four slots, the disabled slot included.
        plainLook->setImages (thumb, thumb, thumb, thumb);
    }
    else if (auto* progressLook = dynamic_cast<CustomProgressLookAndFeel*> (&look))
    {
        progressLook->setProgressImage (fore);
    }

    // The thumb radius may have changed with the thumb: lay the value range out again.
    slider.resized();
    slider.repaint();
}

//==============================================================================
std::vector<EditableProperty> SliderItem::editableProperties()
{
    // Each row gives the property, its editor kind, the default shown and, for choices, the filler
    // of its list; "max-value" defaults to 2 and "slider-textbox" to "textbox-below".
    return {
        editableRow (*this, IDs::parameter,          EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::sliderType,         EditableProperty::choice, Values::sliderTypes[0], makeChoicesFiller (Values::sliderTypes)),
        editableRow (*this, IDs::sliderTextbox,      EditableProperty::choice, "textbox-below", makeChoicesFiller (Values::sliderTextBoxes)),
        editableRow (*this, IDs::value,              EditableProperty::choice, 1.0, builder.makePropertyChoicesFiller()),
        editableRow (*this, IDs::minValue,           EditableProperty::number, 0.0),
        editableRow (*this, IDs::maxValue,           EditableProperty::number, 2.0),
        editableRow (*this, IDs::interval,           EditableProperty::number, 0.0),
        editableRow (*this, IDs::suffix,             EditableProperty::text),
        editableRow (*this, IDs::filmstrip,          EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::numFilmstripImages, EditableProperty::number, 0),
        editableRow (*this, IDs::foreNormalImage,    EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::thumbNormalImage,   EditableProperty::choice, {}, makeResourceChoicesFiller()),
        editableRow (*this, IDs::onValueChange,      EditableProperty::choice, {}, builder.makeTriggerChoicesFiller()),
    };
}

} // namespace tavrin
