/*
 * Supplies the picture-based looks of the main window: the title-bar look with its minimise and
 * close picture buttons at fixed spots, the restore-default button's look and the look of the
 * toast that confirms a restore. Every picture comes from the embedded resources through
 * storedPicture. Both text-button looks start from setPictureButtonColours, so all they show is
 * what their drawButtonBackground paints. Those two looks choose their picture from their
 * `english` flag on every paint, so a change of the flag shows only at the next repaint. The
 * title-bar look loads its pictures once, when it is made.
 */
#include "app/WindowLooks.h"

#include "app/ImageButtonPictures.h"
#include "app/MainWindowFonts.h"
#include "resources/ResourceStore.h"

namespace
{
    // A picture that cannot be decoded comes back as a null image, which drawImage then draws as
    // nothing; decoded pictures are kept by the framework's image cache, so repeated calls for the
    // same data need not decode again.
    juce::Image storedPicture (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

void setPictureButtonColours (juce::LookAndFeel& look)
{
    // Alpha zero, so no fill colour is visible behind the pictures.
    look.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    // The same grey for off and on, so a toggled button's text colour does not change.
    look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF808080));
    look.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF808080));
}

//==============================================================================
CustomTitleBarLookAndFeel::CustomTitleBarLookAndFeel()
    : minimiseNormal (storedPicture (ResourceStore::minNormalImage_png, ResourceStore::minNormalImage_pngSize)),
      minimiseOver   (storedPicture (ResourceStore::minOverImage_png, ResourceStore::minOverImage_pngSize)),
      minimiseDown   (storedPicture (ResourceStore::minNormalImage_png, ResourceStore::minNormalImage_pngSize)),
      closeNormal    (storedPicture (ResourceStore::closeNormalImage_png, ResourceStore::closeNormalImage_pngSize)),
      closeOver      (storedPicture (ResourceStore::closeOverImage_png, ResourceStore::closeOverImage_pngSize)),
      closeDown      (storedPicture (ResourceStore::closeNormalImage_png, ResourceStore::closeNormalImage_pngSize))
{
}

CustomTitleBarLookAndFeel::~CustomTitleBarLookAndFeel() = default;

void CustomTitleBarLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                                            const juce::Image*, bool)
{
    // The window's background picture is the title bar.
}

juce::Button* CustomTitleBarLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const auto isMinimise = buttonType == juce::DocumentWindow::minimiseButton;

    // Only minimise and close are built; nullptr for any other type leaves the window without that
    // button.
    if (! isMinimise && buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    // The window that asked for the button takes ownership of it.
    auto* button = new juce::ImageButton (juce::String());

    if (isMinimise)
        ImageButtonPictures::apply (*button, true, true, true, minimiseNormal, minimiseOver, minimiseDown);
    else
        ImageButtonPictures::apply (*button, true, true, true, closeNormal, closeOver, closeDown);

    return button;
}

void CustomTitleBarLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int, int,
                                                               juce::Button* minimiseButton, juce::Button*,
                                                               juce::Button* closeButton, bool)
{
    // Fixed spots, whatever the title bar's geometry and side: the artwork places them.
    if (closeButton != nullptr)
        closeButton->setBounds (closeButtonBounds);

    // Either pointer is null when the window did not ask for that button, hence the checks.
    if (minimiseButton != nullptr)
        minimiseButton->setBounds (minimiseButtonBounds);
}

void CustomTitleBarLookAndFeel::componentMovedOrResized (juce::Component&, bool, bool)
{
}

//==============================================================================
NoiseControlApplication::CustomtextButtonLookAndFeel::CustomtextButtonLookAndFeel()
{
    // No fill and grey text, so only the picture drawn in drawButtonBackground is seen.
    setPictureButtonColours (*this);
}

void NoiseControlApplication::CustomtextButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                                 const juce::Colour&, bool, bool)
{
    // Chosen anew on each paint, so a change of language shows at the button's next repaint; it is
    // kept so that getCurrentPicture can report it.
    currentPicture = english ? storedPicture (ResourceStore::acquiesce_en_png, ResourceStore::acquiesce_en_pngSize)
                             : storedPicture (ResourceStore::acquiesce_png, ResourceStore::acquiesce_pngSize);

    // Faded while no device is linked: the window disables the button then.
    g.setColour (juce::Colours::white.withAlpha (button.isEnabled() ? 0.8f : 0.4f));
    g.drawImage (currentPicture, button.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
NoiseControlApplication::CustomtextButtonLookAndFeel_V1::CustomtextButtonLookAndFeel_V1()
{
    setPictureButtonColours (*this);
}

juce::String NoiseControlApplication::CustomtextButtonLookAndFeel_V1::captionFor (bool isEnglish)
{
    return isEnglish ? juce::String ("Recovery was successful") : juce::String::fromUTF8 ("恢复默认成功");
}

void NoiseControlApplication::CustomtextButtonLookAndFeel_V1::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                                    const juce::Colour&, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    // The toast picture of the language, stretched over the whole button; it is kept for
    // getCurrentBackground.
    currentBackground = english ? storedPicture (ResourceStore::finisheset_en_png, ResourceStore::finisheset_en_pngSize)
                                : storedPicture (ResourceStore::finishreset_ch_png, ResourceStore::finishreset_ch_pngSize);

    // Full opacity, so both pictures are drawn opaque whatever alpha the graphics context carried
    // before.
    g.setOpacity (1.0f);
    g.drawImage (currentBackground, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
                 juce::RectanglePlacement::stretchToFit);
    // The tick is 16 x 16 at 20, 16: on the 49-pixel-high toast its centre sits at 24, about
    // mid-height.
    g.drawImage (storedPicture (ResourceStore::finish_png, ResourceStore::finish_pngSize),
                 juce::Rectangle<float> (20.0f, 16.0f, 16.0f, 16.0f), juce::RectanglePlacement::stretchToFit);

    // The font of the language at height 21, in white.
    g.setFont (MainWindowFonts::forLanguage (english, 21.0f));
    g.setColour (juce::Colour (0xFFFFFFFF));
    // The text area runs from the tick's left edge to the button's right edge: for the 232-wide
    // English toast that is 20 to 232, so the caption centres at 126. jmax keeps the width at zero
    // for a button narrower than 20; one line with a minimum scale of 1 means the caption is never
    // compressed.
    g.drawFittedText (captionFor (english), juce::Rectangle<int> (20, 0, juce::jmax (0, width - 20), height),
                      juce::Justification::centred, 1, 1.0f);
}
