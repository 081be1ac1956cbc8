#include "AppTestHelpers.h"

#include "app/MainWindow.h"
#include "platform/Platform.h"

TEST (NoiseControlApplication, StartUpPreparesTheUpdaterFolderAndOpensTheWindow)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    NoiseControlApplication app;
    EXPECT_EQ (app.getApplicationName(), "ZRV51 Noise Cancellation Tool");
    EXPECT_EQ (app.getApplicationVersion(), "1.0.3");
    EXPECT_FALSE (app.moreThanOneInstanceAllowed());
    EXPECT_EQ (getMainComponent(), nullptr);

    const auto updaterFolder = platform::executableFolder().getChildFile ("ZRV51");
    updaterFolder.deleteRecursively();

    app.initialise ({});

    EXPECT_TRUE (updaterFolder.getChildFile ("pack/RV51.exe").existsAsFile());
    {
        // Text in the default font draws once the default sans-serif typeface is set:
        // Latin letters ink, and Chinese characters are real glyphs, not the same missing-
        // glyph box for each (the layouts' update buttons draw Chinese in the default font,
        // bold).
        const auto render = [] (const char* text, int style)
        {
            juce::Image image (juce::Image::ARGB, 120, 40, true);
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (20.0f, style));
            g.drawText (juce::String::fromUTF8 (text), image.getBounds(), juce::Justification::centred);
            return image;
        };

        const auto countPixels = [] (const juce::Image& a, const juce::Image& b)
        {
            int inked = 0, differing = 0;

            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                {
                    inked += a.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
                    differing += std::abs (a.getPixelAt (x, y).getAlpha() - b.getPixelAt (x, y).getAlpha()) > 128 ? 1 : 0;
                }

            return std::pair { inked, differing };
        };

        for (auto style : { juce::Font::plain, juce::Font::bold })
        {
            const auto typefaceName = juce::Font (20.0f, style).getTypefacePtr()->getName();
            const auto latin = render ("Noise 100", style);
            EXPECT_GT (countPixels (latin, latin).first, 50) << typefaceName;
            EXPECT_GT (countPixels (render ("立即", style), render ("升级", style)).second, 30) << typefaceName;
        }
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

    app.shutdown();
    EXPECT_EQ (app.getMainWindow(), nullptr);
    EXPECT_EQ (getMainComponent(), nullptr);
}
