#include "app/MainWindow.h"

#include "app/ImageButtonPictures.h"
#include "app/MainComponent.h"
#include "app/MainWindowFonts.h"
#include "app/WindowSettings.h"
#include "platform/Platform.h"
#include "resources/ResourceStore.h"
#include "update/FirmwareImage.h"

namespace
{
    using MainWindowFonts::getLatinTypeface;
    using MainWindowFonts::getChineseTypeface;

    juce::Image storedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    juce::String utf8 (const char* text)    { return juce::String::fromUTF8 (text); }

    const juce::Colour captionGrey { 0xFF808080 };
}

//==============================================================================
NoiseControlApplication::MainWindow::MainWindow (const juce::String& title)
    : DocumentWindow (title, juce::Colour (0x00000000), DocumentWindow::allButtons)
{
    // The window draws its own title bar (its look makes only the minimise and close
    // buttons); the system's frame is left off.
    setLookAndFeel (&titleBarLook);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    repaint (getTitleBarArea());
    setDropShadowEnabled (false);
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);

    // The control panel connects the device link in its constructor, so the device jobs
    // already run before the window shows.
    setContentOwned (new MainComponent(), true);

    setResizable (false, false);

    // The window's background is transparent, so it is not opaque; where the system cannot
    // show semi-transparent windows the framework makes it opaque, and turning that off
    // later rebuilds the native window. Doing it before the window shows saves a flicker.
    setOpaque (false);

    centreWithSize (getWidth(), getHeight());
    setVisible (true);

    readSettings();

    background = storedImage (ResourceStore::background3x_png, ResourceStore::background3x_pngSize);
    logo = storedImage (ResourceStore::logo3x_png, ResourceStore::logo3x_pngSize);

    microphoneImage     = storedImage (ResourceStore::microphone3x_png, ResourceStore::microphone3x_pngSize);
    statusPlateImage    = storedImage (ResourceStore::blackbtn_png, ResourceStore::blackbtn_pngSize);
    statusUnlinkedImage = storedImage (ResourceStore::Status_icon_no1x_png, ResourceStore::Status_icon_no1x_pngSize);
    statusLinkedImage   = storedImage (ResourceStore::Status_icon_yes1x_png, ResourceStore::Status_icon_yes1x_pngSize);
    updateImage         = storedImage (ResourceStore::update_png, ResourceStore::update_pngSize);
    updateOverImage     = storedImage (ResourceStore::updateOverImage_png, ResourceStore::updateOverImage_pngSize);
    resetNormalImage    = storedImage (ResourceStore::reset_normal_png, ResourceStore::reset_normal_pngSize);
    resetOverImage      = storedImage (ResourceStore::reset_over_png, ResourceStore::reset_over_pngSize);

    using ImageButtonPictures::apply;

    // Each child carries its member name as its id, for the state report and the tests.
    for (auto [child, id] : { std::pair<juce::Component*, const char*> { &microphoneIcon, "microphoneIcon" },
                              { &productNameLabel, "productNameLabel" }, { &statusBackground, "statusBackground" },
                              { &statusUnlinkedIcon, "statusUnlinkedIcon" }, { &statusLinkedIcon, "statusLinkedIcon" },
                              { &statusLabel, "statusLabel" }, { &firmwareVersionLabel, "firmwareVersionLabel" },
                              { &updateButton, "updateButton" }, { &restoreDefaultButton, "restoreDefaultButton" },
                              { &resetIcon, "resetIcon" }, { &factoryResetLabel, "factoryResetLabel" },
                              { &toastButton, "toastButton" }, { &updatePanel, "updatePanel" },
                              { &panelCloseButton, "panelCloseButton" }, { &questionIcon, "questionIcon" },
                              { &updateDot, "updateDot" }, { &panelShade, "panelShade" } })
        child->setComponentID (id);

    apply (microphoneIcon, false, true, false, microphoneImage);
    microphoneIcon.setBounds (250, 8, 20, 20);
    addAndMakeVisible (microphoneIcon);

    productNameLabel.setText ("ZRV51", juce::dontSendNotification);
    productNameLabel.setFont (getLatinTypeface().withHeight (19.0f));
    productNameLabel.setLookAndFeel (&productNameLook);   // bold in the stored typeface
    productNameLabel.setBounds (266, 8, 80, 20);
    addAndMakeVisible (productNameLabel);

    apply (statusBackground, false, false, false, statusPlateImage);
    statusBackground.setBounds (248, 32, 80, 22);
    addAndMakeVisible (statusBackground);

    apply (statusUnlinkedIcon, false, false, false, statusUnlinkedImage);
    statusUnlinkedIcon.setBounds (252, 32, 22, 22);
    addChildComponent (statusUnlinkedIcon);

    apply (statusLinkedIcon, false, false, false, statusLinkedImage);
    statusLinkedIcon.setBounds (252, 32, 22, 22);
    addChildComponent (statusLinkedIcon);

    statusLabel.setBounds (270, 33, 60, 22);
    addAndMakeVisible (statusLabel);

    // The device's firmware version, beside the link status while a device is linked.
    firmwareVersionLabel.setColour (juce::Label::textColourId, captionGrey);
    firmwareVersionLabel.setJustificationType (juce::Justification::centredRight);
    firmwareVersionLabel.setBounds (110, 33, 134, 22);
    addChildComponent (firmwareVersionLabel);

    apply (updateButton, true, true, true, updateImage, updateOverImage, updateImage);
    updateButton.setBounds (459, 17, 26, 26);
    updateButton.onClick = [this] { openUpdatePanel(); };
    addAndMakeVisible (updateButton);

    addUpdatePanel();
    addLanguageMenu();
    addUpdatePanelHelpers();
    addUsbHint();

    // The button is the restore picture of the language, drawn by its look.
    restoreButtonLook.english = languageEnglish;
    restoreDefaultButton.setLookAndFeel (&restoreButtonLook);
    restoreDefaultButton.onClick = [this] { factoryReset(); };
    addAndMakeVisible (restoreDefaultButton);

    apply (resetIcon, false, true, true, resetNormalImage, resetOverImage, resetOverImage);
    resetIcon.onClick = [this] { factoryReset(); };
    resetIcon.addMouseListener (this, true);
    addAndMakeVisible (resetIcon);

    factoryResetLabel.setColour (juce::Label::textColourId, captionGrey);
    factoryResetLabel.addMouseListener (this, true);
    addAndMakeVisible (factoryResetLabel);

    addPanelShade();

    toastButton.setLookAndFeel (&toastLook);
    addChildComponent (toastButton);

    languageButtonLook.english = languageEnglish;
    applyLanguage();

    // The firmware image is fetched once per run, in the background.
    downloadPending = true;
    downloadPool = std::make_unique<juce::ThreadPool> (1);
    downloadPool->addJob ([this, window = SafePointer<MainWindow> (this)] { downloadFirmware (window); });

    startTimer (tickPeriodMs);

    if (visibleStateReport.isEnabled())
    {
        pointerWatch = std::make_unique<PointerWatch> (*this);
        pointerWatch->onChange = [this] { publishVisibleState(); };
    }
}

