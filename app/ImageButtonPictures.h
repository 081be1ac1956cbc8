#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    How the program's picture buttons get their pictures: full opacity in all three states,
    a hit area that is the whole button, and an overlay of black at alpha 1 of 255.

    That overlay leaves a picture looking untinted (a fully transparent one would draw the
    picture the same way; the program has always used this value). An opaque overlay colour
    instead fills the picture's shape with that colour.
*/
namespace ImageButtonPictures
{
    /** The overlay every picture button uses unless it is tinted. */
    inline const juce::Colour untintedOverlay { 0x01000000 };

    /** Sets the three pictures of a picture button.

        @param resizeNow         resize the button to the normal picture now
        @param rescale           rescale the pictures when the button's size changes
        @param keepProportions   keep the pictures' proportions when rescaling
    */
    inline void apply (juce::ImageButton& button,
                       bool resizeNow, bool rescale, bool keepProportions,
                       const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                       juce::Colour overlay = untintedOverlay)
    {
        // Setting pictures repaints the button even when they are the ones it shows: skip
        // that when nothing would change (the same pictures with the same settings).
        const auto settings = juce::String (resizeNow ? "r" : "-") + (rescale ? "s" : "-") + (keepProportions ? "k" : "-")
                            + overlay.toString();
        static const juce::Identifier settingsKey ("pictureSettings");

        if (button.getNormalImage() == normal && button.getOverImage() == over && button.getDownImage() == down
            && button.getProperties()[settingsKey].toString() == settings
            && (! resizeNow || (button.getWidth() == normal.getWidth() && button.getHeight() == normal.getHeight())))
            return;

        button.getProperties().set (settingsKey, settings);
        button.setImages (resizeNow, rescale, keepProportions,
                          normal, 1.0f, overlay,
                          over,   1.0f, overlay,
                          down,   1.0f, overlay,
                          0.0f);
    }

    /** Sets one picture for all three states. */
    inline void apply (juce::ImageButton& button,
                       bool resizeNow, bool rescale, bool keepProportions,
                       const juce::Image& picture,
                       juce::Colour overlay = untintedOverlay)
    {
        apply (button, resizeNow, rescale, keepProportions, picture, picture, picture, overlay);
    }
}
