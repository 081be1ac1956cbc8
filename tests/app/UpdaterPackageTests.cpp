/*
 * Tests that an unpacked updater archive gives an updater that runs, and that preparing the
 * updater folder at start-up replaces only the updater. Also tests that the unpacker refuses
 * entries reaching outside the target folder and stops at the first one. makeArchive builds an
 * in-memory zip from path and content pairs or symbolic links, in the order given. The local
 * unpack helper hands those bytes straight to UpdaterPackage::unpack, so each refusal case
 * controls exactly which entries come before and after the bad one. LogCapture lets a test see
 * what start-up logs when unpacking fails.
 */
#include "AppTestHelpers.h"

#include "app/UpdaterPackage.h"

namespace
{
    /** Collects what is logged while it exists. */
    struct LogCapture  : public juce::Logger
    {
        // Capture is tied to scope: the constructor installs this object as the current logger and
        // the destructor sets the logger to none, not back to any earlier one.
        LogCapture()  { juce::Logger::setCurrentLogger (this); }
        ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override { lines.add (message); }

        juce::StringArray lines;
    };

    struct ArchiveEntry
    {
        juce::String path;
        juce::String content;
        juce::File symbolicLink {};     // when set, the entry is this link instead of content
    };

    // Entries go into the archive in vector order, and the unpacker meets them in that order. The
    // refusal test relies on this to put one bad entry between two good ones.
    juce::MemoryBlock makeArchive (const std::vector<ArchiveEntry>& entries)
    {
        juce::ZipFile::Builder builder;

        for (auto& e : entries)
        {
            // A default File marks the link as unset, so an entry with a link given is added from
            // that file on disk and its content is ignored.
            if (e.symbolicLink != juce::File())
                builder.addFile (e.symbolicLink, 0, e.path);
            else
                builder.addEntry (new juce::MemoryInputStream (e.content.toRawUTF8(), e.content.getNumBytesAsUTF8(), true),
                                  0, e.path, juce::Time::getCurrentTime());
        }

        juce::MemoryOutputStream out;
        // No progress pointer is passed, and the whole zip is built in memory before the block is
        // returned by value.
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    juce::Result unpack (const juce::MemoryBlock& archive, const juce::File& folder)
    {
        // Only a pointer and size are passed, so the block must live through the call; a temporary
        // from makeArchive does, since it lasts to the end of the caller's full expression.
        return UpdaterPackage::unpack (archive.getData(), archive.getSize(), folder);
    }
}

//==============================================================================
TEST (UpdaterPackage, UnpackingGivesARunnableUpdater)
{
    TemporaryFolder temp;
    // The updater is expected under pack inside the folder handed to the helper.
    const auto updater = unpackStoredUpdaterInto (temp.folder).getChildFile ("pack/RV51.exe");

    ASSERT_TRUE (updater.existsAsFile());

    // Started without its argument, the updater answers with its usage: it runs.
    juce::ChildProcess process;
    // Started with no arguments, so the only success is the usage answer checked below.
    ASSERT_TRUE (process.start (updater.getFullPathName()));
    EXPECT_TRUE (process.readAllProcessOutput().contains ("usage"));
    // The exit code means something only after the process has finished. Ten seconds bounds the
    // wait, and 2 is the code expected with the usage text.
    ASSERT_TRUE (process.waitForProcessToFinish (10000));
    EXPECT_EQ (process.getExitCode(), 2u);
}

TEST (UpdaterPackage, StartUpRewritesTheUpdaterAndLeavesOtherFilesAlone)
{
    // Files in the updater folder before the start, by path and content.
    const struct { const char* what; std::vector<std::pair<juce::String, juce::String>> before; } cases[] = {
        { "a plain file named pack", { { "pack", "not a folder" }, { "notes.txt", "mine" } } },
        { "a filled pack folder",    { { "pack/RV51.exe", "an old updater" }, { "pack/runtime.dll", "kept" },
                                       { "notes.txt", "mine" } } },
    };

    // Each case gets its own temporary folder, so files written for one case never show up in the
    // next.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder temp;
        const auto updaterFolder = temp.folder.getChildFile ("ZRV51");

        for (auto& [path, content] : c.before)
        {
            // The parent folder is made first because replaceWithText needs it. For the plain file
            // named pack, that parent is the updater folder itself.
            updaterFolder.getChildFile (path).getParentDirectory().createDirectory();
            ASSERT_TRUE (updaterFolder.getChildFile (path).replaceWithText (content));
        }

        unpackStoredUpdaterInto (temp.folder);

        EXPECT_TRUE (updaterFolder.getChildFile ("pack").isDirectory());
        // More than 1000 bytes tells the unpacked updater apart from the short placeholder text
        // written before, so a kept old file fails here.
        EXPECT_GT (updaterFolder.getChildFile ("pack/RV51.exe").getSize(), 1000);

        for (auto& [path, content] : c.before)
        {
            // pack and the updater are the two paths start-up may replace. Every other path,
            // including pack/runtime.dll beside the replaced updater, must keep its earlier
            // content.
            if (path == "pack" || path == "pack/RV51.exe")
                continue;

            EXPECT_EQ (updaterFolder.getChildFile (path).loadFileAsString(), content) << path;
        }
    }
}