NoiseControlApplication::MainWindow::~MainWindow()
{
    pointerWatch = nullptr;

    // The download job goes first: it may still be waiting for the server, and nothing it
    // could touch may be destroyed before it has stopped.
    stopDownload();

    firstOpen = true;
    stopTimer();

    // The looks go before the components that use them.
    setLookAndFeel (nullptr);
    languageButton.setLookAndFeel (nullptr);
    restoreDefaultButton.setLookAndFeel (nullptr);
    toastButton.setLookAndFeel (nullptr);

    writeSettings();
    firmware::deleteStoredImage();

    // Deleting the store saves what is still unsaved.
    settingsStore = nullptr;
}

void NoiseControlApplication::MainWindow::stopDownload()
{
    if (downloadPool == nullptr)
        return;

    downloadPool->removeAllJobs (true, -1);
    downloadPool = nullptr;
}

void NoiseControlApplication::MainWindow::finishWithoutDisplay()
{
    // The destructor's steps in its order, without those that talk to the window system.
    stopDownload();

    firstOpen = true;

    if (settingsStore != nullptr)
    {
        writeSettings();
        settingsStore->saveIfNeeded();
    }

    firmware::deleteStoredImage();
    updatePanel.endUpdater();
}

//==============================================================================
void NoiseControlApplication::MainWindow::readSettings()
{
    // The file is named after the running application, which also gave the window its title.
    auto* app = juce::JUCEApplicationBase::getInstance();
    settingsStore = WindowSettings::open (WindowSettings::createOptions (app != nullptr ? app->getApplicationName()
                                                                                        : getName()));

    const auto values = WindowSettings::read (*settingsStore);
    firstOpen = values.firstOpen;

    if (firstOpen)
    {
        languageEnglish = values.languageEnglish;
        onOpen = values.onOpen;
    }
}

