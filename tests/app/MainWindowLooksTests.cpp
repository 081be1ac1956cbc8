// The main window with its own looks: the title bar, the restore button's picture, and the
// USB-cable hint under the question mark, in both languages.

#include "MainWindowTestFixture.h"

#include "platform/Platform.h"

namespace
{
    // The same settings file the application uses, in the roaming application-data folder under
    // the binary's private home.
    juce::File settingsFile()
    {
        return platform::roamingAppDataFolder().getChildFile ("ZRV51 Noise Cancellation Tool.settings");
    }

    // Replaces any earlier file with firstopen 1, onopen 0 and lan 1 for English or 0 for Chinese;
    // start must follow for the window to read it.
    void storeLanguage (bool english)
    {
        const auto settings = settingsFile();
        settings.getParentDirectory().createDirectory();
        settings.replaceWithText (juce::String ("<PROPERTIES><VALUE name=\"firstopen\" val=\"1\"/><VALUE name=\"lan\" val=\"")
                                  + (english ? "1" : "0") + "\"/><VALUE name=\"onopen\" val=\"0\"/></PROPERTIES>");
    }
}

// Linked, and with no settings file, so the window starts in English.
TEST_F (MainWindowTest, TheWindowWearsItsOwnLooks)
{
    start (true);

    EXPECT_NE (dynamic_cast<CustomTitleBarLookAndFeel*> (&window->getLookAndFeel()), nullptr);
    EXPECT_FALSE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getTitleBarHeight(), 62);
    // No maximise button; minimise and close sit 8 pixels apart, 537 - (509 + 20), inside the
    // 62-pixel title bar.
    EXPECT_EQ (window->getMaximiseButton(), nullptr);
    ASSERT_NE (window->getMinimiseButton(), nullptr);
    ASSERT_NE (window->getCloseButton(), nullptr);
    EXPECT_EQ (window->getMinimiseButton()->getBounds(), juce::Rectangle<int> (509, 21, 20, 20));
    EXPECT_EQ (window->getCloseButton()->getBounds(), juce::Rectangle<int> (537, 21, 20, 20));
    EXPECT_FALSE (window->isResizable());

    auto& restore = child<juce::TextButton> ("restoreDefaultButton");
    auto* restoreLook = dynamic_cast<NoiseControlApplication::CustomtextButtonLookAndFeel*> (&restore.getLookAndFeel());
    ASSERT_NE (restoreLook, nullptr);
    EXPECT_TRUE (restoreLook->english);
    // The button's own text stays empty, while its look-and-feel carries the language flag.
    EXPECT_TRUE (restore.getButtonText().isEmpty());
    EXPECT_NE (dynamic_cast<NoiseControlApplication::CustomtextButtonLookAndFeel_V1*> (
                   &child ("toastButton").getLookAndFeel()), nullptr);
}

TEST_F (MainWindowTest, TheQuestionMarkShowsTheUsbHintInTheChosenLanguageWhileThePointerIsOnIt)
{
    // The English hint is 133 pixels tall and the Chinese one 64; position and width are the same
    // in both.
    const struct { bool english; int height; } cases[] = { { true, 133 }, { false, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.english ? "English" : "Chinese");
        storeLanguage (c.english);
        start (false);

        auto& question = child<juce::ImageButton> ("questionIcon");
        auto& hint = child<NoiseControlApplication::PopupComponent> ("usbHintPopup");
        EXPECT_FALSE (question.isVisible()) << "it belongs to the update panel, which is closed";
        EXPECT_EQ (question.getBounds(), juce::Rectangle<int> (367, 105, 16, 16));
        EXPECT_FALSE (hint.isVisible());

        // The update panel shows the question mark while it is open.
        question.setVisible (true);
        // The hint opens on the window's mouseEnter for the question mark, not through the button
        // itself.
        window->mouseEnter (AppTestSupport::mouseEventOn (question));
        ASSERT_TRUE (hint.isVisible());
        EXPECT_EQ (hint.english, c.english);
        EXPECT_EQ (hint.getBounds(), juce::Rectangle<int> (233, 132, 286, c.height));
        EXPECT_EQ (window->getIndexOfChildComponent (&hint), window->getNumChildComponents() - 1) << "in front";

        window->mouseExit (AppTestSupport::mouseEventOn (question));
        EXPECT_FALSE (hint.isVisible());

        // Other children's pointer events leave it alone.
        window->mouseEnter (AppTestSupport::mouseEventOn (child ("statusLabel")));
        EXPECT_FALSE (hint.isVisible());

        // TearDown is called by hand so that the next case can start a fresh application; the
        // fixture's own TearDown later finds app already reset.
        TearDown();
        settingsFile().deleteFile();    // the next window starts in English again
    }
}
