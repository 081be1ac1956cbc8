#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "app/NoiseControlApplication.h"

#include <cstdlib>

namespace
{
    /** Gives the whole test binary a home folder of its own: the main window reads and
        writes its settings file and its firmware image in the roaming application-data
        folder under it, and a test must never touch the user's. The firmware server is
        pointed at a loopback port where nothing listens, so the window's download keeps
        retrying quietly instead of asking the network. */
    class PrivateHome  : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            // The tests make the application object themselves; the framework expects one
            // only in a program that its entry point could have started, as the shipped one is.
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new NoiseControlApplication(); };

            home = juce::File::createTempFile ("zrv51-app-tests-home");
            home.createDirectory();
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

            if (juce::SystemStats::getEnvironmentVariable ("ZRV51_FIRMWARE_BASE_URL", {}).isEmpty())
            {
                juce::StreamingSocket probe;
                probe.createListener (0, "127.0.0.1");
                const auto url = "http://127.0.0.1:" + juce::String (probe.getBoundPort());
                probe.close();
                ::setenv ("ZRV51_FIRMWARE_BASE_URL", url.toRawUTF8(), 1);
            }
        }

        void TearDown() override
        {
            home.deleteRecursively();
        }

    private:
        juce::File home;
    };

    const auto* const privateHome = ::testing::AddGlobalTestEnvironment (new PrivateHome());
}
