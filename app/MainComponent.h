#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/ControlPanelLooks.h"
#include "app/EmboldenedLabelLook.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/items/CustomSliderLookAndFeel.h"

class DeviceComm;

//==============================================================================
/**
    The control panel: the main window's content, 573 by 398 pixels.

    It holds the noise-cancellation switch (a knob on a track, made of four picture buttons
    and the two labels ON and OFF), the panel's title, and the monitor and sound-enhancement
    switches. Clicks become set requests through the panel's own DeviceComm; the device's
    reports come back through handleDeviceReport and handleConnectionChanged and are shown
    here. Everything runs on the message thread.

    Link life cycle: the panel starts the device link at the end of its constructor. Every
    time a device is opened it reads the device's state back (firmware version, noise
    cancellation and gain, device information, monitor, enhancement), starts the 700 ms
    heartbeat and enables itself. Every time a scan finds no device it resets itself to the
    unlinked look and disables itself. The main window reads the link state, the firmware
    version and the model code through the getters below.

    The gain controls sit below the switch: the gain slider (1 to 100) with its scale
    labels "1" and "100", built from the stored layout "panel_xml" by the panel's own
    layout-engine instance; the large gain number, which can be typed into; and two step
    buttons. They act only while noise cancellation is on. Every change of the slider
    (a drag, a step, a typed number, a reported gain) restarts a short debounce, and the
    gain goes to the device once the changes stop: 60 ms after the last one, or 1000 ms
    while the number is being typed.

    @see MyToggleButton, DeviceComm, handleConnectionChanged, handleDeviceReport
*/
class MainComponent  : public juce::Component,
                       private juce::Timer
{
public:
    //==============================================================================
    /** Builds the panel and starts the device link. */
    MainComponent();

    /** Stops the device link (this can wait for its jobs) and closes the device. */
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Clicks on the ON and OFF labels reach the panel here while a device is linked. */
    void mouseDown (const juce::MouseEvent&) override;

    //==============================================================================
    /** Creates a new device link (dropping a previous one), installs the two callbacks
        and starts the link's scanner and reader. */
    void connectDevice();

    /** A link change from the device link: true = a device was opened (the whole
        synchronisation runs, blocking the message thread for about 1.4 s), false = a scan
        found no device (the panel resets itself). */
    void applyConnectionChange (bool deviceOpened);

    /** A report from the device, dispatched on its parameter id; the words are those the
        device link hands on (0 where the report kind does not carry them). */
    void applyDeviceReport (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                            juce::int16 w3, juce::uint16 w4);

    //==============================================================================
    /** Flips noise cancellation, shows it and sends it to the device. */
    void toggleNoiseCancelling();

    /** Shows the switch (and the state of the controls that follow it) for the current
        noise-cancellation state. */
    void updateNoiseCancellingView();

    /** (Re)applies the switch's pictures; done on every link change. */
    void updateControlImages();

    /** Sends the monitor switch's state (on 2000, off 3000). */
    void sendMonitorState();

    /** Sends the enhancement switch's state (on 1, off 0). */
    void sendEnhancementState();

    /** Sends the restore of the device's default settings and shows the defaults:
        noise cancellation off, monitor on, enhancement off. The gain stays. */
    void resetControlsToDefaults();

    //==============================================================================
    /** Chooses the language (true = English) for the panel and its switches' looks. */
    void setLanguage (bool english);

    /** Applies texts, fonts and the switches' bounds for the chosen language. */
    void applyLanguage();

    bool isLanguageEnglish() const noexcept             { return languageEnglish; }

    //==============================================================================
    /** The gain slider of the stored layout ("slider_gain"), or null when the layout
        has none; every gain step that needs the slider is skipped then. */
    juce::Slider* findGainSlider() const;

    /** The "gain_change" action: the slider's value changed (a drag, a step, a device
        report, a typed number). Takes the gain over and restarts the debounce: 60 ms, or
        1000 ms while the gain number is being edited (the number is then left alone).
        While no device is linked a change is shown but never sent. */
    void gainChanged();

    /** The step buttons: one down or up, never below 1 or above 100, and only while
        noise cancellation is on. The slider follows, and its change sends the gain. */
    void decreaseGain();
    void increaseGain();

    /** Shows the gain number, editable with one click exactly while noise cancellation
        is on. */
    void updateGainLabel();

    /** Gives the slider its look for the noise-cancellation state: the orange thumb while
        on, the grey one while off. */
    void updateGainSliderImages();

    /** The wait of the gain send that the debounce holds, in milliseconds (60, or 1000
        while the number is being typed), or 0 when no send is waiting. */
    int getPendingGainSendWait() const noexcept;

    /** With true, the debounce no longer ends by the clock: a waiting send goes out only
        through sendPendingGain(). For a caller that drives the debounce itself (a test on
        a machine too busy to keep time); false goes back to the clock. */
    void setGainDebounceDrivenByCaller (bool drivenByCaller);

    /** Ends the debounce now: a waiting send goes out, as when its wait is over. */
    void sendPendingGain();

    //==============================================================================
    /** Restarts the heartbeat (after a firmware update); does nothing while it runs. */
    void startHeartbeat();

    /** Pauses the heartbeat (before a firmware update) and waits 500 ms; the device stays
        open. Does nothing, without waiting, while it is already paused. */
    void pauseHeartbeat();

    //==============================================================================
    bool isConnected() const noexcept                   { return connected; }
    bool isHeartbeatRunning() const noexcept            { return heartbeatRunning; }
    bool isNoiseCancellingOn() const noexcept           { return noiseCancellingOn; }
    int getGain() const noexcept                        { return gain; }

    /** The model code the device reported (1 or 11), or 0; logged as "modelcode:". */
    int getModelCode() const;

    /** The device's firmware version numbers as decimal texts, empty while unlinked;
        logged as "x1=", "y1=" and "z1=". */
    juce::String getFirmwareVersionX() const;
    juce::String getFirmwareVersionY() const;
    juce::String getFirmwareVersionZ() const;

    /** Set at every connect; cleared when the window has made or dropped its automatic
        update offer, or when the firmware download failed. */
    bool hasPendingUpdateOffer() const noexcept         { return pendingUpdateOffer; }
    void clearPendingUpdateOffer() noexcept             { pendingUpdateOffer = false; }

    /** Set at a connect while the heartbeat was already running, that is a reconnect. */
    bool wasReconnected() const noexcept                { return reconnected; }
    void setReconnected (bool isReconnected) noexcept   { reconnected = isReconnected; }

private:
    //==============================================================================
    void timerCallback() override;

    void synchroniseWithDevice();
    void resetWhileUnlinked();

    /** Takes a gain the device reported (or 1 when the link is lost), kept inside 1 to
        100, and moves the gain slider to it; the slider's change runs gainChanged, like
        a user's move, at once or later as the notification says. */
    void showGain (int newGain, juce::NotificationType notification);

    /** Paints the whole window at once and hands the drawing to the window system. */
    void paintWindowNow();

    // The gain controls (MainComponentGainControl.cpp).
    void buildGainLayout();
    void loadGainImages();
    void layOutGainControls();
    void enableGainControls();
    void openGainEditor();
    void prepareGainEditor();
    void applyTypedGain();
    void keepGainTextNotEmpty();
    void startGainDebounce (int waitMs);
    void cancelGainDebounce();

    // Device state.
    bool connected = false;
    int gain = 1;
    bool noiseCancellingOn = false;
    bool heartbeatRunning = false;
    bool reconnected = false;
    bool pendingUpdateOffer = false;
    bool gainDebounceDrivenByCaller = false;
    int pendingGainSendWait = 0;
    juce::String firmwareMajor, firmwareMinor, firmwarePatch;
    int modelCode = 0;

    bool languageEnglish = true;

    // True while the reset of a lost link is on the screen, until the next connect.
    bool unlinkedResetShown = false;

    EmboldenedLabelLook titleLook;   // outlives the title that uses it
    juce::Label onLabel, offLabel, titleLabel, gainLabel;

    juce::Image offKnobImage, onKnobImage, trackImage;
    juce::Image thumbOnImage, thumbOffImage, sliderForeImage,
                decreaseNormalImage, decreaseOverImage, decreaseDownImage,
                increaseNormalImage, increaseOverImage, increaseDownImage;

    juce::ImageButton onKnob, offKnob, offTrack, onTrack, decreaseButton, increaseButton;

    MyToggleButton monitorToggle, enhancementToggle;

    MyLabelLookAndFeel gainEditorLook;
    tavrin::CustomSliderLookAndFeel sliderLookOn, sliderLookOff;

    std::unique_ptr<DeviceComm> deviceComm;

    // The layout-engine instance of the gain slider; the builder goes before the state.
    tavrin::GuiState guiState;
    tavrin::GuiBuilder guiBuilder { guiState };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

//==============================================================================
/** The device link's two process-wide callbacks. Each looks the control panel up at every
    call (getMainComponent) and does nothing when there is none, for instance when a report
    was still queued after the main window had closed. Message thread only. */
void handleConnectionChanged (bool deviceOpened);

void handleDeviceReport (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                         juce::int16 w3, juce::uint16 w4, juce::int16 unused);
