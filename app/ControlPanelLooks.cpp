/*
 * Draws the control panel's picture switches and the gain editor's outline. MyToggleButton owns a
 * MyLookAndFeel and pushes its switch state, hover state and active flag into it before each
 * repaint. The look's drawing methods read only those fields, never the framework's toggle or
 * hover arguments. Clicks flip the switch and notify synchronously, while setOn and setOff change
 * it silently; both end by repainting.
 */
#include "app/ControlPanelLooks.h"

#include "app/ControlPanelFonts.h"
#include "resources/ResourceStore.h"

//==============================================================================
MyLookAndFeel::MyLookAndFeel()
    : offNormalImage (juce::ImageCache::getFromMemory (ResourceStore::select_box_noselect_d_png,
                                                       ResourceStore::select_box_noselect_d_pngSize)),
      offHoverImage (juce::ImageCache::getFromMemory (ResourceStore::select_box_noselect_h_png,
                                                      ResourceStore::select_box_noselect_h_pngSize)),
      onNormalImage (juce::ImageCache::getFromMemory (ResourceStore::select_box_select_d_png,
                                                      ResourceStore::select_box_select_d_pngSize)),
      onHoverImage (juce::ImageCache::getFromMemory (ResourceStore::select_box_select_h_png,
                                                     ResourceStore::select_box_select_h_pngSize))
{
}

MyLookAndFeel::~MyLookAndFeel() = default;

void MyLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // Only the tick box scales with the button: a 20-pixel-high button gives fontSize 15 and a
    // 16.5-pixel box at y 1.75, while the text uses fixed heights.
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto tickSize = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickSize) * 0.5f, tickSize, tickSize,
                 on, button.isEnabled(), false, false);

    g.setColour (hoverState == 1 ? juce::Colour (0xFF808080)
                                 : button.findColour (juce::ToggleButton::textColourId));

    g.setFont (languageEnglish ? ControlPanelFonts::getLatinTypeface().withHeight (21.0f)
                               : ControlPanelFonts::getChineseTypeface().withHeight (20.0f));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The text starts 10 pixels past the box and may wrap over up to 10 lines if it does not fit.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickSize) + 10)
                                             .withTrimmedRight (2),
                      juce::Justification::centredLeft, 10);
}

// The ticked and enabled flags are ignored; the picture comes from the look's own on and hover
// fields.
void MyLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&,
                                 float x, float y, float w, float h,
                                 bool, bool, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);

    // An inactive switch always shows the plain "off" box underneath, whatever it mirrors.
    if (! active)
        g.drawImage (offNormalImage, box, juce::RectanglePlacement::stretchToFit);

    const auto& image = hoverState == 1 ? (on ? onHoverImage : offHoverImage)
                                        : (on ? onNormalImage : offNormalImage);

    g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
MyToggleButton::MyToggleButton()
{
    setLookAndFeel (&look);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

MyToggleButton::~MyToggleButton()
{
    // The look is a member destroyed after this body runs, so the button must drop its pointer to
    // it first.
    setLookAndFeel (nullptr);
}

void MyToggleButton::setOn()    { switchWithoutNotification (true); }
void MyToggleButton::setOff()   { switchWithoutNotification (false); }

void MyToggleButton::switchWithoutNotification (bool shouldBeOn)
{
    // Already showing it: nothing to draw again.
    if (on == shouldBeOn && look.isOn() == shouldBeOn && getToggleState() == shouldBeOn && look.getHoverState() == 2)
        return;

    on = shouldBeOn;
    look.setOn (shouldBeOn);
    look.setHoverState (1);
    setToggleState (shouldBeOn, juce::dontSendNotification);
    // It ends in hover state 2, so a switch set by a device report is drawn with its normal text
    // colour even under the pointer.
    look.setHoverState (2);
    repaint();
}

void MyToggleButton::setInteractive (bool shouldBeInteractive)
{
    if (interactive == shouldBeInteractive && look.isActive() == shouldBeInteractive)
        return;

    interactive = shouldBeInteractive;
    look.setActive (shouldBeInteractive);
    repaint();
}

void MyToggleButton::mouseEnter (const juce::MouseEvent&)
{
    // A non-interactive switch keeps its hover state, so pointer movement neither greys its text
    // nor repaints it.
    if (! interactive)
        return;

    look.setHoverState (1);
    repaint();
}

void MyToggleButton::mouseExit (const juce::MouseEvent&)
{
    if (! interactive)
        return;

    look.setHoverState (2);
    repaint();
}

void MyToggleButton::mouseUp (const juce::MouseEvent&)
{
    // The framework's own mouse-up handling is left out on purpose: it would flip the
    // toggle a second time.
    if (! interactive)
        return;

    // The switch's own state changes before the notification, so an onClick handler that reads
    // isOn, such as the panel's sendMonitorState, sends the new value.
    on = ! on;
    look.setHoverState (1);
    look.setOn (on);

    // setToggleState with a synchronous notification runs onClick before it returns; if that
    // deletes the button, the safe pointer turns null and the repaint is skipped.
    juce::Component::SafePointer<MyToggleButton> safeThis (this);
    setToggleState (on, juce::sendNotificationSync);

    if (safeThis != nullptr)
        repaint();
}

//==============================================================================
void MyLabelLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // Fetched at every draw; after the first call the image cache hands back the already decoded
    // picture.
    const auto outline = juce::ImageCache::getFromMemory (ResourceStore::editorbackground_png,
                                                          ResourceStore::editorbackground_pngSize);

    g.drawImage (outline, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
                 juce::RectanglePlacement::stretchToFit);
}
