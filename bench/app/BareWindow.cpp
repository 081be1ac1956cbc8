// The yardstick for the idle benchmark: the program's window (same size, same title bar,
// same background and logo) with nothing behind it: no control panel, no device link, no
// timers. What the real program burns beyond this while idle is its own doing.

#include <juce_gui_basics/juce_gui_basics.h>

#include "resources/ResourceStore.h"

namespace
{
    class BareWindow  : public juce::DocumentWindow
    {
    public:
        BareWindow()
            : DocumentWindow ("ZRV51 bare window", juce::Colour (0x00000000), DocumentWindow::allButtons)
        {
            // A drawn title bar 62 pixels high with only the minimise and close buttons, placed on
            // the right since the flag asks not for the left.
            setUsingNativeTitleBar (false);
            setTitleBarHeight (62);
            setDropShadowEnabled (false);
            setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);

            // The empty content sets the window's inner size to 573 by 398; owning it with
            // resize-to-fit makes the window that plus the title bar, which centreWithSize then
            // keeps.
            auto content = std::make_unique<juce::Component>();
            content->setSize (573, 398);
            setContentOwned (content.release(), true);

            setResizable (false, false);
            centreWithSize (getWidth(), getHeight());
            setVisible (true);
        }

        // The background is stretched over the whole window, title bar included; the logo's
        // rectangle, from y 17 to 44, lies inside the 62-pixel title bar.
        void paint (juce::Graphics& g) override
        {
            g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            g.drawImage (logo, juce::Rectangle<float> (12.0f, 17.0f, 93.0f, 27.0f), juce::RectanglePlacement::stretchToFit);
        }

        void closeButtonPressed() override
        {
            // Quitting through the application runs shutdown, which destroys the window.
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }

    private:
        // Both images are decoded once, through the image cache, when the window is built, so
        // paint only draws them.
        juce::Image background { juce::ImageCache::getFromMemory (ResourceStore::background3x_png,
                                                                  ResourceStore::background3x_pngSize) };
        juce::Image logo { juce::ImageCache::getFromMemory (ResourceStore::logo3x_png,
                                                            ResourceStore::logo3x_pngSize) };
    };

    class BareWindowApplication  : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override     { return "ZRV51 bare window"; }
        const juce::String getApplicationVersion() override  { return "1.0"; }
        // A second copy may start while another one is running.
        bool moreThanOneInstanceAllowed() override           { return true; }

        void initialise (const juce::String&) override       { window = std::make_unique<BareWindow>(); }
        void shutdown() override                             { window = nullptr; }

    private:
        std::unique_ptr<BareWindow> window;
    };
}

START_JUCE_APPLICATION (BareWindowApplication)
