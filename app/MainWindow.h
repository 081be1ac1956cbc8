#pragma once

#include "app/EmboldenedLabelLook.h"
#include "app/LanguageMenuLooks.h"
#include "app/NoiseControlApplication.h"
#include "app/PointerWatch.h"
#include "app/UsbHintPopup.h"
#include "app/VisibleStateReport.h"
#include "app/WindowLooks.h"
#include "update/FirmwareDownload.h"
#include "update/UpdateComponent.h"

/**
    The program's only top-level window: fixed size (575 x 462), its own 62-pixel title bar
    with a minimise and a close button, the panel background and the maker's logo.

    Its content is the control panel (MainComponent), which starts the device link while the
    window is being built. The window places its own controls on itself at fixed positions:
    the product name with the microphone picture, the link status (a dark plate, a status
    dot and "Linked" or "No Link"), the device's firmware version, the update button, and
    the restore of the default settings (a button with an icon and a caption) with its
    two-second toast, and, while the update panel is open, a question mark that shows a
    hint about the USB cable while the pointer is on it.

    The window draws its own title bar (CustomTitleBarLookAndFeel: picture minimise and
    close buttons, no maximise button, no system frame); dragging the bare title area
    moves the window.

    A 200 ms timer keeps the link status in step with the control panel. For the first six
    ticks after a connect it only copies the device's firmware version and model code from
    the panel (the replies to the panel's reads are still arriving); from the seventh tick on
    it shows the linked state.

    The language is chosen from the drop-down under the language button (it opens when the
    mouse reaches the button and closes when it leaves the drop-down) and kept in the
    settings file "ZRV51 Noise Cancellation Tool.settings" in the roaming application-data
    folder, which the window reads while it is built and writes when it is destroyed.
    applyLanguage sets every text and font of the window and the panel for the choice.

    At the end of its construction the window starts the firmware download on a pool of
    one thread. The job hands its whole result to the message thread in one call; from
    the seventh tick after a connect on, the tick compares the image's version with the
    device's and, once per connection, offers the update to a device with old firmware.
    The destructor stops the job first, writes the settings and deletes the image.

    The update panel (updateComponent) lies over the content, hidden until the update
    button, the orange dot beside it (shown while a newer image is available) or the
    automatic offer opens it while a device is linked; a shade then dims the rest of the
    window. Its close button, a second click on the update button and a lost link close
    it again. The tick carries the link state into it (the retry button is active only
    while linked) and keeps its result screen up.

    @see NoiseControlApplication, MainComponent, getMainComponent
*/
class NoiseControlApplication::MainWindow  : public juce::DocumentWindow,
                                             private juce::Timer
{
public:
    //==============================================================================
    /** The size of the window's content, which the window adds its frame and title bar to. */
    static constexpr int contentWidth = 573;
    static constexpr int contentHeight = 398;
    static constexpr int titleBarHeight = 62;

    /** The tick's period, and how long the restore toast stays up. */
    static constexpr int tickPeriodMs = 200;
    static constexpr int toastPeriodMs = 2000;

    /** How long the restore of the defaults waits before it confirms. */
    static constexpr int restorePauseMs = 1200;

    //==============================================================================
    explicit MainWindow (const juce::String& title);
    ~MainWindow() override;

    //==============================================================================
    /** The control panel when it is the window's content, else null. */
    MainComponent* getMainComponent() const;

    /** Restores the device's default settings: the panel sends the request and shows the
        defaults, and after a pause a toast confirms it for two seconds. Nothing happens
        while no device is linked. */
    void factoryReset();

    /** Sets every text and font of the window and the control panel for the language
        chosen in the drop-down, which becomes languageEnglish; gives languageEnglish. With
        no control panel it changes nothing and gives false. */
    bool applyLanguage();

    /** Opens the language drop-down, or closes it when it is open. */
    void toggleLanguageMenu();

    /** Chooses the language under the drop-down's highlight and closes the drop-down. */
    void chooseLanguage();

    /** True when the window's language is English. */
    bool isLanguageEnglish() const noexcept           { return languageEnglish; }

    //==============================================================================
    /** Opens the update panel over the window while a device is linked (a second call
        closes it): it shows the version area with the button that fits. */
    void openUpdatePanel();

    /** Hides the update panel and ends any update in it; the orange dot comes back while
        a newer image is available. */
    void closeUpdatePanel();

    /** How many times the update panel opened in this run. */
    int getUpdatePanelRequestCount() const noexcept   { return updatePanelRequests; }

    updateComponent& getUpdatePanel() noexcept        { return updatePanel; }

    /** The image version the download delivered ("" for each part before then). */
    firmware::Version getImageVersion() const;

    /** True until a download has succeeded. */
    bool isDownloadPending() const noexcept           { return downloadPending; }

    /** The result of the last version comparison: whether the image is newer than the
        device's firmware, and the version the update panel is to show. */
    const firmware::VersionComparison& getVersionComparison() const noexcept   { return versionComparison; }

    /** The device firmware version as the tick last copied it ("0" for each part when the
        panel had none), and the model code. */
    juce::String getDeviceVersionText() const;
    int getDeviceModelCode() const noexcept           { return deviceModelCode; }

    /** True while the last tick found the panel linked. */
    bool hasSeenConnection() const noexcept           { return connectedSeen; }

    /** The display is gone and the program about to end: does what the destructor does
        that needs no window system. The download job is stopped, the settings are
        written, the image is deleted and a running updater is ended. */
    void finishWithoutDisplay();

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void closeButtonPressed() override;

private:
    //==============================================================================
    // The window's own controls sit on the window itself, over and beside the content,
    // so it adds them as plain children (a debug framework build hides these otherwise).
    using juce::Component::addAndMakeVisible;
    using juce::Component::addChildComponent;

    void timerCallback() override;
    void copyDeviceVersion (MainComponent&);
    void compareFirmwareVersions();
    void offerUpdateIfDue (MainComponent&);
    void downloadFirmware (juce::Component::SafePointer<MainWindow> window);
    void stopDownload();
    void applyDownloadResult (const firmware::DownloadResult&);
    void readSettings();
    void writeSettings();
    void addLanguageMenu();
    void placeRestoreControls();
    bool languageMenuHandlesEnter (const juce::MouseEvent&);
    void showLinked();
    void showUnlinked();
    void showResetHover (bool hovering);
    void addUsbHint();
    void showUsbHint (bool show);
    void publishVisibleState();

    // The update panel's controls and the tick's steps for it (MainWindowUpdatePanel.cpp).
    void addUpdatePanel();
    void addUpdatePanelHelpers();
    void addPanelShade();
    void updatePanelWhileLinked (MainComponent&);
    void updatePanelResultStep (MainComponent&);
    void updatePanelOnLostLink (MainComponent&);
    void updatePanelWhileUnlinked();
    void publishUpdatePanelState (juce::StringPairArray&) const;

    //==============================================================================
    std::unique_ptr<juce::ThreadPool> downloadPool;
    juce::String imageVersionMajor, imageVersionMinor, imageVersionPatch;

    juce::String deviceVersionMajor, deviceVersionMinor, deviceVersionPatch;
    int deviceModelCode = 0;
    int connectTicks = 0;
    int deviceMajor = 0, deviceMinor = 0, devicePatch = 0;
    bool deviceVersionKnown = false;

    juce::TextButton languageButton, restoreDefaultButton, toastButton;

    TransparentButtonLookAndFeel languageButtonLook;
    CustomtextButtonLookAndFeel restoreButtonLook;
    CustomtextButtonLookAndFeel_V1 toastLook;

    CustomPopupbox languageMenuBox;
    CustomTitleBarLookAndFeel titleBarLook;
    PopupComponent usbHintPopup;

    updateComponent updatePanel;

    bool languageEnglish = true;
    bool firstOpen = false;
    bool connectedSeen = false;
    bool downloadPending = false;
    bool onOpen = false;

    // The last comparison, as the update panel shows it.
    firmware::VersionComparison versionComparison;
    int updatePanelRequests = 0;

    EmboldenedLabelLook productNameLook;   // outlives the label that uses it
    juce::Label statusLabel, productNameLabel, chineseEntryLabel, englishEntryLabel,
                factoryResetLabel, firmwareVersionLabel;

    juce::Image background, logo, scaledBackground;
    juce::Image microphoneImage, statusPlateImage, statusLinkedImage, statusUnlinkedImage,
                updateImage, updateOverImage, resetNormalImage, resetOverImage,
                languageImage, dropDownImage, dropOnImage, highlightImage, dismissOverlayImage,
                panelCloseImage, panelCloseOverImage, questionImage, questionOverImage,
                updateDotImage, panelShadeImage;

    juce::ImageButton languageIcon, updateButton, panelCloseButton, languageArrow, languageHighlight,
                      menuDismissOverlay, questionIcon, microphoneIcon, statusBackground, statusLinkedIcon,
                      statusUnlinkedIcon, updateDot, resetIcon, panelShade;

    VisibleStateReport visibleStateReport;
    std::unique_ptr<PointerWatch> pointerWatch;     // only while the report is on

    std::unique_ptr<juce::PropertiesFile> settingsStore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
