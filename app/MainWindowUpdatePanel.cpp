// The main window's side of the firmware-update panel: the controls that belong to it
// (the panel itself, its close button and question icon, the orange dot beside the update
// button, the shade over the window), opening and closing it, and the tick's steps that
// carry the link state into it.

#include "app/MainWindow.h"

#include "app/ImageButtonPictures.h"
#include "app/MainComponent.h"
#include "resources/ResourceStore.h"

namespace
{
    // Goes through the framework's image cache, so a second load of the same stored bytes gets the
    // cached picture back instead of decoding it again.
    juce::Image storedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

//==============================================================================
void NoiseControlApplication::MainWindow::addUpdatePanel()
{
    using namespace ResourceStore;

    // addChildComponent adds the panel hidden; it only becomes visible through openUpdatePanel,
    // which also shows the close button and question icon that sit on its top edge.
    updatePanel.setBounds (149, 93, 274, 264);
    addChildComponent (updatePanel);

    panelCloseImage     = storedImage (closeNormalImage_update_png, closeNormalImage_update_pngSize);
    panelCloseOverImage = storedImage (closeOverImage_update_png, closeOverImage_update_pngSize);
    ImageButtonPictures::apply (panelCloseButton, true, true, true, panelCloseImage, panelCloseOverImage, panelCloseOverImage);
    panelCloseButton.setBounds (395, 105, 16, 16);
    panelCloseButton.onClick = [this] { closeUpdatePanel(); };
    addChildComponent (panelCloseButton);
}

void NoiseControlApplication::MainWindow::addUpdatePanelHelpers()
{
    using namespace ResourceStore;

    questionImage     = storedImage (questionNormalImage_png, questionNormalImage_pngSize);
    questionOverImage = storedImage (questionOverImage_png, questionOverImage_pngSize);
    ImageButtonPictures::apply (questionIcon, true, true, true, questionImage, questionOverImage, questionImage);
    questionIcon.setBounds (367, 105, 16, 16);
    // The window hears this icon's mouse events, and those of anything inside it, through its own
    // MouseListener overrides.
    questionIcon.addMouseListener (this, true);
    addChildComponent (questionIcon);

    updateDotImage = storedImage (orangetip_png, orangetip_pngSize);
    ImageButtonPictures::apply (updateDot, false, true, true, updateDotImage);
    updateDot.setBounds (480, 17, 6, 6);
    // Because openUpdatePanel toggles, a click on the dot while the panel is open closes it.
    updateDot.onClick = [this] { openUpdatePanel(); };
    addChildComponent (updateDot);
}

void NoiseControlApplication::MainWindow::addPanelShade()
{
    panelShadeImage = storedImage (ResourceStore::overlay_normal_png, ResourceStore::overlay_normal_pngSize);
    ImageButtonPictures::apply (panelShade, false, true, false, panelShadeImage);
    // Covers the whole window as it is sized when this runs, so that clicks outside the panel land
    // on the shade.
    panelShade.setBounds (getLocalBounds());
    addChildComponent (panelShade);
}

//==============================================================================
void NoiseControlApplication::MainWindow::openUpdatePanel()
{
    auto* panel = getMainComponent();

    // Without a connected device the request does nothing, for the dot and every other caller
    // alike.
    if (panel == nullptr || ! panel->isConnected())
        return;

    // A second request while the panel is open closes it instead; that path does not count as an
    // opening.
    if (updatePanel.isVisible())
    {
        closeUpdatePanel();
        return;
    }

    // The dot is hidden while the panel is open; closeUpdatePanel shows it again only when a newer
    // version is still available.
    updateDot.setVisible (false);
    updatePanel.setVisible (true);
    panelCloseButton.setVisible (true);
    questionIcon.setVisible (true);
    updatePanel.refreshVersionInfo();
    panelShade.setVisible (true);

    // The shade lies over everything of the window but the panel, its close button and
    // its question icon (and a toast, which always comes on top).
    panelShade.toFront (false);

    for (auto* above : std::initializer_list<juce::Component*> { &updatePanel, &panelCloseButton, &questionIcon, &toastButton })
        above->toFront (false);

    // Counts only the requests that actually opened the panel, then reports the new state.
    ++updatePanelRequests;
    publishVisibleState();
}

void NoiseControlApplication::MainWindow::closeUpdatePanel()
{
    onOpen = false;

    panelShade.setVisible (false);
    panelCloseButton.setVisible (false);
    questionIcon.setVisible (false);
    updatePanel.setVisible (false);

    // Each close resets the panel's update state, so the next opening starts from the version
    // screen.
    updatePanel.resetUpdate();

    if (updatePanel.isNewerVersionAvailable())
        updateDot.setVisible (true);

    publishVisibleState();
}

//==============================================================================
void NoiseControlApplication::MainWindow::updatePanelWhileLinked (MainComponent&)
{
    // Each tick while linked, the dot's visibility follows the panel's newer-version check.
    // updatePanelResultStep reads it back as "the device is still older", even while the dot is
    // hidden behind the open panel.
    updateDot.setVisible (updatePanel.isNewerVersionAvailable());
    updatePanel.setRetryAllowed (true);
}

void NoiseControlApplication::MainWindow::updatePanelResultStep (MainComponent& panel)
{
    // Results are only judged once no run is in progress.
    if (! updatePanel.isUpdating())
    {
        if (updatePanel.didUpdateSucceed())
        {
            updatePanel.showUpdateSucceeded();
        }
        else if (updatePanel.wasUpdateStarted())
        {
            // A failed run whose device is still older keeps its failure screen; once the
            // device no longer is, the panel shows the versions again.
            if (updateDot.isVisible())
            {
                updatePanel.showUpdateFailed();
            }
            else
            {
                updatePanel.refreshVersionInfo();
                updatePanel.clearUpdateStarted();
            }
        }
    }

    // The device goes through a reconnect after its update; the panel closes at the next
    // lost link.
    if (updatePanel.didUpdateSucceed())
        panel.setReconnected (true);
}

void NoiseControlApplication::MainWindow::updatePanelOnLostLink (MainComponent& panel)
{
    // An idle open panel that loses its link shows the failure screen if a run had started, and
    // closes otherwise.
    if (updatePanel.isVisible() && ! updatePanel.isUpdating())
    {
        if (updatePanel.wasUpdateStarted())
            updatePanel.showUpdateFailed();
        else
            closeUpdatePanel();
    }

    // This runs after the block above, so after a successful update the panel closes here even if
    // that block has just put up the failure screen, and the reconnect flag set by
    // updatePanelResultStep is cleared.
    if (updatePanel.didUpdateSucceed() && panel.wasReconnected())
    {
        closeUpdatePanel();
        panel.setReconnected (false);
    }
}

void NoiseControlApplication::MainWindow::updatePanelWhileUnlinked()
{
    // Without a link no retry is offered and the dot stays hidden.
    updatePanel.setRetryAllowed (false);
    updateDot.setVisible (false);
}

//==============================================================================
void NoiseControlApplication::MainWindow::publishUpdatePanelState (juce::StringPairArray& state) const
{
    // Either widget may be missing from the panel's layout; its key is then reported as empty
    // text.
    const auto* progress = updatePanel.findWidget<juce::Slider> ("progressSlider");
    const auto* caption = updatePanel.findWidget<juce::Label> ("checkMcu");

    state.set ("updatePanel", updatePanel.isVisible() ? "open" : "closed");
    state.set ("updateDot", updateDot.isVisible() ? "1" : "0");
    state.set ("updateCaption", caption != nullptr ? caption->getText() : juce::String());
    state.set ("updateVersion", updatePanel.getShownVersion());
    // The button, result and detail keys are empty while the panel is closed, so a report never
    // shows leftovers from a hidden screen.
    state.set ("updateButton", updatePanel.isVisible() ? updatePanel.getShownButtonId() : juce::String());
    // The slider's value is rounded to a whole number; for example, 42.6 is reported as "43".
    state.set ("updateProgress", progress != nullptr ? juce::String (juce::roundToInt (progress->getValue())) : juce::String());
    state.set ("updateResult", updatePanel.isVisible() ? updatePanel.getResultText() : juce::String());
    state.set ("updateDetail", updatePanel.isVisible() ? updatePanel.getDetailText() : juce::String());
}
