#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if ZRV51_TEST_GUI
 #include <juce_gui_basics/juce_gui_basics.h>
 #include <X11/Xlib.h>

 #include <csignal>
 #include <unistd.h>

// Under a bare X server (no window manager) some of the framework's property queries
// fail with BadAtom/BadWindow, and Xlib's default handler exits the process. A test
// has no use for that: note nothing and carry on.
static int ignoreXError (Display*, XErrorEvent*) { return 0; }

 #if JUCE_WEB_BROWSER
namespace juce { extern int juce_gtkWebkitMain (int argc, const char* argv[]); }

  #if defined (__SANITIZE_ADDRESS__)
// The browser's child process (this executable started again) runs nothing of ours, only
// WebKitGTK's main loop; the leak check at its exit looks at WebKit's threads and its own
// stopping of them crashes. The test process itself keeps its leak check.
static bool runsTheBrowserProcess = false;
extern "C" int __lsan_is_turned_off()  { return runsTheBrowserProcess ? 1 : 0; }
  #endif

// When a web view goes, the framework asks its browser process to quit, gives it a second
// and a half and then sends it SIGTERM, waiting until it has *exited*: a process ended by
// the signal never counts as exited there, so the framework would send and wait for ever.
// A sanitizer build on a busy machine often takes longer than that to end, so the browser
// process ends at once, with a plain exit, when it gets the signal.
static void exitAtTerminate (int)   { _exit (0); }
 #endif
#endif

int main (int argc, char** argv)
{
   #if ZRV51_TEST_GUI && JUCE_WEB_BROWSER
    // A web view's browser runs in a child process started from this executable.
    if (argc >= 2 && juce::String (argv[1]) == "--juce-gtkwebkitfork-child")
    {
       #if defined (__SANITIZE_ADDRESS__)
        runsTheBrowserProcess = true;
       #endif
        std::signal (SIGTERM, exitAtTerminate);
        return juce::juce_gtkWebkitMain (argc, (const char**) argv);
    }
   #endif

    ::testing::InitGoogleTest (&argc, argv);

   #if ZRV51_TEST_GUI
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI gui;

   #if JUCE_WEB_BROWSER
    // Outside an application the framework starts a web view's browser by forking this
    // process and running the browser in the copy: a copy of a process with threads
    // running can hang at its start, and at its exit it reports every object of the tests
    // as leaked. Once the framework is up, let it count this as an application, so that
    // the child starts this executable afresh (handled at the top of main). The display
    // connection is opened first (finding the displays opens it), so that the framework's
    // start-up stays as it is for tests; no application object is made.
    juce::Desktop::getInstance().getDisplays();
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
   #endif
   #else
    // Message-thread work (timers, callAsync) needs the message manager even without a window.
    juce::MessageManager::getInstance();
   #endif

    const auto result = RUN_ALL_TESTS();

   #if ! ZRV51_TEST_GUI
    juce::MessageManager::deleteInstance();
    juce::DeletedAtShutdown::deleteAll();
   #endif
    return result;
}