void NoiseControlApplication::MainWindow::writeSettings()
{
    WindowSettings::Values values;
    values.firstOpen = firstOpen;
    values.languageEnglish = languageEnglish;
    values.onOpen = onOpen;
    WindowSettings::write (*settingsStore, values);
}

//==============================================================================
void NoiseControlApplication::MainWindow::downloadFirmware (SafePointer<MainWindow> window)
{
    // Runs on the download pool's thread. It reads nothing of the window but the flag that
    // was set before the job was added, and hands its whole result over in one posted
    // call, which finds the window gone when it was closed meanwhile.
    if (! downloadPending)
        return;

    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();

    // The window's destruction asks the job to exit; that request wakes the run's pauses,
    // so that the run sleeps through them instead of asking every few milliseconds.
    struct ExitSignal  : public juce::Thread::Listener
    {
        void exitSignalSent() override    { event.signal(); }
        juce::WaitableEvent event;
    } exitSignal;

    if (job != nullptr)
        job->addListener (&exitSignal);

    const auto result = firmware::downloadImage (firmware::imageUrl(), firmware::storedImageFile(),
                                                 [job] { return job != nullptr && job->shouldExit(); },
                                                 {}, firmware::image::maximumDownloadSize,
                                                 job != nullptr ? &exitSignal.event : nullptr);

    if (job != nullptr)
        job->removeListener (&exitSignal);

    if (! result.has_value())
        return;

    juce::MessageManager::callAsync ([window, result = *result]
    {
        if (auto* w = window.getComponent())
            w->applyDownloadResult (result);
    });
}

void NoiseControlApplication::MainWindow::applyDownloadResult (const firmware::DownloadResult& result)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (result.succeeded)
    {
        downloadPending = false;
    }
    else
    {
        // No offer in a run whose download failed.
        auto* panel = getMainComponent();

        if (panel == nullptr)
            return;

        panel->clearPendingUpdateOffer();
    }

    imageVersionMajor = result.imageVersion.major;
    imageVersionMinor = result.imageVersion.minor;
    imageVersionPatch = result.imageVersion.patch;

    publishVisibleState();
}

firmware::Version NoiseControlApplication::MainWindow::getImageVersion() const
{
    return { imageVersionMajor, imageVersionMinor, imageVersionPatch };
}

void NoiseControlApplication::MainWindow::compareFirmwareVersions()
{
    // Model 0 compares "0.0.0" with the device (never newer: the device's version shows),
    // model 1 the image; any other model keeps what the panel had.
    const auto image = deviceModelCode == 0 ? firmware::Version { "0", "0", "0" } : getImageVersion();

    if (deviceModelCode == 0 || deviceModelCode == 1)
    {
        updatePanel.compareVersions (image.major, image.minor, image.patch,
                                     deviceVersionMajor, deviceVersionMinor, deviceVersionPatch);

        versionComparison = { updatePanel.isNewerVersionAvailable(), updatePanel.getShownVersionParts() };
    }
}

void NoiseControlApplication::MainWindow::offerUpdateIfDue (MainComponent& panel)
{
    if (! firmware::shouldOfferUpdate (downloadPending, deviceMajor, deviceMinor, devicePatch,
                                       deviceModelCode, panel.hasPendingUpdateOffer()))
        return;

    panel.clearPendingUpdateOffer();
    juce::Logger::writeToLog (juce::String (deviceMajor) + juce::String (deviceMinor) + juce::String (devicePatch));
    onOpen = true;
    openUpdatePanel();
}

