#include "app/UsbHintPopup.h"

#include "app/MainWindowFonts.h"
#include "resources/ResourceStore.h"

NoiseControlApplication::PopupComponent::PopupComponent()
{
    setOpaque (false);
    addAndMakeVisible (hintLabel);
}

juce::String NoiseControlApplication::PopupComponent::hintFor (bool isEnglish)
{
    if (isEnglish)
        return "Use a usb cable to connect the device to the computer. It is recommended to connect directly. "
               "It is not recommended to connect to the computer through a hub to prevent the upgrade from failing.";

    return juce::String::fromUTF8 ("使用usb线连接设备到电脑，建议直连，不建议\n通过集线器等连接到电脑，防止升级失败。");
}

void NoiseControlApplication::PopupComponent::paint (juce::Graphics& g)
{
    g.drawImage (juce::ImageCache::getFromMemory (ResourceStore::explain_png, ResourceStore::explain_pngSize),
                 getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // Laid out here, for the language the window set just before showing the popup. Each
    // step changes the label only when it differs, so painting settles at once.
    hintLabel.setBounds (20, 19, 252, english ? 102 : 64);
    hintLabel.setText (hintFor (english), juce::dontSendNotification);

    if (hintLabel.getJustificationType() != juce::Justification::topLeft)
    {
        hintLabel.setJustificationType (juce::Justification::topLeft);
        hintLabel.repaint();
    }

    hintLabel.setFont (english ? MainWindowFonts::getLatinTypeface().withHeight (18.0f)
                               : MainWindowFonts::getChineseTypeface().withHeight (16.5f));
}
