// The control panel's gain control: the gain slider with its scale labels (built from the
// stored layout "panel_xml" by the panel's layout-engine instance), the gain number with
// its editor, the two step buttons and the debounce that sends the gain to the device.

#include "app/MainComponent.h"

#include "app/ControlPanelFonts.h"
#include "app/StoredLayoutResources.h"
#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"
#include "resources/ResourceStore.h"

namespace
{
    constexpr int lowestGain = 1;
    constexpr int highestGain = 100;

    /** The quiet time after the last slider change before the gain is sent; while the
        number is being typed the wait is longer, so a half-typed number is not sent. */
    constexpr int debounceMs = 60;
    constexpr int typingDebounceMs = 1000;

    constexpr int typedGainMaximumLength = 3;

    juce::Image storedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

//==============================================================================
void MainComponent::buildGainLayout()
{
    StoredLayoutResources::prepareLayoutEngine();

    guiBuilder.registerStandardLookAndFeels();
    guiBuilder.registerStandardFactories();
    guiState.setTriggerAction ("gain_change", [this] { gainChanged(); });
    guiState.loadGuiXml (ResourceStore::panel_xml);
    guiBuilder.buildUnderParent (*this);
}

void MainComponent::loadGainImages()
{
    using namespace ResourceStore;

    thumbOnImage        = storedImage (Sliderbutton_png, Sliderbutton_pngSize);
    thumbOffImage       = storedImage (Slideno1X_png, Slideno1X_pngSize);
    sliderForeImage     = storedImage (sliderbackground_png, sliderbackground_pngSize);
    decreaseNormalImage = storedImage (reduce_normal_png, reduce_normal_pngSize);
    decreaseOverImage   = storedImage (reduce_over_png, reduce_over_pngSize);
    decreaseDownImage   = storedImage (reduce_down_png, reduce_down_pngSize);
    increaseNormalImage = storedImage (increase_normal_png, increase_normal_pngSize);
    increaseOverImage   = storedImage (increase_over_png, increase_over_pngSize);
    increaseDownImage   = storedImage (increase_down_png, increase_down_pngSize);
}

void MainComponent::layOutGainControls()
{
    const auto h = getHeight();

    gainLabel.setBounds (220, h / 2 + 8, 133, 78);
    decreaseButton.setBounds (164, 2 * (h / 3) - 20, 32, 32);
    increaseButton.setBounds (377, 2 * (h / 3) - 20, 32, 32);
}

juce::Slider* MainComponent::findGainSlider() const
{
    return guiBuilder.findWidgetById<juce::Slider> ("slider_gain");
}

//==============================================================================
void MainComponent::gainChanged()
{
    auto* slider = findGainSlider();

    // While the number is being typed it shows what is typed, not the slider's value.
    if (gainLabel.getCurrentTextEditor() != nullptr)
    {
        if (slider != nullptr)
        {
            gain = (int) slider->getValue();
            juce::Logger::outputDebugString ("num=" + juce::String (gain));
        }

        if (connected)
            startGainDebounce (typingDebounceMs);

        return;
    }

    if (slider == nullptr)
        return;

    gain = (int) slider->getValue();
    updateGainLabel();

    // A change while unlinked (the lost link's reset to 1, or a change that was still
    // queued when the link went down) is only shown: the device may be back by the time
    // a debounce fires, and it must keep the gain it has.
    if (! connected)
        return;

    // Restarting a running timer restarts its countdown: a run of changes sends once.
    startGainDebounce (debounceMs);
}

void MainComponent::startGainDebounce (int waitMs)
{
    pendingGainSendWait = waitMs;

    if (! gainDebounceDrivenByCaller)
        startTimer (waitMs);
}

void MainComponent::cancelGainDebounce()
{
    pendingGainSendWait = 0;
    stopTimer();
}

int MainComponent::getPendingGainSendWait() const noexcept
{
    return pendingGainSendWait;
}

void MainComponent::setGainDebounceDrivenByCaller (bool drivenByCaller)
{
    gainDebounceDrivenByCaller = drivenByCaller;

    if (pendingGainSendWait > 0)
    {
        if (drivenByCaller)
            stopTimer();
        else
            startTimer (pendingGainSendWait);
    }
}

void MainComponent::sendPendingGain()
{
    if (pendingGainSendWait == 0)
        return;

    cancelGainDebounce();

    if (connected)
        deviceComm->sendSetCommand (DeviceProtocol::ParameterId::gain, gain);
}

void MainComponent::timerCallback()
{
    stopTimer();
    sendPendingGain();
}

void MainComponent::decreaseGain()
{
    if (gain <= lowestGain || offKnob.isVisible())
        return;

    --gain;
    updateGainLabel();

    if (auto* slider = findGainSlider())
        slider->setValue (gain, juce::sendNotificationAsync);
}

void MainComponent::increaseGain()
{
    if (gain >= highestGain || offKnob.isVisible())
        return;

    ++gain;
    updateGainLabel();

    if (auto* slider = findGainSlider())
        slider->setValue (gain, juce::sendNotificationAsync);
}

//==============================================================================
void MainComponent::updateGainLabel()
{
    // One click opens the editor; losing the focus keeps what was typed.
    gainLabel.setEditable (onKnob.isVisible(), false, false);
    gainLabel.setText (juce::String (gain), juce::dontSendNotification);
    // Bold comes from the number's look, which keeps the stored typeface.
    gainLabel.setFont (ControlPanelFonts::getLatinTypeface().withHeight (87.0f));
    gainLabel.setJustificationType (juce::Justification::centred);
    gainLabel.setLookAndFeel (&gainEditorLook);
}

void MainComponent::updateGainSliderImages()
{
    auto* slider = findGainSlider();

    if (slider == nullptr)
        return;

    auto& look = noiseCancellingOn ? sliderLookOn : sliderLookOff;
    const auto& thumb = noiseCancellingOn ? thumbOnImage : thumbOffImage;

    look.setImages (thumb, thumb, thumb, thumb);
    look.setForeImage (sliderForeImage);
    slider->setLookAndFeel (&look);
}

void MainComponent::enableGainControls()
{
    const auto on = onKnob.isVisible();

    increaseButton.setEnabled (on);
    decreaseButton.setEnabled (on);
    gainLabel.setEnabled (on);
}

//==============================================================================
void MainComponent::openGainEditor()
{
    if (! onKnob.isVisible())
        return;

    gainLabel.showEditor();

    // The caret starts in front of the number, with nothing selected.
    if (auto* editor = gainLabel.getCurrentTextEditor())
        editor->setHighlightedRegion ({});
}

void MainComponent::prepareGainEditor()
{
    auto* editor = gainLabel.getCurrentTextEditor();

    if (editor == nullptr)
        return;

    editor->setJustification (juce::Justification::centred);
    editor->setInputRestrictions (typedGainMaximumLength, "0123456789");

    // Every keystroke (and paste) that changes the text moves the slider, whose change
    // then schedules the send with the typing debounce.
    editor->onTextChange = [this] { applyTypedGain(); };
}

void MainComponent::applyTypedGain()
{
    auto* editor = gainLabel.getCurrentTextEditor();

    if (editor == nullptr || ! onKnob.isVisible())
        return;

    if (editor->getText().getIntValue() > highestGain)
        editor->setText (juce::String (highestGain), false);

    // An empty text reads as 0; the slider keeps the value inside 1 to 100.
    if (auto* slider = findGainSlider())
        slider->setValue (editor->getText().getIntValue(), juce::sendNotificationAsync);
}

void MainComponent::keepGainTextNotEmpty()
{
    // An edit committed empty leaves the number at "1" rather than blank.
    if (onKnob.isVisible() && gainLabel.getText().isEmpty())
        gainLabel.setText (juce::String (lowestGain), juce::dontSendNotification);
}
