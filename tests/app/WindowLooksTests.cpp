// The main window's title bar, restore button, toast and USB hint, painted off screen.

#include <gtest/gtest.h>

#include "app/MainWindowFonts.h"
#include "app/UsbHintPopup.h"
#include "app/WindowLooks.h"
#include "resources/ResourceStore.h"
#include "tests/app/AppTestSupport.h"

using AppTestSupport::countPixelsNear;
using AppTestSupport::render;
using AppTestSupport::storedPicture;

namespace
{
    /** The average alpha of a picture when drawn by a button look onto a transparent image,
        relative to the picture's own average alpha. */
    float relativeOpacity (const juce::Image& drawn, const juce::Image& picture)
    {
        // Alpha is summed only over the picture's own area, reading the drawn image at the same
        // coordinates. For example, a look that draws at 0.8 opacity leaves each pixel about 0.8
        // of the picture's alpha, so the ratio comes out near 0.8. A wholly transparent picture
        // gives 0 rather than a division by zero.
        double drawnAlpha = 0.0, pictureAlpha = 0.0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                drawnAlpha += drawn.getPixelAt (x, y).getAlpha();
                pictureAlpha += picture.getPixelAt (x, y).getAlpha();
            }

        return pictureAlpha > 0.0 ? (float) (drawnAlpha / pictureAlpha) : 0.0f;
    }

    juce::Image paintOnTransparent (juce::Component& component)
    {
        // The image starts cleared, so anything the component leaves unpainted stays at zero alpha
        // and does not add to the measured opacity.
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        // true makes painting ignore the component's own alpha level, so any fading measured comes
        // from the look itself.
        component.paintEntireComponent (g, true);
        return image;
    }

    /** A document window as the main window sets up its title bar, not put on the desktop. */
    struct TitleBarWindow  : public juce::DocumentWindow
    {
        // A transparent background and false for adding to the desktop keep the window off screen.
        // The 62 px title bar and the 575 by 462 size are what the expected button bounds in the
        // test are based on.
        explicit TitleBarWindow (CustomTitleBarLookAndFeel& look, bool buttonsOnLeft)
            : DocumentWindow ("title bar", juce::Colour (0x00000000), DocumentWindow::allButtons, false)
        {
            setLookAndFeel (&look);
            setUsingNativeTitleBar (false);
            setTitleBarHeight (62);
            // Asking for all three shows that the look itself makes no maximise button.
            setTitleBarButtonsRequired (DocumentWindow::allButtons, buttonsOnLeft);
            setSize (575, 462);
        }

        // The look belongs to the caller and the window only points at it, so it is detached
        // before the window goes.
        ~TitleBarWindow() override    { setLookAndFeel (nullptr); }

        juce::Array<juce::ImageButton*> imageButtons()
        {
            juce::Array<juce::ImageButton*> found;

            // Only direct children that are ImageButtons are collected; the count of these is how
            // the test sees how many buttons the look made.
            for (auto* child : getChildren())
                if (auto* button = dynamic_cast<juce::ImageButton*> (child))
                    found.add (button);

            return found;
        }
    };
}

