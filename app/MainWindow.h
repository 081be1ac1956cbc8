#pragma once

#include "app/NoiseControlApplication.h"

/**
    The program's only top-level window: fixed size, its own 62-pixel title bar with a
    minimise and a close button, the panel background and the maker's logo.

    Its content is a placeholder of the control panel's size (573 x 398) until the control
    panel takes its place; getMainComponent gives null while the content is not the control
    panel. The window's own controls, the link status, the language, the settings and the
    update panel are added by the parts that own them.

    @see NoiseControlApplication, getMainComponent
*/
class NoiseControlApplication::MainWindow  : public juce::DocumentWindow
{
public:
    //==============================================================================
    /** The size of the window's content, which the window adds its frame and title bar to. */
    static constexpr int contentWidth = 573;
    static constexpr int contentHeight = 398;
    static constexpr int titleBarHeight = 62;

    //==============================================================================
    explicit MainWindow (const juce::String& title);
    ~MainWindow() override;

    //==============================================================================
    /** The control panel when it is the window's content, else null. */
    MainComponent* getMainComponent() const;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void closeButtonPressed() override;

private:
    //==============================================================================
    juce::Image background, logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
