/*
 * Tests ApplicationSettings, which keeps a settings ValueTree in a file that other processes may
 * also write, along with the storage helpers in EditorProperties. Edits to the tree are written to
 * the file at once as XML. load reads the file back, replacing the whole tree with one change
 * message, but sends nothing for a file matching the checksum of its own last write and changes
 * nothing for an unparsable one. Saves and loads take a lock named after the file name alone, and
 * give up after a wait while another process holds it. A peer program started as a child process
 * plays that other process.
 */
#include "layout/engine/ApplicationSettings.h"
#include "layout/engine/EditorProperties.h"

#include <gtest/gtest.h>

#include <juce_cryptography/juce_cryptography.h>

namespace
{

using tavrin::ApplicationSettings;

/** Runs the message loop until everything posted so far has been delivered: messages
    are delivered in order, so a marker posted last arrives last. */
void deliverPendingMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });

    // The dispatch loop runs in 5 ms slices until the marker's callback has run.
    while (! delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

// Counts change messages so the tests can compare them with how many reloads should have reached
// listeners.
struct ChangeCounter  : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
    int count = 0;
};

class ApplicationSettingsTest  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temp directory, and the settings file name inside it is random.
        folder = juce::File::createTempFile ("settings");
        folder.createDirectory();
        // Lock names are machine-wide: each run gets a file name of its own.
        file = folder.getChildFile ("layout-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".settings");
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        // Also deletes the file in /var/tmp named after the settings file with .lock appended, so
        // none is left after the test.
        juce::File ("/var/tmp").getChildFile (file.getFileName() + ".lock").deleteFile();
    }

    juce::File folder, file;
};

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock block;
    f.loadFileAsData (block);
    return block;
}

TEST_F (ApplicationSettingsTest, SaveWritesTheTreeAsXmlWithCrLfAndAZeroByteThatReloadsAsItsOwn)
{
    ApplicationSettings settings;
    settings.setSettingsFile (file);
    ChangeCounter changes;
    settings.addChangeListener (&changes);

    // Setting a property writes the file straight away; nullptr means no undo manager is involved.
    settings.getSettings().setProperty ("colour", "red", nullptr);

    const auto bytes = bytesOf (file);
    ASSERT_GT (bytes.getSize(), 1u);
    EXPECT_EQ (0, static_cast<const char*> (bytes.getData())[bytes.getSize() - 1]);

    // fromUTF8 without a length stops at the trailing zero byte.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()));
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_TRUE (text.contains ("<Settings colour=\"red\"/>"));
    // The checksum kept after a write is the MD5 of the file's bytes.
    EXPECT_EQ (juce::MD5 (file).toHexString(), settings.getLastChecksum());

    settings.load();
    deliverPendingMessages();
    // Loading the file this object wrote itself sends no change message.
    EXPECT_EQ (0, changes.count);
    settings.removeChangeListener (&changes);
}

TEST_F (ApplicationSettingsTest, ReloadReplacesEverythingOnceAndDoesNotReloadItsOwnRewrite)
{
    ApplicationSettings settings;
    settings.setSettingsFile (file);
    settings.getSettings().setProperty ("old", 1, nullptr);
    settings.getSettings().appendChild (juce::ValueTree ("Old"), nullptr);

    ChangeCounter changes;
    settings.addChangeListener (&changes);

    // Another writer with a text form of its own: no declaration, other spacing.
    file.replaceWithText ("<Settings fresh=\"2\">  <mappings><mapping cc=\"7\" parameter=\"gain\"/></mappings></Settings>");
    settings.load();
    deliverPendingMessages();

    const auto& tree = settings.getSettings();
    // The reload replaces the tree: the old property and child are gone, and only the file's
    // content is left.
    EXPECT_FALSE (tree.hasProperty ("old"));
    EXPECT_EQ (juce::var (2), tree["fresh"]);
    ASSERT_EQ (1, tree.getNumChildren());
    EXPECT_EQ (juce::String ("mappings"), tree.getChild (0).getType().toString());
    EXPECT_EQ (1, changes.count);

    // The reload rewrote the file in this object's form, once, and knows it as its own.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    EXPECT_EQ (juce::MD5 (file).toHexString(), settings.getLastChecksum());

    // A second load and a timer tick now find the file's MD5 equal to the last checksum, so no
    // further change message arrives.
    settings.load();
    settings.timerCallback();
    deliverPendingMessages();
    EXPECT_EQ (1, changes.count);
    settings.removeChangeListener (&changes);
}

