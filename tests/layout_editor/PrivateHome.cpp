#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace
{
    /** The tool box opens the editor's properties file under the home folder: the tests
        get a home folder of their own, never the user's. */
    class PrivateHome  : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            home = juce::File::createTempFile ("layout-editor-tests-home");
            home.createDirectory();
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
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
