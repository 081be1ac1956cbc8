#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps the program's windows repainting where the windowing system gives no display
    refresh signal.

    The framework paints the areas it was asked to repaint at each display refresh (its
    ComponentPeer::VBlankListener signal). Where that signal never comes, as under wine,
    whose DXGI has no wait for the vertical blank, every window would go on showing its
    first picture. Until the watched window's first refresh signal arrives, this paints
    the pending areas of all the program's windows on a 60 Hz timer; the first signal
    switches it off for good, so where refreshes come (Linux, Windows) it does nothing
    after the first frame.
*/
class RepaintWithoutDisplaySync : private juce::Timer,
                                  private juce::ComponentPeer::VBlankListener
{
public:
    /** Watches the given window (its peer, also when the framework replaces it). */
    explicit RepaintWithoutDisplaySync (juce::Component& windowToWatch);
    ~RepaintWithoutDisplaySync() override;

    /** True once a display refresh signal has been seen, and this does nothing more. */
    bool hasSeenDisplayRefresh() const noexcept   { return seenRefresh; }

private:
    void timerCallback() override;
    void onVBlank() override;
    void detach();

    juce::Component::SafePointer<juce::Component> window;
    juce::ComponentPeer* attachedPeer = nullptr;
    bool seenRefresh = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RepaintWithoutDisplaySync)
};
