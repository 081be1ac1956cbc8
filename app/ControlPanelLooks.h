#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/EmboldenedLabelLook.h"

//==============================================================================
/**
    The look of the control panel's two switches (monitor and sound enhancement): a picture
    tick box followed by the switch's text.

    The look does not follow the framework's toggle state or hover flags; it draws from its
    own fields, which its MyToggleButton keeps up to date:
    - the switch state (on or off),
    - the hover state: 0 before the pointer was ever over the button, 1 while it is over it,
      2 after it left (the text turns grey while it is 1),
    - whether the switch is active (while not, the "off" picture is drawn under everything),
    - the language, which picks the Latin (English) or the CJK (Chinese) font.

    @see MyToggleButton
*/
class MyLookAndFeel  : public juce::LookAndFeel_V4
{
public:
    //==============================================================================
    /** Loads the four tick-box pictures; the look starts off, inactive and Chinese. */
    MyLookAndFeel();
    ~MyLookAndFeel() override;

    //==============================================================================
    void setHoverState (int newHoverState) noexcept        { hoverState = newHoverState; }
    int getHoverState() const noexcept                     { return hoverState; }

    void setOn (bool shouldBeOn) noexcept                  { on = shouldBeOn; }
    bool isOn() const noexcept                             { return on; }

    void setLanguageEnglish (bool english) noexcept        { languageEnglish = english; }
    bool isLanguageEnglish() const noexcept                { return languageEnglish; }

    void setActive (bool shouldBeActive) noexcept          { active = shouldBeActive; }
    bool isActive() const noexcept                         { return active; }

    //==============================================================================
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&,
                      float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    //==============================================================================
    int hoverState = 0;
    bool on = false;
    bool languageEnglish = false;
    bool active = false;

    juce::Image offNormalImage, offHoverImage, onNormalImage, onHoverImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyLookAndFeel)
};

//==============================================================================
/**
    The control panel's switch for the monitor and for sound enhancement.

    It owns its look (MyLookAndFeel) and keeps its own switch state. A mouse click flips it
    and runs onClick, but only while the panel has made it interactive (a device is linked);
    device reports and restores switch it with setOn and setOff, which notify nobody, so a
    state that came from the device is never sent back to it.

    The switch takes no keyboard focus: a key press would flip the framework's toggle state
    without the switch's own, and the picture would no longer show what was sent.
*/
class MyToggleButton  : public juce::ToggleButton
{
public:
    //==============================================================================
    /** An off, non-interactive switch without text (the panel sets it). */
    MyToggleButton();
    ~MyToggleButton() override;

    //==============================================================================
    /** Switches on or off without any notification, interactive or not. */
    void setOn();
    void setOff();

    /** True while the switch shows "on". */
    bool isOn() const noexcept                 { return on; }

    /** Lets clicks through (and makes the look active), or ignores them. */
    void setInteractive (bool shouldBeInteractive);
    bool isInteractive() const noexcept        { return interactive; }

    /** The switch's own look, for its language flag and for tests. */
    MyLookAndFeel& getLook() noexcept          { return look; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    //==============================================================================
    void switchWithoutNotification (bool shouldBeOn);

    MyLookAndFeel look;
    bool interactive = false;
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyToggleButton)
};

//==============================================================================
/**
    The look of the gain number: the number is drawn bold in the label's own stored font
    (see EmboldenedLabelLook), and in its text editor the stored "editorbackground_png"
    picture stretched over the editor takes the place of the outline.

    Its owner sets the caret and highlight colours.
*/
class MyLabelLookAndFeel  : public EmboldenedLabelLook
{
public:
    MyLabelLookAndFeel() = default;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyLabelLookAndFeel)
};
