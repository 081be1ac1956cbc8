/*
 * Tests for the window settings store: where its file lives, how stored values are read and what
 * is written back. Also tests how unreadable, oversized, duplicated or misplaced files are
 * handled. SettingsTest points HOME at a fresh temporary folder so platform::roamingAppDataFolder
 * resolves inside it, and puts HOME back afterwards. Each test writes the settings file directly,
 * opens a store with WindowSettings::open, reads and writes values through it, and lets the store
 * go. The test then inspects the saved XML with its own parsing. Saving happens when the store is
 * destroyed, so checks on the file come after the store's scope ends.
 */
#include "AppTestHelpers.h"

#include "app/WindowSettings.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace
{
    /** Gives one test a home folder of its own, and so a fresh roaming folder. */
    struct SettingsTest  : public ::testing::Test
    {
        TemporaryFolder home;
        // Read by a member initializer, which runs before the constructor body changes HOME.
        const juce::String previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        juce::File roamingFolder;

        SettingsTest()
        {
            ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
            // Resolved only after HOME changes, so the folder lands under the temporary home. It
            // is created because tests write the settings file there before any store is opened.
            roamingFolder = platform::roamingAppDataFolder();
            roamingFolder.createDirectory();
        }

        // Restores HOME before the temporary home member is destroyed after this body, so later
        // tests resolve their own folders.
        ~SettingsTest() override  { ::setenv ("HOME", previousHome.toRawUTF8(), 1); }

        juce::File settingsFile() const
        {
            // Its name is the one passed to createOptions in open plus ".settings".
            return roamingFolder.getChildFile ("ZRV51 Noise Cancellation Tool.settings");
        }

        std::unique_ptr<juce::PropertiesFile> open() const
        {
            return WindowSettings::open (WindowSettings::createOptions ("ZRV51 Noise Cancellation Tool"));
        }

        /** The file's keys and values, or an empty set when it is not a properties file. */
        juce::StringPairArray storedValues() const
        {
            juce::StringPairArray values;

            // A file that fails to parse or whose root is not PROPERTIES gives an empty set. A
            // repeated key keeps only its last value here, so storedEntries is used where repeats
            // matter.
            if (auto xml = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

            return values;
        }

        /** The file's entries as "name=value", in order and with repeats. */
        juce::StringArray storedEntries() const
        {
            juce::StringArray entries;

            // Unlike storedValues, this keeps every VALUE element in file order, so duplicates and
            // order both show.
            if (auto xml = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    entries.add (e->getStringAttribute ("name") + "=" + e->getStringAttribute ("val"));

            return entries;
        }
    };

    // Values are placed in the XML without escaping, and entries keep the order given, repeats
    // included.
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
    // After a change, saving waits 3000 ms.
    EXPECT_EQ (WindowSettings::createOptions ("x").millisecondsBeforeSaving, 3000);
}

TEST_F (SettingsTest, StoredValuesAreReadOnlyAfterAFirstExit)
{
    // The first two cases read the stored values as they are. In the rest, firstopen is not 1, and
    // reading gives English and onOpen false whatever else the file holds.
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
        // With no file yet, the store reads as never opened, in English.
        auto store = open();
        auto values = WindowSettings::read (*store);
        EXPECT_FALSE (values.firstOpen);
        EXPECT_TRUE (values.languageEnglish);

        // Only the language is changed, yet the written file is expected to hold firstopen as 1 as
        // well.
        values.languageEnglish = false;
        WindowSettings::write (*store, values);
    }   // deleting the store saves it

    juce::StringPairArray expected;
    expected.set ("lan", "0");
    expected.set ("onopen", "0");
    expected.set ("firstopen", "1");
    EXPECT_EQ (storedValues(), expected);
    // The order of the keys in the file is pinned down as well as their values.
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

    // Every case here is expected to read as English with onOpen false, and to be written back as
    // exactly the three keys.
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

            // Writing the defaults must replace the bad content, and firstopen is then stored as
            // 1.
            WindowSettings::write (*store, values);
        }

        juce::StringPairArray expected;
        expected.set ("lan", "1");
        expected.set ("onopen", "0");
        expected.set ("firstopen", "1");
        EXPECT_EQ (storedValues(), expected) << c.what << ":\n" << settingsFile().loadFileAsString();
    }
}

