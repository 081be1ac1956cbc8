#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/items/AutoOrientationSlider.h"

namespace juce { class SliderParameterAttachment; }

namespace tavrin
{

//==============================================================================
/**
    The layout element "Slider": one AutoOrientationSlider whose style, text box, range,
    suffix, film strip and trigger come from the element's properties, whose value can be
    shared through a property path, and whose images go to the image-drawn look it uses.

    Properties read through the stylesheet: "slider-type" ("auto" or empty chooses the
    style from the shape; "linear-horizontal", "linear-vertical", "rotary",
    "rotary-horizontal-vertical", "inc-dec-buttons"), "slider-textbox" ("no-textbox",
    "textbox-above", "textbox-left", "textbox-right"; anything else below), "min-value",
    "max-value" and "interval" (applied only when min is below max), "suffix",
    "filmstrip" and "num-filmstrip-images", "onvalue-change", "forenormal_image",
    "thumbnormal_image", "thumbdisable_image", "font-size" (the text box), and the
    colours "slider-background", "slider-thumb", "slider-track", "rotary-fill",
    "rotary-outline", "slider-text", "slider-text-background", "slider-text-highlight",
    "slider-text-outline". "value" (a property path) and "parameter" are read from the
    element itself only.

    Images go to the look the item uses: CustomSliderLookAndFeel gets the fore image and
    the thumb images, CustomSliderLookAndFeel_NoForeImage the thumb images,
    CustomProgressLookAndFeel the fore image as its progress image; other looks get none.
    Looks named in layouts are shared by every item naming them.

    Programs find the slider by id and use it as a juce::Slider:

    @code
    if (auto* gain = builder.findWidgetById<juce::Slider> ("slider_gain"))
        gain->setValue (40.0, juce::sendNotificationAsync);
    @endcode

    @see AutoOrientationSlider, CustomSliderLookAndFeel, CustomProgressLookAndFeel
*/
class SliderItem  : public GuiItem
{
public:
    SliderItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~SliderItem() override;

    //==============================================================================
    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    /** The element's own "parameter" attribute, empty when it has none. */
    juce::String boundParameterId() override;

    AutoOrientationSlider& getSlider() noexcept               { return slider; }

    /** The attachment to the "parameter", null when there is none. */
    juce::SliderParameterAttachment* getParameterAttachment() const noexcept   { return parameterAttachment.get(); }

private:
    void applyStyle();
    void applyTextBox();
    void applyRangeAndValue();
    void applyImagesToLook();

    AutoOrientationSlider slider;

    // Made by the GUI state for the "parameter" attribute; a plain GUI state makes none.
    std::unique_ptr<juce::SliderParameterAttachment> parameterAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderItem)
};

} // namespace tavrin