TEST (UpdaterPackage, EntriesThatPointOutsideAreRefusedAndNothingAfterThemIsWritten)
{
    TemporaryFolder temp;
    const auto outside = temp.folder.getChildFile ("outside");
    // Links are made in a separate staging folder so they exist on disk for the archive builder
    // but never inside the target.
    const auto linkStage = temp.folder.getChildFile ("links");
    linkStage.createDirectory();

    const auto absoluteLink = linkStage.getChildFile ("absolute");
    const auto climbingLink = linkStage.getChildFile ("climbing");
    ASSERT_TRUE (juce::File::createSymbolicLink (absoluteLink, "/tmp", true));
    ASSERT_TRUE (juce::File::createSymbolicLink (climbingLink, "../../..", true));

    const struct { const char* what; ArchiveEntry bad; } cases[] = {
        { "a parent segment",         { "../outside/escaped.txt", "x" } },
        { "a hidden parent segment",  { "pack/../../outside/escaped.txt", "x" } },
        { "an absolute path",         { outside.getChildFile ("absolute.txt").getFullPathName(), "x" } },
        { "a link to an absolute path", { "pack/tmp", {}, absoluteLink } },
        { "a link that climbs out",   { "pack/up", {}, climbingLink } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Target and outside are reset for every case, and outside is recreated empty, so any
        // escaped write shows up as a child of it.
        const auto folder = temp.folder.getChildFile ("target");
        folder.deleteRecursively();
        outside.deleteRecursively();
        outside.createDirectory();

        // The bad entry sits between two good ones. The first must be written and the last must
        // not, which shows that unpacking stops at the refusal instead of skipping the entry.
        const auto result = unpack (makeArchive ({ { "pack/first.txt", "first" }, c.bad, { "pack/after.txt", "after" } }), folder);

        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("refused")) << result.getErrorMessage();
        EXPECT_EQ (folder.getChildFile ("pack/first.txt").loadFileAsString(), "first");
        EXPECT_FALSE (folder.getChildFile ("pack/after.txt").exists());
        // Checked for every case, so neither a file nor a link created by one kind of escape is
        // allowed.
        EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_FALSE (folder.getChildFile ("pack/tmp").isSymbolicLink());
        EXPECT_FALSE (folder.getChildFile ("pack/up").isSymbolicLink());
    }
}

TEST (UpdaterPackage, NothingIsWrittenThroughALinkAlreadyInTheFolder)
{
    TemporaryFolder temp;
    const auto folder = temp.folder.getChildFile ("target");
    const auto elsewhere = temp.folder.getChildFile ("elsewhere");
    folder.createDirectory();
    elsewhere.createDirectory();
    // Makes target/pack a link to elsewhere before unpacking, so writing pack/RV51.exe would
    // follow it out of the target.
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder.getChildFile ("pack"), true));

    const auto result = unpack (makeArchive ({ { "pack/RV51.exe", "payload" } }), folder);

    EXPECT_TRUE (result.failed());
    // Besides the failed result, the payload must not have reached the folder the link points to.
    EXPECT_FALSE (elsewhere.getChildFile ("RV51.exe").exists());
}

TEST (UpdaterPackage, LinksAndFoldersInsideTheFolderAreUnpacked)
{
    TemporaryFolder temp;
    const auto stage = temp.folder.getChildFile ("stage");
    ASSERT_TRUE (stage.getChildFile ("RV51.exe").create());
    const auto link = stage.getChildFile ("alias");
    // The link's target is a bare relative name, so it resolves beside the link both in the stage
    // folder and, once unpacked, inside pack.
    ASSERT_TRUE (juce::File::createSymbolicLink (link, "RV51.exe", true));

    // A link whose target is a sibling inside the folder is fine.
    const auto archive = makeArchive ({ { "pack/RV51.exe", "updater" }, { "pack/styles/", {} }, { "pack/alias", {}, link } });
    const auto folder = temp.folder.getChildFile ("target");
    const auto result = unpack (archive, folder);

    // The error message is streamed so a wrong refusal shows the reason the unpacker gave.
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    // The entry whose path ends in a slash is expected to become a folder, not a file.
    EXPECT_TRUE (folder.getChildFile ("pack/styles").isDirectory());
    EXPECT_TRUE (folder.getChildFile ("pack/alias").isSymbolicLink());
}

TEST (UpdaterPackage, AFailedUnpackIsLoggedAndStartUpGoesOn)
{
    TemporaryFolder temp;
    const auto blocker = temp.folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    LogCapture log;
    // The updater folder is asked for beneath a plain file, so it cannot be created and unpacking
    // must fail. Returning and logging is the "start-up goes on" half of the test.
    NoiseControlApplication::prepareUpdaterFolder (blocker.getChildFile ("ZRV51"));

    EXPECT_TRUE (log.lines.joinIntoString ("\n").contains ("could not unpack")) << log.lines.joinIntoString ("\n");
    // 9 is the byte count of the literal without its terminator; bytes that are not a zip must
    // fail as well.
    EXPECT_FALSE (unpack (juce::MemoryBlock ("not a zip", 9), temp.folder.getChildFile ("x")).wasOk());
}
