/*
 * Wraps one stock JUCE widget picked by the node's type, or a plain component for any other type,
 * and configures it from the node's properties. The constructor makes the widget, installs the
 * per-type table that maps style colour names to the widget's colour ids, and shows the widget.
 * applyProperties then dispatches on the widget's runtime type to slider, label, button or combo
 * box setup. Slider values bind to GUI state through a property path, and slider and button
 * callbacks are looked up among the state's named trigger actions.
 */
#include "layout/engine/GenericItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/ResourceProvider.h"
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    // The progress bar keeps a reference to the progress value passed in, so that value must
    // outlive the bar. In the constructor it is a member of the item.
    std::unique_ptr<juce::Component> makeWidget (const juce::Identifier& type, double& progress)
    {
        if (type == IDs::slider)        return std::make_unique<juce::Slider>();
        if (type == IDs::label)         return std::make_unique<juce::Label>();
        if (type == IDs::textButton)    return std::make_unique<juce::TextButton>();
        if (type == IDs::toggleButton)  return std::make_unique<juce::ToggleButton>();
        if (type == IDs::imageButton)   return std::make_unique<juce::ImageButton>();
        if (type == IDs::comboBox)      return std::make_unique<juce::ComboBox>();
        if (type == IDs::listBox)       return std::make_unique<juce::ListBox>();
        if (type == IDs::progressBar)   return std::make_unique<juce::ProgressBar> (progress);

        return std::make_unique<juce::Component>();
    }

    // Made once: the style names are interned when the tables are, not for every item.
    const std::vector<ColourNameEntry>& coloursFor (const juce::Identifier& type)
    {
        static const std::vector<ColourNameEntry> slider { { "slider-background", juce::Slider::backgroundColourId },
                                                           { "slider-thumb",      juce::Slider::thumbColourId },
                                                           { "slider-track",      juce::Slider::trackColourId },
                                                           { "slider-text",       juce::Slider::textBoxTextColourId } };
        static const std::vector<ColourNameEntry> label { { "label-background", juce::Label::backgroundColourId },
                                                          { "label-outline",    juce::Label::outlineColourId },
                                                          { "label-text",       juce::Label::textColourId } };
        static const std::vector<ColourNameEntry> textButton { { "button-color",    juce::TextButton::buttonColourId },
                                                               { "button-on-color", juce::TextButton::buttonOnColourId },
                                                               { "button-off-text", juce::TextButton::textColourOffId },
                                                               { "button-on-text",  juce::TextButton::textColourOnId } };
        static const std::vector<ColourNameEntry> imageButton { { "text-color", juce::TextButton::buttonColourId } };
        static const std::vector<ColourNameEntry> toggleButton { { "toggle-text", juce::ToggleButton::textColourId },
                                                                 { "toggle-tick", juce::ToggleButton::tickColourId } };
        // Types with no table (combo box, list box, progress bar and any other) get this empty
        // list, so no style colour reaches them.
        static const std::vector<ColourNameEntry> none;

        if (type == IDs::slider)        return slider;
        if (type == IDs::label)         return label;
        if (type == IDs::textButton)    return textButton;
        if (type == IDs::imageButton)   return imageButton;
        if (type == IDs::toggleButton)  return toggleButton;

        return none;
    }
}

//==============================================================================
GenericItem::GenericItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      widget (makeWidget (node.getType(), progress))
{
    // The translation is keyed by the same node type that chose the widget, and is set before the
    // widget is shown.
    setColourTranslation (coloursFor (node.getType()));
    addAndMakeVisible (*widget);
}

GenericItem::~GenericItem() = default;

std::unique_ptr<GuiItem> GenericItem::create (GuiBuilder& builder, const juce::ValueTree& node)
{
    return std::make_unique<GenericItem> (builder, node);
}

juce::Component* GenericItem::innerComponent()
{
    return widget.get();
}

void GenericItem::applyProperties()
{
    // All three button kinds (text, toggle and image) share the Button branch. List boxes,
    // progress bars and plain components get no properties here.
    if (auto* slider = dynamic_cast<juce::Slider*> (widget.get()))
        applySliderProperties (*slider);
    else if (auto* label = dynamic_cast<juce::Label*> (widget.get()))
        applyLabelProperties (*label);
    else if (auto* button = dynamic_cast<juce::Button*> (widget.get()))
        applyButtonProperties (*button);
    else if (auto* combo = dynamic_cast<juce::ComboBox*> (widget.get()))
        combo->setText (getProperty (IDs::text).toString(), juce::dontSendNotification);
}