//==============================================================================
MainComponent* NoiseControlApplication::MainWindow::getMainComponent() const
{
    return dynamic_cast<MainComponent*> (getContentComponent());
}

bool NoiseControlApplication::MainWindow::applyLanguage()
{
    auto* panel = getMainComponent();

    if (panel == nullptr)
        return false;

    languageEnglish = languageButtonLook.english;
    languageButton.repaint();

    panel->setLanguage (languageEnglish);
    panel->applyLanguage();

    updatePanel.setEnglish (languageEnglish);

    if (languageEnglish)
        updatePanel.applyEnglishTexts();
    else
        updatePanel.applyChineseTexts();

    placeRestoreControls();

    if (languageEnglish)
    {
        factoryResetLabel.setText ("Factory Reset", juce::dontSendNotification);
        factoryResetLabel.setBounds (458, 86, 80, 17);
    }
    else
    {
        factoryResetLabel.setText (utf8 ("恢复默认"), juce::dontSendNotification);
        factoryResetLabel.setBounds (486, 86, 52, 17);
    }

    const auto& textFont = languageEnglish ? getLatinTypeface() : getChineseTypeface();
    factoryResetLabel.setFont (textFont.withHeight (16.0f));
    firmwareVersionLabel.setFont (textFont.withHeight (14.0f));

    if (connectedSeen && connectTicks > 5)
        showLinked();
    else
        showUnlinked();

    return languageEnglish;
}

void NoiseControlApplication::MainWindow::placeRestoreControls()
{
    // The button's picture and its width go together: the look follows the placement.
    restoreButtonLook.english = languageEnglish;
    restoreDefaultButton.repaint();

    if (languageEnglish)
    {
        restoreDefaultButton.setBounds (430, 81, 119, 28);
        resetIcon.setBounds (440, 88, 14, 14);
    }
    else
    {
        restoreDefaultButton.setBounds (457, 81, 92, 28);
        resetIcon.setBounds (466, 88, 14, 14);
    }
}

//==============================================================================
void NoiseControlApplication::MainWindow::addLanguageMenu()
{
    using ImageButtonPictures::apply;

    languageImage = storedImage (ResourceStore::language1x_png, ResourceStore::language1x_pngSize);
    dropDownImage = storedImage (ResourceStore::dropdown3x_png, ResourceStore::dropdown3x_pngSize);
    dropOnImage = storedImage (ResourceStore::Dropon_png, ResourceStore::Dropon_pngSize);
    highlightImage = storedImage (ResourceStore::labelshade_png, ResourceStore::labelshade_pngSize);

    // The overlay that closes the drop-down when the pointer leaves it: the overlay picture
    // made fully transparent (a copy: the cached picture is shared).
    dismissOverlayImage = storedImage (ResourceStore::overlay_png, ResourceStore::overlay_pngSize).createCopy();
    dismissOverlayImage.multiplyAllAlphas (0.0f);

    for (auto [child, id] : { std::pair<juce::Component*, const char*> { &languageButton, "languageButton" },
                              { &languageMenuBox, "languageMenuBox" }, { &languageIcon, "languageIcon" },
                              { &languageArrow, "languageArrow" }, { &languageHighlight, "languageHighlight" },
                              { &chineseEntryLabel, "chineseEntryLabel" }, { &englishEntryLabel, "englishEntryLabel" },
                              { &menuDismissOverlay, "menuDismissOverlay" } })
        child->setComponentID (id);

    languageButton.setLookAndFeel (&languageButtonLook);
    languageButton.setBounds (363, 17, 92, 26);
    languageButton.addMouseListener (this, true);
    addAndMakeVisible (languageButton);

    languageMenuBox.setBounds (363, 17, 92, 90);
    addChildComponent (languageMenuBox);

    apply (languageIcon, false, true, true, languageImage);
    languageIcon.setBounds (370, 22, 16, 16);
    languageIcon.addMouseListener (this, true);
    addAndMakeVisible (languageIcon);
    languageIcon.toFront (false);

    apply (languageArrow, false, true, true, dropDownImage);
    languageArrow.setBounds (433, 21, 20, 20);
    languageArrow.addMouseListener (this, true);
    addAndMakeVisible (languageArrow);
    languageArrow.toFront (false);

    apply (languageHighlight, false, true, true, highlightImage);
    languageHighlight.onClick = [this] { chooseLanguage(); };
    languageHighlight.addMouseListener (this, true);
    addChildComponent (languageHighlight);

    chineseEntryLabel.setText (utf8 ("简体中文"), juce::dontSendNotification);
    chineseEntryLabel.setFont (getChineseTypeface().withHeight (16.0f));
    englishEntryLabel.setText ("English", juce::dontSendNotification);
    englishEntryLabel.setFont (getLatinTypeface().withHeight (16.0f));

    for (auto* entry : { &chineseEntryLabel, &englishEntryLabel })
    {
        entry->setColour (juce::Label::textColourId, captionGrey);
        entry->setBorderSize ({});
        entry->addMouseListener (this, true);
        addChildComponent (entry);
    }

    chineseEntryLabel.setBounds (373, 50, 56, 17);
    englishEntryLabel.setBounds (373, 77, 48, 17);

    apply (menuDismissOverlay, false, true, true, dismissOverlayImage);
    menuDismissOverlay.setBounds (getLocalBounds());
    menuDismissOverlay.addMouseListener (this, true);
    addChildComponent (menuDismissOverlay);
}

