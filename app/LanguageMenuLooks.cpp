#include "app/LanguageMenuLooks.h"

#include "app/MainWindowFonts.h"
#include "resources/ResourceStore.h"

//==============================================================================
NoiseControlApplication::TransparentButtonLookAndFeel::TransparentButtonLookAndFeel()
    : comboBoxPicture (juce::ImageCache::getFromMemory (ResourceStore::combobox_png, ResourceStore::combobox_pngSize))
{
    // The button's own text is empty; everything it shows is drawn below.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF808080));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF808080));
}

juce::String NoiseControlApplication::TransparentButtonLookAndFeel::captionFor (bool isEnglish)
{
    return isEnglish ? juce::String ("English") : juce::String::fromUTF8 ("简体中文");
}

void NoiseControlApplication::TransparentButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                                  const juce::Colour&, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    if (! menuOpen)
        g.drawImage (comboBoxPicture, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
                     juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (0xFF808080));
    g.setFont (MainWindowFonts::forLanguage (english, 16.0f));
    g.drawFittedText (captionFor (english), juce::Rectangle<int> (4, 0, juce::jmax (0, width - 4), height),
                      juce::Justification::centred, 1);
}

//==============================================================================
NoiseControlApplication::CustomPopupbox::CustomPopupbox()
    : picture (juce::ImageCache::getFromMemory (ResourceStore::popupmenu_png, ResourceStore::popupmenu_pngSize))
{
}

void NoiseControlApplication::CustomPopupbox::paint (juce::Graphics& g)
{
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
