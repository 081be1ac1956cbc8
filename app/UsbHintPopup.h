#pragma once

#include "app/NoiseControlApplication.h"

/**
    The hint about the USB cable that the main window shows while the mouse is on the
    question mark of the update panel: the hint picture stretched over the popup, and the
    advice to connect the device directly rather than through a hub, in the language of
    `english`.

    The window places and shows it (286 x 133 in English, 286 x 64 in Chinese, at 233, 132)
    and sets `english` just before; the popup lays out its label for that flag when it
    paints. It is not opaque: the picture's rounded corners show the window behind.

    @code
    usbHintPopup.english = languageButtonLook.english;
    usbHintPopup.setBounds (233, 132, 286, usbHintPopup.english ? 133 : 64);
    usbHintPopup.setVisible (true);
    usbHintPopup.toFront (false);
    @endcode
*/
class NoiseControlApplication::PopupComponent  : public juce::Component
{
public:
    PopupComponent();

    /** The hint in a language. */
    static juce::String hintFor (bool english);

    void paint (juce::Graphics&) override;

    bool english = true;

    /** The hint's text; a visible child, laid out by paint. */
    juce::Label hintLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupComponent)
};
