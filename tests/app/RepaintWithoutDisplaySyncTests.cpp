// The repaint fallback for systems without a display refresh signal. Here (X11) the
// framework sends the signal, so the fallback must switch itself off; the Windows build's
// run under wine (tests/windows) covers the case where the signal never comes.

#include <gtest/gtest.h>

#include "app/RepaintWithoutDisplaySync.h"
#include "tests/app/AppTestSupport.h"

TEST (RepaintWithoutDisplaySync, StopsAtTheFirstRefreshAndOutlivesTheWindowsPeer)
{
    juce::Component window;
    window.setBounds (10, 10, 120, 80);
    window.setOpaque (true);

    RepaintWithoutDisplaySync fallback (window);

    // Before the window is on the desktop there is no peer to hear from.
    AppTestSupport::runFor (50);
    EXPECT_FALSE (fallback.hasSeenDisplayRefresh());

    window.addToDesktop (0);
    window.setVisible (true);
    EXPECT_TRUE (AppTestSupport::runUntil ([&] { return fallback.hasSeenDisplayRefresh(); }));

    // The peer goes while the fallback still refers to it; ending the fallback afterwards
    // must not touch it.
    window.removeFromDesktop();
    AppTestSupport::runFor (30);
}
