#include "app/MainComponent.h"

#include "app/ControlPanelFonts.h"
#include "app/ImageButtonPictures.h"
#include "app/NoiseControlApplication.h"
#include "app/StoredLayoutResources.h"
#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"
#include "platform/Platform.h"
#include "resources/ResourceStore.h"

namespace
{
    namespace Id = DeviceProtocol::ParameterId;

    constexpr int minimumGain = 1;
    constexpr int maximumGain = 100;

    const juce::Colour onTrackTint { 0xFFFFA500 };

    juce::String utf8 (const char* text)    { return juce::String::fromUTF8 (text); }
}

//==============================================================================
MainComponent::MainComponent()
{
    gainEditorLook.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFF6B436));
    gainEditorLook.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFF30333F));

    setSize (573, 398);

    buildGainLayout();

    offKnobImage = juce::ImageCache::getFromMemory (ResourceStore::off1x_png, ResourceStore::off1x_pngSize);
    onKnobImage  = juce::ImageCache::getFromMemory (ResourceStore::off1x_png, ResourceStore::off1x_pngSize);
    trackImage   = juce::ImageCache::getFromMemory (ResourceStore::blackbtn_png, ResourceStore::blackbtn_pngSize);
    loadGainImages();

    // Each child carries its member name as its id, so the window's state report and the
    // tests can find it.
    for (auto [child, id] : { std::pair<juce::Component*, const char*> { &titleLabel, "titleLabel" },
                              { &offKnob, "offKnob" }, { &offTrack, "offTrack" },
                              { &onKnob, "onKnob" }, { &onTrack, "onTrack" },
                              { &onLabel, "onLabel" }, { &offLabel, "offLabel" },
                              { &monitorToggle, "monitorToggle" },
                              { &enhancementToggle, "enhancementToggle" },
                              { &gainLabel, "gainLabel" }, { &decreaseButton, "decreaseButton" },
                              { &increaseButton, "increaseButton" } })
        child->setComponentID (id);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (offKnob);
    addAndMakeVisible (offTrack);
    addAndMakeVisible (gainLabel);
    addAndMakeVisible (decreaseButton);
    addAndMakeVisible (increaseButton);
    addAndMakeVisible (monitorToggle);
    addAndMakeVisible (enhancementToggle);

    addChildComponent (onKnob);
    addChildComponent (onTrack);
    addChildComponent (onLabel);
    addChildComponent (offLabel);

    for (auto* button : { &offTrack, &onTrack, &onKnob, &offKnob })
        button->onClick = [this] { toggleNoiseCancelling(); };

    decreaseButton.onClick = [this] { decreaseGain(); };
    increaseButton.onClick = [this] { increaseGain(); };
    gainLabel.onEditorShow = [this] { prepareGainEditor(); };
    gainLabel.onTextChange = [this] { keepGainTextNotEmpty(); };

    monitorToggle.onClick     = [this] { sendMonitorState(); };
    enhancementToggle.onClick = [this] { sendEnhancementState(); };

    offLabel.setVisible (offKnob.isVisible());
    onLabel.setVisible (onKnob.isVisible());

    connectDevice();
    updateGainLabel();

    juce::Logger::outputDebugString ("Maincomponent");
}

MainComponent::~MainComponent()
{
    // The gain number's look is a member declared after the label.
    gainLabel.setLookAndFeel (nullptr);
    cancelGainDebounce();
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    // A faint line along the top edge, under the title bar.
    g.setColour (juce::Colour (0xFF555555));
    g.setOpacity (0.2f);
    g.fillRect (0, 0, getWidth(), 1);
}

void MainComponent::resized()
{
    guiBuilder.layoutToParent();

    titleLabel.setBounds (40, 60, 281, 27);
    offKnob.setBounds (45, 100, 32, 32);
    onKnob.setBounds (77, 100, 32, 32);
    offLabel.setBounds (46, 100, 30, 30);
    onLabel.setBounds (78, 100, 30, 30);
    offTrack.setBounds (45, 106, 64, 20);
    onTrack.setBounds (45, 106, 64, 20);

    layOutGainControls();
}

void MainComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &onLabel || e.eventComponent == &offLabel)
        toggleNoiseCancelling();
    else if (e.eventComponent == &gainLabel)
        openGainEditor();
}

//==============================================================================
void MainComponent::connectDevice()
{
    deviceComm.reset();
    deviceComm = std::make_unique<DeviceComm>();

    DeviceComm::reportCallback     = handleDeviceReport;
    DeviceComm::connectionCallback = handleConnectionChanged;

    deviceComm->startThreads();

    juce::Logger::outputDebugString ("connectproduct");
}

void MainComponent::applyConnectionChange (bool deviceOpened)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Both run in full at every link change, also when the panel is already in that state
    // (a failed write closes the device and the scanner opens it again).
    if (deviceOpened)
        synchroniseWithDevice();
    else
        resetWhileUnlinked();
}

void MainComponent::synchroniseWithDevice()
{
    unlinkedResetShown = false;

    // The read-back below holds the message thread for about 1.4 s: show the window as
    // it is first (at start-up it has not been painted at all yet).
    paintWindowNow();

    connected = true;
    pendingUpdateOffer = true;

    // Read the device's state back. The replies arrive on the reader and are
    // dispatched once this handler has returned, in the order the device sent them.
    for (int i = 0; i < 3; ++i)
    {
        deviceComm->sendReadCommand (Id::firmwareVersion, 3);
        platform::sleepMilliseconds (100);
        deviceComm->sendReadCommand (Id::noiseCancellation, 2);
        platform::sleepMilliseconds (100);
    }

    deviceComm->sendReadCommand (Id::deviceInformation, 3);
    platform::sleepMilliseconds (100);
    deviceComm->sendQueryCommand (Id::monitor);
    deviceComm->sendQueryCommand (Id::enhancement);

    if (heartbeatRunning)
        reconnected = true;

    deviceComm->setHeartbeatValue (DeviceProtocol::heartbeatValue);
    heartbeatRunning = true;

    updateControlImages();
    applyLanguage();

    offKnob.setEnabled (true);
    offTrack.setEnabled (true);
    addMouseListener (this, true);
    enableGainControls();

    for (auto* toggle : { &monitorToggle, &enhancementToggle })
    {
        toggle->setEnabled (true);
        toggle->setInteractive (true);
    }

    platform::sleepMilliseconds (200);
    setEnabled (true);
}

void MainComponent::resetWhileUnlinked()
{
    connected = false;
    noiseCancellingOn = false;

    // Nothing done because the link went down may reach the device: a loose cable can
    // bring it back within a debounce, and the gain shown here is no gain of the device's.
    // So a send still waiting is dropped, and the slider goes to 1 with a synchronous
    // notification, which runs gainChanged now, while unlinked (it sends nothing then),
    // and takes the place of any change notification still queued for the slider: no
    // queued change can read the 1 later, once the device is back.
    cancelGainDebounce();
    showGain (minimumGain, juce::sendNotificationSync);
    updateNoiseCancellingView();

    offKnob.setEnabled (false);
    offTrack.setEnabled (false);
    removeMouseListener (this);

    updateControlImages();
    applyLanguage();
    setEnabled (false);

    for (auto* toggle : { &monitorToggle, &enhancementToggle })
    {
        toggle->setInteractive (false);
        toggle->setOff();
    }

    firmwareMajor.clear();
    firmwareMinor.clear();
    firmwarePatch.clear();

    // The heartbeat keeps running: its requests find no device until one is opened again.
    // While no device is present this runs at every scanner pass; once the reset is on
    // the screen, the steps above change nothing and the panel needs no new painting.
    if (! unlinkedResetShown)
        repaint();

    unlinkedResetShown = true;
}

