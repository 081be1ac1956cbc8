#include "AppTestHelpers.h"

#include "app/WindowSettings.h"
#include "platform/Platform.h"

#include <cstdlib>

namespace
{
    /** Gives one test a home folder of its own, and so a fresh roaming folder. */
    struct SettingsTest  : public ::testing::Test
    {
        TemporaryFolder home;
        const juce::String previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        juce::File roamingFolder;

        SettingsTest()
        {
            ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
            roamingFolder = platform::roamingAppDataFolder();
            roamingFolder.createDirectory();
        }

        ~SettingsTest() override  { ::setenv ("HOME", previousHome.toRawUTF8(), 1); }

        juce::File settingsFile() const
        {
            return roamingFolder.getChildFile ("ZRV51 Noise Cancellation Tool.settings");
        }

        std::unique_ptr<juce::PropertiesFile> open() const
        {
            return std::make_unique<juce::PropertiesFile> (WindowSettings::createOptions ("ZRV51 Noise Cancellation Tool"));
        }

        /** The file's keys and values, or an empty set when it is not a properties file. */
        juce::StringPairArray storedValues() const
        {
            juce::StringPairArray values;

            if (auto xml = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

            return values;
        }
    };

    juce::String properties (std::initializer_list<std::pair<const char*, const char*>> values)
    {
        juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");
        for (const auto& [key, value] : values)
            xml << "  <VALUE name=\"" << key << "\" val=\"" << value << "\"/>\n";
        return xml + "</PROPERTIES>\n";
    }
}

TEST_F (SettingsTest, TheFileSitsDirectlyInTheRoamingFolder)
{
    EXPECT_TRUE (roamingFolder.isAChildOf (home.folder));
    EXPECT_EQ (open()->getFile(), settingsFile());
    EXPECT_EQ (WindowSettings::createOptions ("x").millisecondsBeforeSaving, 3000);
}

TEST_F (SettingsTest, StoredValuesAreReadOnlyAfterAFirstExit)
{
    const struct { juce::String content; bool firstOpen, english, onOpen; } cases[] {
        { properties ({ { "firstopen", "1" }, { "lan", "0" }, { "onopen", "0" } }), true, false, false },
        { properties ({ { "firstopen", "1" }, { "lan", "1" }, { "onopen", "1" } }), true, true, true },
        // Before a first exit the other keys mean nothing.
        { properties ({ { "firstopen", "0" }, { "lan", "0" }, { "onopen", "1" } }), false, true, false },
        { properties ({ { "lan", "0" } }), false, true, false },
        // A missing key reads as false: a missing language is Chinese.
        { properties ({ { "firstopen", "1" } }), true, false, false },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (settingsFile().replaceWithText (c.content));
        const auto values = WindowSettings::read (*open());
        EXPECT_EQ (values.firstOpen, c.firstOpen) << c.content;
        EXPECT_EQ (values.languageEnglish, c.english) << c.content;
        EXPECT_EQ (values.onOpen, c.onOpen) << c.content;
    }
}

TEST_F (SettingsTest, ChineseChosenIsStoredAsThePartsOfTheNextStart)
{
    {
        auto store = open();
        auto values = WindowSettings::read (*store);
        EXPECT_FALSE (values.firstOpen);
        EXPECT_TRUE (values.languageEnglish);

        values.languageEnglish = false;
        WindowSettings::write (*store, values);
    }   // deleting the store saves it

    juce::StringPairArray expected;
    expected.set ("lan", "0");
    expected.set ("onopen", "0");
    expected.set ("firstopen", "1");
    EXPECT_EQ (storedValues(), expected);
    EXPECT_EQ (storedValues().getAllKeys(), (juce::StringArray { "lan", "onopen", "firstopen" }));

    const auto again = WindowSettings::read (*open());
    EXPECT_TRUE (again.firstOpen);
    EXPECT_FALSE (again.languageEnglish);

    // Unchanged values leave the file alone.
    const auto written = settingsFile().getLastModificationTime();
    juce::Thread::sleep (20);
    {
        auto store = open();
        WindowSettings::write (*store, WindowSettings::read (*store));
    }
    EXPECT_EQ (settingsFile().getLastModificationTime(), written);
}

TEST_F (SettingsTest, AnUnreadableFileGivesTheDefaultsAndIsRewrittenCleanly)
{
    // A literal's bytes without its terminating zero, however many zeros it holds inside.
    const auto bytesOf = [] (const auto& text) { return juce::MemoryBlock (text, sizeof (text) - 1); };

    const struct { const char* what; juce::MemoryBlock content; } cases[] {
        { "empty", {} },
        { "not XML", bytesOf ("\x89PNG\r\n\x1a\n garbage \xff\xfe") },
        { "truncated XML", bytesOf ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lan\" val=") },
        { "another document", bytesOf ("<settings><lan>0</lan></settings>") },
        { "binary header and junk", bytesOf ("\x00\x00\x01\x50\x7f\xff\xff\xff junk") },   // the framework's header, then junk
        { "values that are not booleans",
          [] { const auto s = properties ({ { "firstopen", "yes" }, { "lan", "0" }, { "onopen", "1" } });
               return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); }() },
        { "language that is not a boolean",
          [] { const auto s = properties ({ { "firstopen", "1" }, { "lan", "2" }, { "onopen", "maybe" }, { "extra", "x" } });
               return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); }() },
        { "XML inside a value",
          bytesOf ("<PROPERTIES><VALUE name=\"firstopen\" val=\"1\"/><VALUE name=\"lan\"><x/></VALUE></PROPERTIES>") },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (settingsFile().replaceWithData (c.content.getData(), c.content.getSize())) << c.what;

        {
            auto store = open();
            const auto values = WindowSettings::read (*store);
            EXPECT_TRUE (values.languageEnglish) << c.what;
            EXPECT_FALSE (values.onOpen) << c.what;

            WindowSettings::write (*store, values);
        }

        juce::StringPairArray expected;
        expected.set ("lan", "1");
        expected.set ("onopen", "0");
        expected.set ("firstopen", "1");
        EXPECT_EQ (storedValues(), expected) << c.what << ":\n" << settingsFile().loadFileAsString();
    }
}

TEST_F (SettingsTest, AFolderInThePlaceOfTheFileIsSurvived)
{
    ASSERT_TRUE (settingsFile().createDirectory());
    {
        auto store = open();
        const auto values = WindowSettings::read (*store);
        EXPECT_TRUE (values.languageEnglish);
        WindowSettings::write (*store, values);
        EXPECT_FALSE (store->save());
    }
    EXPECT_TRUE (settingsFile().isDirectory());
}