void NoiseControlApplication::MainWindow::toggleLanguageMenu()
{
    // The update panel keeps the drop-down closed while it shows.
    if (updatePanel.isVisible())
        return;

    const bool opening = ! languageMenuBox.isVisible();
    languageButtonLook.menuOpen = opening;

    menuDismissOverlay.setVisible (! menuDismissOverlay.isVisible());
    languageMenuBox.setVisible (opening);

    // The entries and the button come above the overlay, so that the pointer on them does
    // not count as leaving the drop-down; the globe and the arrow stay on the button.
    for (auto* c : std::initializer_list<juce::Component*> { &chineseEntryLabel, &englishEntryLabel, &languageButton,
                                                              &languageIcon, &languageArrow })
        c->toFront (! englishEntryLabel.isVisible());

    chineseEntryLabel.setVisible (! chineseEntryLabel.isVisible());
    englishEntryLabel.setVisible (! englishEntryLabel.isVisible());

    ImageButtonPictures::apply (languageArrow, false, true, true, opening ? dropOnImage : dropDownImage);
    languageButton.repaint();

    placeRestoreControls();

    if (! opening)
        languageHighlight.setVisible (false);

    publishVisibleState();
}

void NoiseControlApplication::MainWindow::chooseLanguage()
{
    languageButtonLook.english = languageHighlight.getY() != chineseEntryLabel.getY() - 3;

    if (&languageButton.getLookAndFeel() != &languageButtonLook)
        languageButton.setLookAndFeel (&languageButtonLook);

    applyLanguage();
    toggleLanguageMenu();
}

bool NoiseControlApplication::MainWindow::languageMenuHandlesEnter (const juce::MouseEvent& e)
{
    auto* origin = e.originalComponent;
    bool handled = false;

    if (languageMenuBox.isVisible())
    {
        if (origin == &chineseEntryLabel || origin == &englishEntryLabel)
        {
            auto* entry = static_cast<juce::Label*> (origin);
            entry->setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));

            // 6.5 pixels left of the entry, truncated toward zero.
            languageHighlight.setBounds ((int) ((float) entry->getX() - 6.5f), entry->getY() - 3, 82, 24);
            languageHighlight.setVisible (true);
            languageHighlight.toFront (false);
            handled = true;
        }
        else if (origin == &menuDismissOverlay)
        {
            toggleLanguageMenu();
            handled = true;
        }
    }
    else if (origin == &languageButton || origin == &languageIcon || origin == &languageArrow)
    {
        toggleLanguageMenu();
        handled = true;
    }

    // With the drop-down closed, the overlay waits directly behind the box for next time.
    if (! languageMenuBox.isVisible())
        menuDismissOverlay.toBehind (&languageMenuBox);

    return handled;
}