void MainComponent::applyDeviceReport (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                                       juce::int16 w3, juce::uint16 w4)
{
    JUCE_ASSERT_MESSAGE_THREAD

    switch (parameterId)
    {
        case Id::deviceInformation:
            if (w1 != 3)
                return;

            juce::Logger::outputDebugString (">>>>>>" + juce::String (w2) + juce::String (w3)
                                             + juce::String (w4) + ">>>>>>>");

            if (w4 == DeviceProtocol::modelWord01)
                modelCode = 1;
            else if (w4 == DeviceProtocol::modelWord11)
                modelCode = 11;

            return;

        case Id::firmwareVersion:
            if (w1 != 3)
                return;

            firmwareMajor = juce::String (w2);
            firmwareMinor = juce::String (w3);
            firmwarePatch = juce::String (w4);
            return;

        case Id::noiseCancellation:
            if (w1 == 2)                           // read reply: count, state, gain
                noiseCancellingOn = (w2 != 0);
            else if (w2 == Id::gain)         // notification: state, 0x2028, gain
                noiseCancellingOn = (w1 != 0);
            else
                return;

            showGain (w3, juce::sendNotificationAsync);
            updateNoiseCancellingView();
            return;

        case Id::enhancement:
            if (w1 == 1)
                enhancementToggle.setOn();
            else
                enhancementToggle.setOff();

            return;

        case Id::monitor:
            if (w1 == DeviceProtocol::monitorOff)
                monitorToggle.setOff();
            else
                monitorToggle.setOn();

            return;

        default:
            return;
    }
}

void MainComponent::paintWindowNow()
{
    if (auto* peer = getPeer())
    {
        getTopLevelComponent()->repaint();
        peer->performAnyPendingRepaintsNow();

        // Asking the window system where the pointer is waits for its answer, and so hands
        // over the drawing still waiting in the connection's buffer.
        juce::Desktop::getMousePosition();
    }
}

void MainComponent::showGain (int newGain, juce::NotificationType notification)
{
    // A device may report a gain outside the range it accepts; keep the shown gain, and
    // every request made from it, inside 1 to 100.
    gain = juce::jlimit (minimumGain, maximumGain, newGain);

    if (auto* slider = findGainSlider())
        slider->setValue (gain, notification);
}

//==============================================================================
void MainComponent::toggleNoiseCancelling()
{
    noiseCancellingOn = ! noiseCancellingOn;
    updateNoiseCancellingView();
    deviceComm->sendSetCommand (Id::noiseCancellation, offTrack.isVisible() ? 0 : 1);
}

void MainComponent::updateNoiseCancellingView()
{
    offTrack.setVisible (! noiseCancellingOn);
    offKnob.setVisible (! noiseCancellingOn);
    onKnob.setVisible (noiseCancellingOn);
    onTrack.setVisible (noiseCancellingOn);

    if (noiseCancellingOn)
        onTrack.toBehind (&onKnob);
    else
        offTrack.toBehind (&offKnob);

    updateGainLabel();

    if (auto* slider = findGainSlider())
        slider->setEnabled (noiseCancellingOn);

    updateGainSliderImages();

    offLabel.setVisible (offKnob.isVisible());
    onLabel.setVisible (onKnob.isVisible());

    enableGainControls();
}

void MainComponent::updateControlImages()
{
    using ImageButtonPictures::apply;

    apply (offKnob,        false, false, false, offKnobImage);
    apply (offTrack,       false, true,  true,  trackImage);
    apply (decreaseButton, false, true,  true,  decreaseNormalImage, decreaseOverImage, decreaseDownImage);
    apply (increaseButton, false, true,  true,  increaseNormalImage, increaseOverImage, increaseDownImage);
    apply (onKnob,         false, false, false, onKnobImage);
    apply (onTrack,        false, true,  true,  trackImage, onTrackTint);

    offTrack.toBehind (&offKnob);
    onTrack.toBehind (&onKnob);

    if (auto* slider = findGainSlider())
        slider->setEnabled (onTrack.isVisible());
}

void MainComponent::sendMonitorState()
{
    deviceComm->sendSetCommand (Id::monitor, monitorToggle.isOn() ? DeviceProtocol::monitorOn : DeviceProtocol::monitorOff);
}

void MainComponent::sendEnhancementState()
{
    deviceComm->sendSetCommand (Id::enhancement, enhancementToggle.isOn() ? 1 : 0);
}