//==============================================================================
TEST (CustomTitleBarLookAndFeel, OnlyMinimiseAndCloseAtTheirFixedSpotsWithTheirPictures)
{
    CustomTitleBarLookAndFeel look;

    // Any button returned is owned by the caller, so unique_ptr frees it. Null is expected both
    // for maximise and for the unknown type 0.
    EXPECT_EQ (std::unique_ptr<juce::Button> (look.createDocumentWindowButton (juce::DocumentWindow::maximiseButton)), nullptr);
    EXPECT_EQ (std::unique_ptr<juce::Button> (look.createDocumentWindowButton (0)), nullptr);

    // Both sides are tried with the same expected bounds, so the side asked for must not move the
    // buttons.
    for (const bool onLeft : { false, true })
    {
        TitleBarWindow window (look, onLeft);
        const auto buttons = window.imageButtons();
        ASSERT_EQ (buttons.size(), 2) << "on the left: " << onLeft;

        auto* minimise = window.getMinimiseButton();
        auto* close = window.getCloseButton();
        ASSERT_NE (minimise, nullptr);
        ASSERT_NE (close, nullptr);
        EXPECT_EQ (window.getMaximiseButton(), nullptr);
        EXPECT_EQ (minimise->getBounds(), juce::Rectangle<int> (509, 21, 20, 20));
        // Close's right edge is 537 + 20 = 557, 18 px from the 575-wide window's edge, and
        // minimise sits 28 px to its left.
        EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (537, 21, 20, 20));

        // Over picture under the mouse; the normal one while pressed.
        const struct { juce::Button* button; const char* normal; const char* over; } rows[] =
        {
            { minimise, "minNormalImage_png",   "minOverImage_png" },
            { close,    "closeNormalImage_png", "closeOverImage_png" },
        };

        for (const auto& row : rows)
        {
            auto* picture = dynamic_cast<juce::ImageButton*> (row.button);
            ASSERT_NE (picture, nullptr);
            EXPECT_TRUE (picture->getNormalImage() == storedPicture (row.normal));
            EXPECT_TRUE (picture->getOverImage() == storedPicture (row.over));
            // The pressed picture is the same as the normal one.
            EXPECT_TRUE (picture->getDownImage() == storedPicture (row.normal));
        }
    }
}

//==============================================================================
TEST (CustomtextButtonLookAndFeel, RestorePictureOfTheLanguageFadesWhileDisabled)
{
    NoiseControlApplication::CustomtextButtonLookAndFeel look;
    // A fresh look has no picture; the test reads it only after painting, to see which picture the
    // language chose.
    EXPECT_TRUE (look.getCurrentPicture().isNull());

    const struct { bool english; const char* picture; int width; bool parentEnabled; float opacity; } cases[] =
    {
        { true,  "acquiesce_en_png", 119, true,  0.8f },
        { false, "acquiesce_png",     92, true,  0.8f },
        { true,  "acquiesce_en_png", 119, false, 0.4f },    // disabled through its parent
    };

    for (const auto& c : cases)
    {
        // Disabling the parent leaves the button's own flag alone. isEnabled follows parents, so
        // the look must fade in that case too.
        juce::Component parent;
        juce::TextButton button;
        parent.addAndMakeVisible (button);
        parent.setBounds (0, 0, c.width, 28);
        button.setBounds (0, 0, c.width, 28);
        button.setLookAndFeel (&look);
        parent.setEnabled (c.parentEnabled);
        // The look is shared across cases, so its language is set just before each paint.
        look.english = c.english;

        const auto drawn = paintOnTransparent (button);
        // The look outlives the button, which is local to the loop body, so it is detached before
        // the button is destroyed.
        button.setLookAndFeel (nullptr);

        SCOPED_TRACE (c.picture);
        EXPECT_TRUE (look.getCurrentPicture() == storedPicture (c.picture));
        // A tolerance of 0.02 allows for rounding in 8-bit alpha. Enabled pictures come out near
        // 0.8 of their own alpha, and disabled ones near 0.4.
        EXPECT_NEAR (relativeOpacity (drawn, storedPicture (c.picture)), c.opacity, 0.02f);
    }
}

