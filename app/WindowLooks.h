#pragma once

#include "app/NoiseControlApplication.h"

/** Gives a text-button look the colours of the window's picture buttons: no button fill,
    and grey for the (always empty) button texts, as every caption is drawn by the look. */
void setPictureButtonColours (juce::LookAndFeel&);

//==============================================================================
/**
    The main window's own look: its title bar is drawn by nobody (the window's background
    picture shows through) and carries two picture buttons at fixed window positions, a
    minimise button at 509, 21 and a close button at 537, 21 (20 x 20 each). Each shows
    its "over" picture under the mouse and its normal picture otherwise, pressed included.
    No other title-bar button is made, so the window has no maximise button.

    The window sets it as its own look before it asks for its title-bar buttons:

    @code
    setLookAndFeel (&titleBarLook);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (62);
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);
    @endcode

    A picture that cannot be decoded leaves its button blank (still clickable).
*/
class CustomTitleBarLookAndFeel  : public juce::LookAndFeel_V4,
                                   public juce::ComponentListener
{
public:
    CustomTitleBarLookAndFeel();
    ~CustomTitleBarLookAndFeel() override;

    /** Where the two buttons sit, in window coordinates. */
    static inline const juce::Rectangle<int> minimiseButtonBounds { 509, 21, 20, 20 };
    static inline const juce::Rectangle<int> closeButtonBounds    { 537, 21, 20, 20 };

    //==============================================================================
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    juce::Button* createDocumentWindowButton (int buttonType) override;

    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    //==============================================================================
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

private:
    juce::Image minimiseNormal, minimiseOver, minimiseDown;
    juce::Image closeNormal, closeOver, closeDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTitleBarLookAndFeel)
};

//==============================================================================
/**
    The look of the restore-default button: the whole button is the restore picture of
    the language ("acquiesce_en_png" in English, "acquiesce_png" in Chinese; the
    caption and icon beside it are separate children of the window), at 80 % opacity, or
    40 % while the button or one of its parents is disabled.

    The window sets `english` when the language drop-down opens or closes, just before it
    places the button for the language (119 x 28 in English, 92 x 28 in Chinese).
*/
class NoiseControlApplication::CustomtextButtonLookAndFeel  : public juce::LookAndFeel_V4,
                                                              public juce::MouseListener
{
public:
    CustomtextButtonLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The picture drawn last (null before the first paint). */
    const juce::Image& getCurrentPicture() const noexcept      { return currentPicture; }

    bool english = true;

private:
    juce::Image currentPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomtextButtonLookAndFeel)
};

//==============================================================================
/**
    The look of the toast that confirms a restore of the defaults: the toast picture of
    the language, the "finish" tick at 20, 16 and the confirmation in white, centred to the
    right of the tick's left edge and never squashed. The toast is 232 x 49 in English and
    156 x 49 in Chinese.

    The window sets `english` each time it shows the toast.
*/
class NoiseControlApplication::CustomtextButtonLookAndFeel_V1  : public juce::LookAndFeel_V4
{
public:
    CustomtextButtonLookAndFeel_V1();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The confirmation this look draws for a language. */
    static juce::String captionFor (bool english);

    /** The background picture drawn last (null before the first paint). */
    const juce::Image& getCurrentBackground() const noexcept   { return currentBackground; }

    bool english = false;

private:
    juce::Image currentBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomtextButtonLookAndFeel_V1)
};
