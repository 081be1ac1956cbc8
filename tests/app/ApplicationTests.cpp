/*
 * Checks the application's whole life on a real display. A freshly made NoiseControlApplication
 * has fixed names, allows one instance and has no main component yet. initialise unpacks the
 * updater into "ZRV51" next to the executable, sets a default typeface that draws both Latin and
 * Chinese text, and opens a fixed-size window whose content is the global main component. shutdown
 * clears the window and the main component again.
 */
#include "AppTestHelpers.h"

#include "app/MainWindow.h"
#include "platform/Platform.h"

TEST (NoiseControlApplication, StartUpPreparesTheUpdaterFolderAndOpensTheWindow)
{
    // initialise opens a real window, so without an X display set in DISPLAY the test cannot run.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    NoiseControlApplication app;
    EXPECT_EQ (app.getApplicationName(), "ZRV51 Noise Cancellation Tool");
    EXPECT_EQ (app.getApplicationVersion(), "1.0.3");
    EXPECT_FALSE (app.moreThanOneInstanceAllowed());
    // The global main component must still be null here; only initialise creates it.
    EXPECT_EQ (getMainComponent(), nullptr);

    const auto updaterFolder = platform::executableFolder().getChildFile ("ZRV51");
    // Deleting the folder first means the file check below can only pass if initialise itself
    // unpacked the updater.
    updaterFolder.deleteRecursively();

    app.initialise ({});

    EXPECT_TRUE (updaterFolder.getChildFile ("pack/RV51.exe").existsAsFile());
    {
        // Text in the default font draws in both languages once the default sans-serif
        // typeface is set, whether or not "SimHei" is installed: Latin text leaves ink, and
        // Chinese text is not drawn as the font's missing-glyph boxes (those of two
        // private-use characters).
        const auto render = [] (const juce::String& text)
        {
            juce::Image image (juce::Image::ARGB, 120, 40, true);
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (20.0f));
            g.drawText (text, image.getBounds(), juce::Justification::centred);
            return image;
        };
        const auto inkOf = [] (const juce::Image& image)
        {
            // Only pixels more than half opaque count as ink, so faint anti-aliased edges alone
            // cannot reach the threshold of 50.
            int inked = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
            return inked;
        };
        const auto differ = [] (const juce::Image& a, const juce::Image& b)
        {
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return true;
            return false;
        };

        const auto typefaceName = juce::Font (20.0f).getTypefacePtr()->getName();
        EXPECT_GT (inkOf (render ("Noise 100")), 50) << typefaceName;

        const auto chinese = render (juce::String::fromUTF8 ("\xe9\x99\x8d\xe5\x99\xaa")); // "降噪"
        EXPECT_GT (inkOf (chinese), 50) << typefaceName;
        // The two renders are compared pixel by pixel; identical images would mean the Chinese
        // text came out as the font's boxes.
        EXPECT_TRUE (differ (chinese, render (juce::String::fromUTF8 ("\xee\x80\x80\xee\x80\x80")))) << typefaceName;
    }

    auto* window = app.getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "ZRV51 Noise Cancellation Tool");
    EXPECT_EQ (window->getWidth(), 575);
    EXPECT_EQ (window->getHeight(), 462);
    EXPECT_FALSE (window->isResizable());
    EXPECT_FALSE (window->isOpaque());
    EXPECT_EQ (window->getMaximiseButton(), nullptr);
    EXPECT_NE (window->getCloseButton(), nullptr);

    // The control panel is the window's content.
    EXPECT_NE (getMainComponent(), nullptr);
    EXPECT_EQ (getMainComponent(), window->getMainComponent());

    // After shutdown both the window pointer and the global main component must be null, so
    // nothing outlives the application object.
    app.shutdown();
    EXPECT_EQ (app.getMainWindow(), nullptr);
    EXPECT_EQ (getMainComponent(), nullptr);
}