TEST (CustomtextButtonLookAndFeel_V1, ToastShowsItsPictureTickAndWholeConfirmation)
{
    NoiseControlApplication::CustomtextButtonLookAndFeel_V1 look;
    // The toast look starts in Chinese until told otherwise.
    EXPECT_FALSE (look.english);

    const struct { bool english; const char* background; int width; } cases[] =
    {
        { true,  "finisheset_en_png", 232 },
        { false, "finishreset_ch_png", 156 },
    };

    for (const auto& c : cases)
    {
        juce::TextButton toast;
        toast.setBounds (0, 0, c.width, 49);
        toast.setLookAndFeel (&look);
        look.english = c.english;

        const auto drawn = render (toast);
        toast.setLookAndFeel (nullptr);

        SCOPED_TRACE (c.background);
        EXPECT_TRUE (look.getCurrentBackground() == storedPicture (c.background));
        // The tick counts as drawn when more than 20 pixels in the 16 by 16 square at (20, 16) lie
        // within distance 40 of the orange colour.
        EXPECT_GT (countPixelsNear (drawn, { 20, 16, 16, 16 }, juce::Colour (0xFFFFAB21), 40), 20) << "the tick";
        // Text is looked for to the right of the tick, from x 40 to the toast's right edge.
        EXPECT_GT (countPixelsNear (drawn, { 40, 10, c.width - 40, 30 }, juce::Colours::white, 30), 30) << "the text";

        // Never squashed, so the whole confirmation has to fit beside the tick's edge.
        const auto font = MainWindowFonts::forLanguage (c.english, 21.0f);
        // The 21-point caption must fit in the width minus 20: 212 px for the 232-wide English
        // toast and 136 px for the 156-wide Chinese one.
        EXPECT_LE (font.getStringWidthFloat (look.captionFor (c.english)), (float) (c.width - 20));
    }
}

//==============================================================================
TEST (PopupComponent, HintLabelFollowsTheLanguageWhenPainted)
{
    NoiseControlApplication::PopupComponent popup;
    // The popup paints with transparent areas, and the label is its own visible child from the
    // start.
    EXPECT_FALSE (popup.isOpaque());
    EXPECT_TRUE (popup.hintLabel.isVisible());
    EXPECT_EQ (popup.hintLabel.getParentComponent(), &popup);

    // English comes again last to show that switching back restores the English label size and
    // font.
    const struct { bool english; int popupHeight; int labelHeight; float fontHeight; } cases[] =
    {
        { true,  133, 102, 18.0f },
        { false,  64,  64, 16.5f },     // runs past the popup's lower edge, which cuts it off
        { true,  133, 102, 18.0f },
    };

    for (const auto& c : cases)
    {
        popup.english = c.english;
        popup.setBounds (233, 132, 286, c.popupHeight);
        const auto drawn = render (popup);

        SCOPED_TRACE (c.english ? "English" : "Chinese");
        // The label is inset at (20, 19) and 252 wide in the 286-wide popup, leaving 14 px on the
        // right, whatever the popup's height.
        EXPECT_EQ (popup.hintLabel.getBounds(), juce::Rectangle<int> (20, 19, 252, c.labelHeight));
        EXPECT_EQ (popup.hintLabel.getText(), NoiseControlApplication::PopupComponent::hintFor (c.english));
        EXPECT_EQ (popup.hintLabel.getJustificationType(), juce::Justification::topLeft);
        EXPECT_FLOAT_EQ (popup.hintLabel.getFont().getHeight(), c.fontHeight);
        EXPECT_EQ (popup.hintLabel.getFont().getTypefaceName(),
                   MainWindowFonts::forLanguage (c.english, 10.0f).getTypefaceName());

        // The painted popup is saved to the test artifacts folder for inspection. The old file is
        // deleted first because FileOutputStream would otherwise write at the end of it.
        juce::File (ZRV51_TEST_ARTIFACTS).createDirectory();
        juce::File target (juce::File (ZRV51_TEST_ARTIFACTS).getChildFile (c.english ? "usb-hint-english.png" : "usb-hint-chinese.png"));
        target.deleteFile();
        juce::FileOutputStream out (target);
        juce::PNGImageFormat().writeImageToStream (drawn, out);

        // The hint picture behind, and the hint's text over it.
        EXPECT_GT (countPixelsNear (drawn, { 30, 8, 200, 6 }, juce::Colour (0xFF2E313B), 10), 500);
        // White text is counted only in the part of the label the popup shows. In the Chinese case
        // that is jmin (64, 64 - 19) = 45 rows.
        EXPECT_GT (countPixelsNear (drawn, { 20, 19, 252, juce::jmin (c.labelHeight, c.popupHeight - 19) },
                                    juce::Colours::white, 60), 40);
    }
}