TEST_F (SettingsTest, FilesThatMayNotBeReadAreLeftAsTheyAreAndReplacedAtExit)
{
    // text makes a case maker that writes fixed text. The FIFO and non-UTF-8 cases need makers of
    // their own.
    const auto text = [] (const juce::String& s) { return [s] (const juce::File& f) { return f.replaceWithText (s); }; };
    const auto chinese = properties ({ { "firstopen", "1" }, { "lan", "0" }, { "onopen", "1" } });

    const struct { const char* what; std::function<bool (const juce::File&)> make; } cases[] {
        { "a FIFO", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "a good file past the size limit",
          text (chinese + juce::String::repeatedString (" ", (int) WindowSettings::maximumFileSize)) },
        { "nested past the limit",
          text ("<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 17) + juce::String::repeatedString ("</VALUE>", 17)
                + "</PROPERTIES>") },
        { "nested far past the limit",
          text ("<PROPERTIES>" + juce::String::repeatedString ("<a>", 20000) + "</PROPERTIES>") },
        { "a document type",
          text ("<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY l \"0\">]>"
                "<PROPERTIES><VALUE name=\"firstopen\" val=\"1\"/><VALUE name=\"lan\" val=\"&l;\"/></PROPERTIES>") },
        { "an entity of no document type",
          text ("<PROPERTIES><VALUE name=\"firstopen\" val=\"1\"/><VALUE name=\"lan\" val=\"&l;\"/></PROPERTIES>") },
        { "a start tag that never ends", text ("<PROPERTIES><VALUE name=\"firstopen\" val=\">\"") },
        { "not UTF-8", [] (const juce::File& f) { return f.replaceWithData ("<PROPERTIES>\xe9</PROPERTIES>", 26); } },
    };

    for (const auto& c : cases)
    {
        // Deleted first because mkfifo fails when the path already exists.
        settingsFile().deleteFile();
        ASSERT_TRUE (c.make (settingsFile())) << c.what;
        const auto before = settingsFile().getSize();

        {
            auto store = open();
            EXPECT_EQ (store->getFile(), settingsFile()) << c.what;
            // A file that may not be read opens as an empty store at the same path, so the reads
            // below see the defaults.
            EXPECT_EQ (store->getAllProperties().size(), 0) << c.what;

            const auto values = WindowSettings::read (*store);
            EXPECT_FALSE (values.firstOpen) << c.what;
            EXPECT_TRUE (values.languageEnglish) << c.what;

            // Until the exit the file stays as it was; nothing is left beside it.
            EXPECT_EQ (settingsFile().getSize(), before) << c.what;
            EXPECT_EQ (roamingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.what;

            WindowSettings::write (*store, values);
        }

        juce::MemoryBlock content;
        // A read with a 1000-byte limit must find a small regular file. This shows that the FIFO
        // or oversized file was replaced at exit, not kept.
        ASSERT_EQ (platform::readSmallRegularFile (settingsFile(), 1000, content), platform::SmallFile::read) << c.what;
        EXPECT_EQ (storedEntries(), (juce::StringArray { "lan=1", "onopen=0", "firstopen=1" })) << c.what;
    }
}

TEST_F (SettingsTest, KeysGivenTwiceOrInAnotherCaseAreCleaned)
{
    const struct { const char* what; juce::String content; } cases[] {
        { "given twice", properties ({ { "firstopen", "1" }, { "lan", "0" }, { "onopen", "0" }, { "lan", "0" } }) },
        { "in another case", properties ({ { "firstopen", "1" }, { "lan", "0" }, { "ONOPEN", "1" } }) },
        { "one more", properties ({ { "firstopen", "1" }, { "lan", "0" }, { "onopen", "0" }, { "colour", "red" } }) },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (settingsFile().replaceWithText (c.content));

        {
            auto store = open();
            const auto values = WindowSettings::read (*store);
            EXPECT_TRUE (values.firstOpen) << c.what;
            EXPECT_FALSE (values.languageEnglish) << c.what;
            EXPECT_FALSE (values.onOpen) << c.what;
            WindowSettings::write (*store, values);
        }

        // Each key appears once, in lower case and in the fixed order, and unknown keys are
        // dropped. The upper-case ONOPEN=1 is ignored, which is why onOpen reads false.
        EXPECT_EQ (storedEntries(), (juce::StringArray { "lan=0", "onopen=0", "firstopen=1" })) << c.what;
    }
}

TEST_F (SettingsTest, AFolderInThePlaceOfTheFileIsSurvived)
{
    // A folder at the settings path still opens. Reading gives the defaults, save returns false,
    // and the folder is left in place.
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