//==============================================================================
void NoiseControlApplication::MainWindow::timerCallback()
{
    // The toast of a restore ends at the first tick after it showed.
    if (toastButton.isVisible())
    {
        toastButton.setVisible (false);
        startTimer (tickPeriodMs);
        publishVisibleState();
        return;
    }

    auto* panel = getMainComponent();

    if (panel == nullptr)
        return;

    if (panel->isConnected())
    {
        connectedSeen = true;

        // No automatic offer while the update panel is open.
        if (updatePanel.isVisible())
            panel->clearPendingUpdateOffer();

        // The replies to the panel's reads at the connect are still arriving: copy the
        // version for six ticks before showing the link.
        if (connectTicks <= 5)
        {
            platform::sleepMilliseconds (20);
            copyDeviceVersion (*panel);
            ++connectTicks;
        }
        else
        {
            compareFirmwareVersions();
            offerUpdateIfDue (*panel);
            showLinked();
            updatePanelWhileLinked (*panel);

            if (! languageMenuBox.isVisible())
                updatePanelResultStep (*panel);
        }
    }
    else
    {
        connectedSeen = false;
        connectTicks = 0;

        if (deviceVersionMajor.isNotEmpty() || deviceVersionMinor.isNotEmpty() || deviceVersionPatch.isNotEmpty())
        {
            deviceVersionMajor.clear();
            deviceVersionMinor.clear();
            deviceVersionPatch.clear();
        }

        updatePanelOnLostLink (*panel);

        deviceVersionKnown = false;
        showUnlinked();
        updatePanelWhileUnlinked();
    }

    publishVisibleState();
}

void NoiseControlApplication::MainWindow::copyDeviceVersion (MainComponent& panel)
{
    deviceModelCode = panel.getModelCode();
    deviceVersionMajor = panel.getFirmwareVersionX();
    deviceVersionMinor = panel.getFirmwareVersionY();
    deviceVersionPatch = panel.getFirmwareVersionZ();

    deviceVersionKnown = deviceVersionMajor.isNotEmpty() && deviceVersionMinor.isNotEmpty()
                          && deviceVersionPatch.isNotEmpty();

    if (! deviceVersionKnown)
        deviceVersionMajor = deviceVersionMinor = deviceVersionPatch = "0";

    deviceMajor = firmware::leadingNumber (deviceVersionMajor);
    deviceMinor = firmware::leadingNumber (deviceVersionMinor);
    devicePatch = firmware::leadingNumber (deviceVersionPatch);
}

juce::String NoiseControlApplication::MainWindow::getDeviceVersionText() const
{
    return deviceVersionMajor + "." + deviceVersionMinor + "." + deviceVersionPatch;
}

void NoiseControlApplication::MainWindow::showLinked()
{
    updateButton.setEnabled (true);
    resetIcon.setEnabled (true);
    restoreDefaultButton.setEnabled (true);
    statusLinkedIcon.setVisible (true);
    statusUnlinkedIcon.setVisible (false);

    statusLabel.setFont ((languageEnglish ? getLatinTypeface() : getChineseTypeface()).withHeight (16.0f));
    statusLabel.setText (languageEnglish ? "Linked" : utf8 ("已连接"), juce::dontSendNotification);

    // A device that never answered the version read shows no version rather than "0.0.0".
    firmwareVersionLabel.setText ((languageEnglish ? "Firmware " : utf8 ("版本 ")) + getDeviceVersionText(),
                                  juce::dontSendNotification);
    firmwareVersionLabel.setVisible (deviceVersionKnown);
}

void NoiseControlApplication::MainWindow::showUnlinked()
{
    updateButton.setEnabled (false);
    resetIcon.setEnabled (false);
    restoreDefaultButton.setEnabled (false);
    statusLinkedIcon.setVisible (false);
    statusUnlinkedIcon.setVisible (true);
    firmwareVersionLabel.setVisible (false);

    statusLabel.setText (languageEnglish ? "No Link" : utf8 ("未连接"), juce::dontSendNotification);
    statusLabel.setFont ((languageEnglish ? getLatinTypeface() : getChineseTypeface()).withHeight (16.0f));
}