TEST_F (ApplicationSettingsTest, ADamagedFileChangesNothingAndIsTriedAgain)
{
    ApplicationSettings settings;
    settings.setSettingsFile (file);
    settings.getSettings().setProperty ("kept", true, nullptr);
    const auto checksum = settings.getLastChecksum();

    // Three damaged contents, including an empty file. None of them replaces the tree or alters
    // the checksum.
    for (const auto* damaged : { "no xml at all", "<Settings unclosed=\"1\">", "" })
    {
        file.replaceWithText (damaged);
        settings.load();
        EXPECT_TRUE (settings.getSettings().hasProperty ("kept")) << damaged;
        EXPECT_EQ (checksum, settings.getLastChecksum()) << damaged;
    }

    // A valid file written afterwards is read, so a damaged load does not stop later loads.
    file.replaceWithText ("<Settings repaired=\"1\"/>");
    settings.load();
    EXPECT_TRUE (settings.getSettings().hasProperty ("repaired"));
}

TEST_F (ApplicationSettingsTest, WithoutAFileChangesWriteNothing)
{
    ApplicationSettings settings;
    settings.getSettings().setProperty ("x", 1, nullptr);
    settings.load();
    // With no file set, no checksum is recorded and nothing appears in the folder.
    EXPECT_TRUE (settings.getLastChecksum().isEmpty());
    EXPECT_EQ (0, folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
}

TEST_F (ApplicationSettingsTest, FilesOfOneNameInDifferentFoldersShareOneLock)
{
    ApplicationSettings a, b;
    a.setSettingsFile (folder.getChildFile ("one/tavrin.settings"));
    b.setSettingsFile (folder.getChildFile ("two/tavrin.settings"));
    // The lock name is the file name plus .lock, without the folder, so these two files share one
    // lock.
    EXPECT_EQ (juce::String ("tavrin.settings.lock"), a.getLockName());
    EXPECT_EQ (a.getLockName(), b.getLockName());
}

TEST_F (ApplicationSettingsTest, SharedInstanceLivesWhileAnyHolderDoes)
{
    auto first = std::make_unique<juce::SharedResourcePointer<ApplicationSettings>>();
    (*first)->getSettings().setProperty ("shared", 1, nullptr);

    juce::SharedResourcePointer<ApplicationSettings> second;
    // Both pointers share one instance, which outlives the first holder.
    EXPECT_EQ (&second.get(), &first->get());

    first.reset();
    EXPECT_TRUE (second->getSettings().hasProperty ("shared"));
}

//==============================================================================
// A second process working on the same settings file: the peer program.
class SettingsPeerTest  : public ApplicationSettingsTest
{
protected:
    // The peer program's path comes from a build-time macro.
    static juce::String peer()    { return ZRV51_SETTINGS_PEER; }
};

TEST_F (SettingsPeerTest, AChangeInOneProcessReachesTheOtherOnce)
{
    ApplicationSettings settings;
    settings.setSettingsFile (file);
    settings.getSettings().setProperty ("colour", "red", nullptr);

    ChangeCounter changes;
    settings.addChangeListener (&changes);
    // Polling every 20 ms lets the timer notice the peer's write.
    settings.startPolling (20);

    juce::ChildProcess other;
    // The peer sets colour to blue in the same file and exits, and it must exit with code 0.
    ASSERT_TRUE (other.start (juce::StringArray { peer(), "set", file.getFullPathName(), "colour", "blue" }));
    ASSERT_TRUE (other.waitForProcessToFinish (30000));
    EXPECT_EQ (0u, other.getExitCode());

    // Waits up to 20 seconds, in 10 ms dispatch slices, for the change message.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (changes.count == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (1, changes.count);
    EXPECT_EQ (juce::String ("blue"), settings.getSettings()["colour"].toString());

    // Later polls find the file as this process left it.
    settings.stopTimer();
    // With the timer stopped, a direct load finds nothing new and the count stays at 1.
    settings.load();
    deliverPendingMessages();
    EXPECT_EQ (1, changes.count);
    settings.removeChangeListener (&changes);
}

TEST_F (SettingsPeerTest, AHeldLockMakesSaveAndReloadGiveUpAfterTheirWaits)
{
    ApplicationSettings settings;
    settings.setSettingsFile (file);
    const auto before = file.loadFileAsString();

    juce::ChildProcess holder;
    // The peer takes the lock named by getLockName, holds it for 60000 ms, and prints "locked"
    // once it has it.
    ASSERT_TRUE (holder.start (juce::StringArray { peer(), "hold", settings.getLockName(), "60000" }));

    // The peer's word may follow the framework's own start-up line (a debug build prints
    // its version) and ends in "\r\n" on Windows: read until the word is there.
    juce::String answer;
    // Reads the peer's output one byte at a time, stopping at 200 characters or when the output
    // ends.
    while (! answer.contains ("locked") && answer.length() < 200)
    {
        char c = 0;
        if (holder.readProcessOutput (&c, 1) != 1)
            break;
        answer += juce::String::charToString ((juce::juce_wchar) (juce::uint8) c);
    }
    ASSERT_TRUE (answer.contains ("locked")) << answer;

    const auto saveStart = juce::Time::getMillisecondCounterHiRes();
    // The save waits on the held lock and then gives up without writing: the file is unchanged,
    // and the wait lasts at least 900 ms.
    settings.getSettings().setProperty ("unsaved", 1, nullptr);
    const auto saveWait = juce::Time::getMillisecondCounterHiRes() - saveStart;
    EXPECT_EQ (before, file.loadFileAsString());
    EXPECT_GE (saveWait, 900.0);

    file.replaceWithText ("<Settings fromElsewhere=\"1\"/>");
    const auto loadStart = juce::Time::getMillisecondCounterHiRes();
    // The load also gives up, leaving the other writer's content unread, after a shorter wait than
    // the save: at least 400 ms and less than saveWait.
    settings.load();
    const auto loadWait = juce::Time::getMillisecondCounterHiRes() - loadStart;
    EXPECT_FALSE (settings.getSettings().hasProperty ("fromElsewhere"));
    EXPECT_GE (loadWait, 400.0);
    EXPECT_LT (loadWait, saveWait);

    holder.kill();
}

//==============================================================================
TEST (EditorPropertiesTest, StorageParametersAndKeys)
{
    // Options for the editor's properties file: XML storage, saving 3000 ms after a change, and
    // case-sensitive keys.
    const auto options = tavrin::EditorProperties::makeOptions();
    EXPECT_EQ (juce::String ("tavrin_layout"), options.applicationName);
    EXPECT_EQ (juce::String (".settings"), options.filenameSuffix);
    EXPECT_EQ (juce::String ("TavrinCrest"), options.folderName);
    EXPECT_EQ (3000, options.millisecondsBeforeSaving);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_EQ (juce::PropertiesFile::storeAsXML, options.storageFormat);

    using tavrin::EditorProperties::Placement;
    juce::PropertySet properties;

    // Placement parsing is case-sensitive: only an exact "detached" or "right" is recognised, so
    // "Right" and an empty value fall back to left.
    const struct { const char* text; Placement placement; } placements[]
    {
        { "detached", Placement::detached }, { "right", Placement::right }, { "Right", Placement::left },
        { "left", Placement::left }, { "", Placement::left },
    };

    for (const auto& row : placements)
    {
        properties.setValue ("position", row.text);
        EXPECT_EQ (row.placement, tavrin::EditorProperties::readPlacement (properties)) << row.text;
    }

    properties.setValue ("alwaysOnTop", "TRUE");
    // The flag is read case-sensitively too: "TRUE" reads as false, while the value
    // writeAlwaysOnTop stores reads as true.
    EXPECT_FALSE (tavrin::EditorProperties::readAlwaysOnTop (properties));
    tavrin::EditorProperties::writeAlwaysOnTop (properties, true);
    EXPECT_TRUE (tavrin::EditorProperties::readAlwaysOnTop (properties));

    tavrin::EditorProperties::writeSwatches (properties, { juce::Colour (0xff102030), juce::Colour (0x80abcdef) });
    // Swatches are stored as XML, with one colour element per swatch holding eight uppercase ARGB
    // hex digits and no #.
    EXPECT_EQ (juce::String ("<swatches><colour>FF102030</colour><colour>80ABCDEF</colour></swatches>"),
               properties.getValue ("swatches"));

    properties.setValue ("swatches", "<swatches><colour>#FF102030</colour></swatches>");
    // Reading accepts a leading # and gives back the same ARGB value.
    const auto swatches = tavrin::EditorProperties::readSwatches (properties);
    ASSERT_EQ (1, swatches.size());
    EXPECT_EQ (0xff102030u, swatches[0].getARGB());
}

} // namespace
