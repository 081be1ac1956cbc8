#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if ZRV51_TEST_GUI
 #include <juce_gui_basics/juce_gui_basics.h>
 #include <X11/Xlib.h>

// Under a bare X server (no window manager) some of the framework's property queries
// fail with BadAtom/BadWindow, and Xlib's default handler exits the process. A test
// has no use for that: note nothing and carry on.
static int ignoreXError (Display*, XErrorEvent*) { return 0; }

 #if JUCE_WEB_BROWSER
namespace juce { extern int juce_gtkWebkitMain (int argc, const char* argv[]); }
 #endif
#endif

int main (int argc, char** argv)
{
   #if ZRV51_TEST_GUI && JUCE_WEB_BROWSER
    // A web view's browser runs in a child process started from this executable.
    if (argc >= 2 && juce::String (argv[1]) == "--juce-gtkwebkitfork-child")
        return juce::juce_gtkWebkitMain (argc, (const char**) argv);
   #endif

    ::testing::InitGoogleTest (&argc, argv);

   #if ZRV51_TEST_GUI
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI gui;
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