//==============================================================================
void NoiseControlApplication::MainWindow::factoryReset()
{
    auto* panel = getMainComponent();

    // Without a linked device there is nothing to restore, so nothing may be confirmed.
    if (panel == nullptr || ! panel->isConnected())
        return;

    panel->resetControlsToDefaults();

    // Gives the device time to restore its settings before the confirmation shows.
    platform::sleepMilliseconds (restorePauseMs);

    toastLook.english = languageEnglish;

    if (languageEnglish)
        toastButton.setBounds (171, 201, 232, 49);
    else
        toastButton.setBounds (209, 201, 156, 49);

    toastButton.setVisible (true);
    toastButton.toFront (false);

    // The next tick, two seconds from now, takes the toast down again.
    startTimer (toastPeriodMs);
    publishVisibleState();
}

void NoiseControlApplication::MainWindow::showResetHover (bool hovering)
{
    factoryResetLabel.setColour (juce::Label::textColourId, hovering ? juce::Colour (0xFFFFFFFF) : captionGrey);

    if (hovering)
        ImageButtonPictures::apply (resetIcon, false, true, true, resetOverImage);
    else
        ImageButtonPictures::apply (resetIcon, false, true, true, resetNormalImage, resetOverImage, resetOverImage);
}

void NoiseControlApplication::MainWindow::addUsbHint()
{
    // Shown while the pointer is on the update panel's question mark.
    usbHintPopup.setComponentID ("usbHintPopup");
    addChildComponent (usbHintPopup);
}

void NoiseControlApplication::MainWindow::showUsbHint (bool show)
{
    if (show)
    {
        // The hint speaks the language selected in the drop-down.
        usbHintPopup.english = languageButtonLook.english;
        usbHintPopup.setBounds (233, 132, 286, usbHintPopup.english ? 133 : 64);
        usbHintPopup.setVisible (true);
        usbHintPopup.toFront (false);
    }
    else
    {
        usbHintPopup.setVisible (false);
    }

    publishVisibleState();
}

void NoiseControlApplication::MainWindow::mouseEnter (const juce::MouseEvent& e)
{
    if (languageMenuHandlesEnter (e))
        return;

    if (e.originalComponent == &questionIcon && ! usbHintPopup.isVisible())
        showUsbHint (true);

    if ((e.originalComponent == &factoryResetLabel || e.originalComponent == &resetIcon)
          && connectedSeen && ! updatePanel.isVisible())
        showResetHover (true);
}

void NoiseControlApplication::MainWindow::mouseExit (const juce::MouseEvent& e)
{
    if (e.originalComponent == &languageHighlight)
    {
        chineseEntryLabel.setColour (juce::Label::textColourId, captionGrey);
        englishEntryLabel.setColour (juce::Label::textColourId, captionGrey);
        languageHighlight.setVisible (false);
    }

    if (e.originalComponent == &questionIcon && usbHintPopup.isShowing())
        showUsbHint (false);

    if (e.originalComponent == &factoryResetLabel || e.originalComponent == &resetIcon)
        showResetHover (false);
}

void NoiseControlApplication::MainWindow::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent == &factoryResetLabel && connectedSeen && ! updatePanel.isVisible())
        factoryReset();
}