void GenericItem::applySliderProperties (juce::Slider& slider)
{
    const auto type = getProperty (IDs::sliderType).toString();

    // Indexed by the type name's position in Values::sliderTypes. The test below skips position 0,
    // so the first name and an unknown name (-1) both leave the style as it is; a name at position
    // 3 gives Rotary.
    static constexpr juce::Slider::SliderStyle styles[] = { juce::Slider::LinearHorizontal, juce::Slider::LinearHorizontal,
                                                            juce::Slider::LinearVertical, juce::Slider::Rotary,
                                                            juce::Slider::RotaryHorizontalVerticalDrag,
                                                            juce::Slider::IncDecButtons };

    if (const auto index = Values::sliderTypes.indexOf (type); index > 0)
        slider.setSliderStyle (styles[index]);

    static constexpr juce::Slider::TextEntryBoxPosition positions[] = { juce::Slider::NoTextBox, juce::Slider::TextBoxAbove,
                                                                        juce::Slider::TextBoxBelow, juce::Slider::TextBoxLeft,
                                                                        juce::Slider::TextBoxRight };
    const auto boxIndex = Values::sliderTextBoxes.indexOf (getProperty (IDs::sliderTextbox).toString());
    // An unknown or missing text-box name falls back to below, and a name at position 0 gives no
    // text box. The text box stays editable and keeps its current size.
    const auto position = boxIndex >= 0 ? positions[boxIndex] : juce::Slider::TextBoxBelow;
    slider.setTextBoxStyle (position, false, slider.getTextBoxWidth(), slider.getTextBoxHeight());

    const auto minimum  = readNumber (getProperty (IDs::minValue));
    const auto maximum  = readNumber (getProperty (IDs::maxValue));
    const auto interval = readNumber (getProperty (IDs::interval));

    // The range changes only when the minimum is below the maximum, so 0 and 0, or 10 and 5, leave
    // the slider's range untouched.
    if (minimum < maximum)
        slider.setRange (minimum, maximum, interval);

    // The value path is read from the node itself, not through getProperty. A non-empty path makes
    // the slider share the state's value, so moving the slider writes to that value.
    if (const auto path = configNode.getProperty (IDs::value).toString(); path.isNotEmpty())
        slider.getValueObject().referTo (getGuiState().valueForPropertyPath (path));

    copyTrigger (IDs::onValueChange, slider.onValueChange);
}

void GenericItem::applyLabelProperties (juce::Label& label)
{
    label.setText (getProperty (IDs::text).toString(), juce::dontSendNotification);
    label.setFont (juce::Font ((float) readNumber (getProperty (IDs::fontSize))));

    // Built once on first use and shared by every label.
    static const juce::NamedValueSet table = makeJustificationTable();

    // An empty name, or one not in the table, leaves the justification as it is.
    if (const auto name = getProperty (IDs::justification).toString(); name.isNotEmpty())
        if (const auto* flags = findJustification (table, name))
            label.setJustificationType (juce::Justification ((int) *flags));
}

void GenericItem::applyButtonProperties (juce::Button& button)
{
    // Only a missing property leaves the text alone; an empty string that is present still blanks
    // it.
    if (const auto text = getProperty (IDs::text); ! text.isVoid())
        button.setButtonText (text.toString());

    copyTrigger (IDs::onClick, button.onClick);

    // The images do not resize the button. They rescale with it, are stretched rather than kept in
    // proportion, and draw at full opacity with no overlay colour.
    if (auto* imageButton = dynamic_cast<juce::ImageButton*> (&button))
        imageButton->setImages (false, true, false,
                                loadImage (IDs::normalImage), 1.0f, {},
                                loadImage (IDs::overImage), 1.0f, {},
                                loadImage (IDs::downImage), 1.0f, {});
}

juce::Image GenericItem::loadImage (const juce::Identifier& property) const
{
    return loadEmbeddedImage (getProperty (property).toString());
}

void GenericItem::copyTrigger (const juce::Identifier& property, std::function<void()>& callback) const
{
    const auto name = getProperty (property).toString();

    // No name leaves the callback alone; a name nobody registered empties it.
    if (name.isNotEmpty())
        callback = getGuiState().findTriggerAction (juce::Identifier (name));
}

} // namespace tavrin
