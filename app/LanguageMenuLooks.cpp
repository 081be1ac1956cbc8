/*
 * Paints the language button and the language drop-down's background from stored pictures. The
 * button's look draws the chosen language's caption in grey, shrinking the font when the caption
 * would overlap the globe or the arrow. It leaves out the combo-box picture while its menuOpen
 * flag is set.
 */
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

    // The caption sits between the globe (up to x 23 of the button) and the arrow (from
    // x 75): a caption wider than that gap is drawn smaller rather than over them.
    const auto caption = captionFor (english);
    // The gap runs from x 24 to the smaller of the width and 74: a 92-wide button gives a 50-pixel
    // gap, and a button narrower than 24 gives none.
    const juce::Rectangle<int> gap (24, 0, juce::jmax (0, juce::jmin (width, 74) - 24), height);

    auto font = MainWindowFonts::forLanguage (english, 16.0f);
    const auto textWidth = font.getStringWidthFloat (caption);

    // For example, a caption 60 pixels wide at height 16 in a 50-pixel gap is drawn at height 16 ×
    // 50 / 60, about 13.3.
    if (textWidth > (float) gap.getWidth() && textWidth > 0.0f)
        font = font.withHeight (16.0f * (float) gap.getWidth() / textWidth);

    g.setColour (juce::Colour (0xFF808080));
    g.setFont (font);
    // One line and a minimum horizontal scale of 1 keep drawFittedText from squeezing the caption;
    // the shrinking above does that instead.
    g.drawFittedText (caption, gap, juce::Justification::centred, 1, 1.0f);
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
