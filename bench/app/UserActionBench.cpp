/*
    One user action through the whole program, timed: the running application with its main
    window and control panel, linked to the simulated ZRV51 as in the shipped program.

    - click to device: a mouse click injected where the window system's events enter the
      framework (the window's peer), until the set request has reached the simulated device;
      for the noise-cancellation switch (sent at once) and for the gain step button (sent
      after the 60 ms debounce, which the figures also give without);
    - report to display: a change on the device itself (its own button), until the window
      has repainted the gain number with the reported gain: the device link's reader, the
      hand-over to the message thread, the panel's update and the paint.

    Run it under a display (xvfb-run -a build/bench/app/app_user_action_bench [repetitions]).
    It prints medians and spreads in milliseconds. Its home folder is a temporary one, so
    the settings it writes at exit go nowhere.
*/

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"
#include "sim/SimulatedZrv51.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    // Under a bare X server (no window manager) some of the framework's property queries
    // fail, and Xlib's default handler would end the process; the bench does not care.
    int ignoreXError (Display*, XErrorEvent*)    { return 0; }

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    void runLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    template <typename Condition>
    bool runUntil (Condition condition, int timeoutMs)
    {
        const auto end = Clock::now() + std::chrono::milliseconds (timeoutMs);

        while (! condition())
        {
            if (Clock::now() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        return true;
    }

    /** A transparent component over the gain number, painted whenever the number's area is
        drawn into the window; it notes when a paint first shows a gain it had not shown. */
    struct PaintProbe  : public juce::Component
    {
        explicit PaintProbe (const MainComponent& p) : panel (p)   { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics&) override
        {
            if (panel.getGain() != paintedGain)
            {
                paintedGain = panel.getGain();
                firstPaintOfGain = Clock::now();
            }
        }

        const MainComponent& panel;
        int paintedGain = -1;
        Clock::time_point firstPaintOfGain;
    };

    struct Figures
    {
        const char* what;
        std::vector<double> samples;

        void print (double offset = 0.0) const
        {
            auto sorted = samples;
            std::sort (sorted.begin(), sorted.end());

            if (sorted.empty())
            {
                std::printf ("%-52s no samples\n", what);
                return;
            }

            const auto at = [&] (double q) { return sorted[(size_t) (q * (double) (sorted.size() - 1))] - offset; };
            std::printf ("%-52s median %7.3f   p10 %7.3f   p90 %7.3f   max %7.3f   (n = %zu)\n",
                         what, at (0.5), at (0.1), at (0.9), sorted.back() - offset, sorted.size());
        }
    };

    /** Injects a left click at a point of the window, the way the window system's events
        reach the framework: a move there, the press, the release. */
    void clickAt (juce::ComponentPeer& peer, juce::Point<float> position)
    {
        const auto source = juce::MouseInputSource::InputSourceType::mouse;
        const auto now = juce::Time::currentTimeMillis();
        const auto pressure = juce::MouseInputSource::defaultPressure;
        const auto orientation = juce::MouseInputSource::defaultOrientation;

        peer.handleMouseEvent (source, position, {}, pressure, orientation, now);
        peer.handleMouseEvent (source, position, juce::ModifierKeys::leftButtonModifier, pressure, orientation, now + 1);
        peer.handleMouseEvent (source, position, {}, pressure, orientation, now + 2);
    }

    size_t requestsTo (juce::uint16 parameterId)
    {
        size_t count = 0;

        for (auto& packet : zrv51sim::getPacketsToDevice())
            if (packet.size() == 12 && DeviceProtocol::wordAt (packet.data(), 6) == parameterId)
                ++count;

        return count;
    }
}

int main (int argc, char** argv)
{
    const int repetitions = argc > 1 ? juce::jmax (5, atoi (argv[1])) : 200;

    // A home of its own (settings, downloaded image), and a firmware server that is not
    // there: the download retries quietly in the background.
    const auto home = juce::File::createTempFile ("zrv51-bench-home");
    home.getChildFile (".config").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("ZRV51_FIRMWARE_BASE_URL", "http://127.0.0.1:9", 1);

    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI gui;

    zrv51sim::DeviceState state;
    state.noiseCancellation = 1;
    state.gain = 50;
    zrv51sim::reset (state);

    auto app = std::make_unique<NoiseControlApplication>();
    app->initialise ({});
    auto* window = app->getMainWindow();
    auto* panel = window != nullptr ? window->getMainComponent() : nullptr;

    if (panel == nullptr || ! runUntil ([panel] { return panel->isConnected() && panel->isEnabled(); }, 10000))
    {
        std::fprintf (stderr, "the window did not link to the simulated ZRV51\n");
        return 1;
    }

    runLoop (2500);     // the read-back replies, the gain echo, six ticks to the linked display

    auto* peer = window->getPeer();

    if (peer == nullptr)
    {
        std::fprintf (stderr, "no window on the desktop: run it under a display\n");
        return 1;
    }

    const auto inWindow = [window, panel] (const char* id)
    {
        auto* child = panel->findChildWithID (id);
        jassert (child != nullptr);
        return window->getLocalPoint (child, child->getLocalBounds().getCentre()).toFloat();
    };

    //==============================================================================
    Figures switchClicks { "click on the noise-cancellation switch to device", {} };

    for (int i = 0; i < repetitions; ++i)
    {
        // Off shows the knob on the left, on the knob on the right: click whichever shows.
        const auto target = inWindow (panel->isNoiseCancellingOn() ? "onKnob" : "offKnob");
        const auto before = requestsTo (DeviceProtocol::ParameterId::noiseCancellation);

        const auto start = Clock::now();
        clickAt (*peer, target);

        if (! runUntil ([&] { return requestsTo (DeviceProtocol::ParameterId::noiseCancellation) > before; }, 1000))
            break;

        switchClicks.samples.push_back (millisecondsSince (start));
        runLoop (5);
    }

    // The gain controls act only while noise cancellation is on.
    if (! panel->isNoiseCancellingOn())
        clickAt (*peer, inWindow ("offKnob"));

    runLoop (200);

    //==============================================================================
    Figures stepClicks { "click on a gain step button to device", {} };
    const int stepRepetitions = juce::jmax (5, repetitions / 4);

    for (int i = 0; i < stepRepetitions; ++i)
    {
        const auto before = requestsTo (DeviceProtocol::ParameterId::gain);
        const auto start = Clock::now();
        clickAt (*peer, inWindow (i % 2 == 0 ? "increaseButton" : "decreaseButton"));

        if (! runUntil ([&] { return requestsTo (DeviceProtocol::ParameterId::gain) > before; }, 1000))
            break;

        stepClicks.samples.push_back (millisecondsSince (start));
        runLoop (20);
    }

    //==============================================================================
    Figures reports { "device report to the repainted gain number", {} };

    PaintProbe probe (*panel);
    auto* gainLabel = panel->findChildWithID ("gainLabel");
    probe.setBounds (gainLabel->getBounds());
    panel->addAndMakeVisible (probe);
    runLoop (100);

    for (int i = 0; i < repetitions; ++i)
    {
        const int newGain = 20 + (i % 2) * 40;
        const auto start = Clock::now();
        zrv51sim::changeOnDevice (-1, newGain);

        if (! runUntil ([&] { return probe.paintedGain == newGain; }, 1000))
            break;

        reports.samples.push_back (std::chrono::duration<double, std::milli> (probe.firstPaintOfGain - start).count());
        runLoop (90);   // lets the gain echo go out before the next report
    }

    panel->removeChildComponent (&probe);

    //==============================================================================
    std::printf ("One user action through the whole program, in milliseconds:\n");
    switchClicks.print();
    stepClicks.print();
    stepClicks.what = "  the same without the 60 ms debounce";
    stepClicks.print (60.0);
    reports.print();

    app->shutdown();
    app.reset();
    home.deleteRecursively();
    return 0;
}