//==============================================================================
void NoiseControlApplication::MainWindow::paint (juce::Graphics& g)
{
    // The whole window, title bar included, is the background picture; the framework's
    // own title-bar drawing is left out. Every repaint of a control shows the window
    // beneath it, so the picture (three times the window's size) is scaled once, for the
    // window's size and the screen's pixel scale, and then only copied.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = juce::roundToInt ((float) getWidth() * scale);
    const auto pixelHeight = juce::roundToInt ((float) getHeight() * scale);

    if (scaledBackground.getWidth() != pixelWidth || scaledBackground.getHeight() != pixelHeight)
    {
        scaledBackground = juce::Image (juce::Image::ARGB, juce::jmax (1, pixelWidth), juce::jmax (1, pixelHeight), true);
        juce::Graphics sg (scaledBackground);
        sg.drawImage (background, scaledBackground.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        sg.addTransform (juce::AffineTransform::scale (scale));
        sg.drawImage (logo, juce::Rectangle<float> (12.0f, 17.0f, 93.0f, 27.0f), juce::RectanglePlacement::stretchToFit);
        sg.setColour (juce::Colour (0xff808080).withMultipliedAlpha (0.4f));
        sg.drawLine (497.0f, 23.0f, 497.0f, 38.0f);
    }

    g.drawImage (scaledBackground, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void NoiseControlApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

//==============================================================================
void NoiseControlApplication::MainWindow::publishVisibleState()
{
    if (! visibleStateReport.isEnabled())
        return;

    auto* panel = getMainComponent();

    const auto panelChild = [panel] (const char* id) { return panel != nullptr ? panel->findChildWithID (id) : nullptr; };
    const auto flag = [] (bool value) { return juce::String (value ? "1" : "0"); };
    const auto isShowing = [&] (const char* id) { auto* c = panelChild (id); return c != nullptr && c->isVisible(); };
    const auto switchState = [&] (const char* id)
    {
        auto* toggle = dynamic_cast<MyToggleButton*> (panelChild (id));
        return juce::String (toggle == nullptr ? "" : (toggle->isOn() ? "on" : "off"));
    };
    const auto visibleLabelText = [&] (std::initializer_list<const char*> ids)
    {
        for (auto* id : ids)
            if (auto* label = dynamic_cast<juce::Label*> (panelChild (id)); label != nullptr && label->isVisible())
                return label->getText();

        return juce::String();
    };

    juce::StringPairArray state;
    state.set ("status", statusLabel.getText());
    state.set ("statusIcon", statusLinkedIcon.isVisible() ? "linked" : (statusUnlinkedIcon.isVisible() ? "unlinked" : "none"));
    state.set ("firmware", firmwareVersionLabel.isVisible() ? firmwareVersionLabel.getText() : juce::String());
    state.set ("restoreEnabled", flag (restoreDefaultButton.isEnabled()));
    state.set ("toast", toastButton.isVisible() ? CustomtextButtonLookAndFeel_V1::captionFor (toastLook.english) : juce::String());
    // The window's own tick period: a toast stays until the next tick.
    state.set ("tickMs", juce::String (getTimerInterval()));
    state.set ("panelEnabled", flag (panel != nullptr && panel->isEnabled()));
    state.set ("noiseCancelling", isShowing ("onKnob") ? "on" : "off");
    state.set ("switchLabel", visibleLabelText ({ "onLabel", "offLabel" }));
    state.set ("monitor", switchState ("monitorToggle"));
    state.set ("enhancement", switchState ("enhancementToggle"));
    state.set ("gain", panel != nullptr ? juce::String (panel->getGain()) : juce::String());
    state.set ("language", TransparentButtonLookAndFeel::captionFor (languageButtonLook.english));
    state.set ("languageMenu", languageMenuBox.isVisible() ? "open" : "closed");
    state.set ("title", visibleLabelText ({ "titleLabel" }));
    state.set ("resetCaption", factoryResetLabel.getText());
    state.set ("imageVersion", getImageVersion().toString());
    state.set ("updatePanelRequests", juce::String (updatePanelRequests));
    publishUpdatePanelState (state);
    state.set ("questionIcon", questionIcon.isVisible() ? "shown" : "hidden");
    state.set ("usbHint", usbHintPopup.isVisible() ? TransparentButtonLookAndFeel::captionFor (usbHintPopup.english)
                                                   : juce::String());
    state.set ("languageHighlight", ! languageHighlight.isVisible() ? juce::String ("hidden")
                                    : languageHighlight.getY() == chineseEntryLabel.getY() - 3 ? chineseEntryLabel.getText()
                                                                                               : englishEntryLabel.getText());

    if (pointerWatch != nullptr)
    {
        state.set ("pointer", pointerWatch->getPosition());
        state.set ("pointerReleases", juce::String (pointerWatch->getReleases()));
    }

    visibleStateReport.publish (state);
}
