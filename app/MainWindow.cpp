#include "app/MainWindow.h"

#include "resources/ResourceStore.h"

//==============================================================================
NoiseControlApplication::MainWindow::MainWindow (const juce::String& title)
    : DocumentWindow (title, juce::Colour (0x00000000), DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    setDropShadowEnabled (false);
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);

    // The control panel's place: an empty component of its size, drawn by nobody, so the
    // window's background shows through.
    auto content = std::make_unique<juce::Component>();
    content->setSize (contentWidth, contentHeight);
    setContentOwned (content.release(), true);

    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);

    background = juce::ImageCache::getFromMemory (ResourceStore::background3x_png, ResourceStore::background3x_pngSize);
    logo = juce::ImageCache::getFromMemory (ResourceStore::logo3x_png, ResourceStore::logo3x_pngSize);
}

NoiseControlApplication::MainWindow::~MainWindow() = default;

//==============================================================================
MainComponent* NoiseControlApplication::MainWindow::getMainComponent() const
{
    // The content is the placeholder above, never the control panel.
    return nullptr;
}

//==============================================================================
void NoiseControlApplication::MainWindow::paint (juce::Graphics& g)
{
    // The whole window, title bar included, is the background picture; the framework's
    // own title-bar drawing is left out.
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    g.drawImage (logo, juce::Rectangle<float> (12.0f, 17.0f, 93.0f, 27.0f), juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colour (0xff808080).withMultipliedAlpha (0.4f));
    g.drawLine (497.0f, 23.0f, 497.0f, 38.0f);
}

void NoiseControlApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