void MainComponent::resetControlsToDefaults()
{
    deviceComm->sendSetCommand (Id::restoreDefaults, 1);

    noiseCancellingOn = false;
    updateNoiseCancellingView();

    monitorToggle.setOn();
    enhancementToggle.setOff();
}

//==============================================================================
void MainComponent::setLanguage (bool english)
{
    languageEnglish = english;
    monitorToggle.getLook().setLanguageEnglish (english);
    enhancementToggle.getLook().setLanguageEnglish (english);
}

void MainComponent::applyLanguage()
{
    const auto& textFont = languageEnglish ? ControlPanelFonts::getLatinTypeface()
                                           : ControlPanelFonts::getChineseTypeface();

    titleLabel.setFont (textFont.withHeight (27.0f));
    titleLabel.setText (languageEnglish ? "Noise Cancelling" : utf8 ("降噪"), juce::dontSendNotification);
    offLabel.setText (languageEnglish ? "OFF" : utf8 ("关"), juce::dontSendNotification);
    onLabel.setText (languageEnglish ? "ON" : utf8 ("开"), juce::dontSendNotification);
    onLabel.setFont (textFont.withHeight (16.0f));
    offLabel.setFont (textFont.withHeight (16.0f));

    monitorToggle.setButtonText (languageEnglish ? "Monitor switch" : utf8 ("监听开关"));
    monitorToggle.setBounds (40, 22, languageEnglish ? 140 : 90, 20);
    enhancementToggle.setButtonText (languageEnglish ? "Sound enhancement" : utf8 ("声音增强"));
    enhancementToggle.setBounds (monitorToggle.getRight() + 20, 22, languageEnglish ? 160 : 90, 20);

    // Bold, drawn by the title's look: a bold font would lose the stored typeface.
    titleLabel.setLookAndFeel (&titleLook);
    titleLabel.setJustificationType (juce::Justification::left);

    // The two switch captions end up on top, "OFF" above "ON"; when they already are,
    // bringing them forward again would only repaint them.
    const auto& children = getChildren();
    const auto captionsOnTop = children.size() >= 2 && children.getLast() == &offLabel
                            && children[children.size() - 2] == &onLabel;

    for (auto* label : { &onLabel, &offLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (0xFF000000));
        label->setJustificationType (juce::Justification::centred);

        if (! captionsOnTop)
            label->toFront (false);
    }
}

//==============================================================================
void MainComponent::startHeartbeat()
{
    if (heartbeatRunning)
        return;

    deviceComm->setHeartbeatValue (DeviceProtocol::heartbeatValue);
    heartbeatRunning = true;
}

void MainComponent::pauseHeartbeat()
{
    if (! heartbeatRunning)
        return;

    // The heart timer keeps running but sends nothing; the device stays open, so the
    // updater can take it over.
    deviceComm->setHeartbeatValue (0);
    heartbeatRunning = false;
    platform::sleepMilliseconds (500);
}

//==============================================================================
int MainComponent::getModelCode() const
{
    juce::Logger::outputDebugString ("modelcode:" + juce::String (modelCode));
    return modelCode;
}

juce::String MainComponent::getFirmwareVersionX() const
{
    juce::Logger::outputDebugString ("x1=" + firmwareMajor);
    return firmwareMajor;
}

juce::String MainComponent::getFirmwareVersionY() const
{
    juce::Logger::outputDebugString ("y1=" + firmwareMinor);
    return firmwareMinor;
}

juce::String MainComponent::getFirmwareVersionZ() const
{
    juce::Logger::outputDebugString ("z1=" + firmwarePatch);
    return firmwarePatch;
}

//==============================================================================
void handleConnectionChanged (bool deviceOpened)
{
    if (auto* panel = getMainComponent())
        panel->applyConnectionChange (deviceOpened);
}

void handleDeviceReport (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                         juce::int16 w3, juce::uint16 w4, juce::int16)
{
    if (auto* panel = getMainComponent())
        panel->applyDeviceReport (parameterId, w1, w2, w3, w4);
}
