#pragma once

#include "app/NoiseControlApplication.h"
#include "app/VisibleStateReport.h"

/**
    The program's only top-level window: fixed size (575 x 462), its own 62-pixel title bar
    with a minimise and a close button, the panel background and the maker's logo.

    Its content is the control panel (MainComponent), which starts the device link while the
    window is being built. The window places its own controls on itself at fixed positions:
    the product name with the microphone picture, the link status (a dark plate, a status
    dot and "Linked" or "No Link"), the device's firmware version, the update button, and
    the restore of the default settings (a button with an icon and a caption) with its
    two-second toast.

    A 200 ms timer keeps the link status in step with the control panel. For the first six
    ticks after a connect it only copies the device's firmware version and model code from
    the panel (the replies to the panel's reads are still arriving); from the seventh tick on
    it shows the linked state.

    The language is the window's flag languageEnglish (true until language switching lets
    the user choose); applyLanguage sets every text and font of the window and the panel
    for it.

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

    /** Sets every text and font of the window and the control panel for languageEnglish. */
    void applyLanguage();

    /** The device firmware version as the tick last copied it ("0" for each part when the
        panel had none), and the model code. */
    juce::String getDeviceVersionText() const;
    int getDeviceModelCode() const noexcept           { return deviceModelCode; }

    /** True while the last tick found the panel linked. */
    bool hasSeenConnection() const noexcept           { return connectedSeen; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void closeButtonPressed() override;

private:
    //==============================================================================
    void timerCallback() override;
    void copyDeviceVersion (MainComponent&);
    void showLinked();
    void showUnlinked();
    void showResetHover (bool hovering);
    void publishVisibleState();

    class PlainWindowLook;
    class PlainToastLook;

    //==============================================================================
    juce::String deviceVersionMajor, deviceVersionMinor, deviceVersionPatch;
    int deviceModelCode = 0;
    int connectTicks = 0;
    bool deviceVersionKnown = false;

    juce::TextButton restoreDefaultButton, toastButton;

    std::unique_ptr<PlainWindowLook> windowLook;
    std::unique_ptr<PlainToastLook> toastLook;

    bool languageEnglish = true;
    bool connectedSeen = false;

    juce::Label statusLabel, productNameLabel, factoryResetLabel, firmwareVersionLabel;

    juce::Image background, logo, scaledBackground;
    juce::Image microphoneImage, statusPlateImage, statusLinkedImage, statusUnlinkedImage,
                updateImage, updateOverImage, resetNormalImage, resetOverImage;

    juce::ImageButton updateButton, microphoneIcon, statusBackground,
                      statusLinkedIcon, statusUnlinkedIcon, resetIcon;

    VisibleStateReport visibleStateReport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
