#pragma once

#include "layout/engine/GuiItem.h"

namespace tavrin
{

//==============================================================================
/**
    Stands in for the item types of the factory table until each has its own class.

    It wraps the framework widget that matches its element ("Slider" a juce::Slider,
    "Label" a juce::Label, "ImageButton" a juce::ImageButton, "TextButton",
    "ToggleButton", "ComboBox", "ListBox" and "ProgressBar" their framework widgets; the
    other elements a plain component) and reads the few properties that the stored layouts
    set: texts, slider range and style, justification, font size, images, the value path
    and the triggers. It proves the builder, not the items: the item classes replace it
    name by name.

    @see GuiBuilder::registerStandardFactories
*/
class GenericItem  : public GuiItem
{
public:
    GenericItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~GenericItem() override;

    /** The factory of the sixteen standard element names while no item class serves them. */
    static std::unique_ptr<GuiItem> create (GuiBuilder& builder, const juce::ValueTree& node);

    juce::Component* innerComponent() override;
    void applyProperties() override;

private:
    void applySliderProperties (juce::Slider&);
    void applyLabelProperties (juce::Label&);
    void applyButtonProperties (juce::Button&);
    juce::Image loadImage (const juce::Identifier& property) const;
    void copyTrigger (const juce::Identifier& property, std::function<void()>& callback) const;

    double progress = 0.0;
    std::unique_ptr<juce::Component> widget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericItem)
};

} // namespace tavrin
