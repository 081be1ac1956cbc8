/*
 * Unpacks a zip held in memory into a folder, entry by entry, stopping at the first entry whose
 * path or link target would land outside the folder. Each entry is checked before it is written,
 * so entries already unpacked before a refused or failed one stay on disk. Files whose stored Unix
 * mode has any execute bit get that permission back. Every failure comes back as a failed Result
 * that names the entry and the reason.
 */
#include "app/UpdaterPackage.h"

namespace UpdaterPackage
{

namespace
{
    // For example, "C:/x" and "~/x" count as absolute, while "pack/run.sh" does not.
    bool looksAbsolute (const juce::String& path)
    {
        // '~' counts too: the framework reads a leading '~' as the home folder.
        return path.startsWithChar ('/') || path.startsWithChar ('~')
            || (path.length() >= 2 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':');
    }

    bool hasParentSegment (const juce::String& path)
    {
        // Splits on '/' only, so backslashes must already have been turned into '/', as unpack
        // does; "pack/../x" has the segment, but "pack/..x" does not.
        return juce::StringArray::fromTokens (path, "/", {}).contains ("..");
    }

    /** Why an entry may not be written into the folder, or empty text when it may. */
    juce::String refusalReason (const juce::String& entryPath, const juce::File& targetFolder)
    {
        if (looksAbsolute (entryPath))
            return "its path is absolute";

        if (hasParentSegment (entryPath))
            return "its path climbs out with \"..\"";

        // Resolves the path against the folder, catching what the two textual checks above miss.
        if (! targetFolder.getChildFile (entryPath).isAChildOf (targetFolder))
            return "its path leaves the folder";

        return {};
    }

    juce::String linkRefusalReason (juce::ZipFile& zip, int index, const juce::File& linkFile,
                                    const juce::File& targetFolder)
    {
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

        if (in == nullptr)
            return "its link target cannot be read";

        // A link entry stores its target path as its content.
        const auto linkTarget = in->readEntireStreamAsString();

        // A relative target is resolved from the link's own folder: a link "pack/bin/l" pointing
        // to "../lib" lands in "pack/lib" and passes, whereas "../../../x" leaves the folder and
        // is refused.
        if (linkTarget.isEmpty() || looksAbsolute (linkTarget)
             || ! linkFile.getParentDirectory().getChildFile (linkTarget).isAChildOf (targetFolder))
            return "it is a link that leads out of the folder (to \"" + linkTarget + "\")";

        return {};
    }

    void restoreExecutableBit (const juce::ZipFile::ZipEntry& entry, const juce::File& file)
    {
        // Archives made on Unix keep the file mode in the upper half of the attributes.
        const auto mode = entry.externalFileAttributes >> 16;

        // Folders and entries that were not written as files are left alone.
        if ((mode & 0111) != 0 && file.existsAsFile())
            file.setExecutePermission (true);
    }
}

juce::Result unpack (const void* zipData, size_t zipSize, const juce::File& targetFolder)
{
    if (zipData == nullptr || zipSize == 0)
        return juce::Result::fail ("the archive is empty");

    if (! targetFolder.createDirectory())
        return juce::Result::fail ("cannot create " + targetFolder.getFullPathName());

    // Reads the stored bytes in place, without a copy.
    juce::MemoryInputStream stream (zipData, zipSize, false);
    juce::ZipFile zip (stream);

    // An archive whose directory cannot be read also yields no entries, so both cases give the
    // same failure.
    if (zip.getNumEntries() == 0)
        return juce::Result::fail ("the archive holds no entries or cannot be read");

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        // Backslashes are only normalised for the checks and for finding the written file; the
        // original name is what gets reported.
        const auto entryPath = entry->filename.replaceCharacter ('\\', '/');
        auto reason = refusalReason (entryPath, targetFolder);

        if (reason.isEmpty() && entry->isSymbolicLink)
            reason = linkRefusalReason (zip, i, targetFolder.getChildFile (entryPath), targetFolder);

        if (reason.isNotEmpty())
            return juce::Result::fail ("entry \"" + entry->filename + "\" refused: " + reason);

        const auto result = zip.uncompressEntry (i, targetFolder, juce::ZipFile::OverwriteFiles::yes,
                                                 juce::ZipFile::FollowSymlinks::no);

        if (result.failed())
            return juce::Result::fail ("entry \"" + entry->filename + "\" failed: " + result.getErrorMessage());

        // Links are skipped, so the permission is never set through a link on whatever it points
        // to.
        if (! entry->isSymbolicLink)
            restoreExecutableBit (*entry, targetFolder.getChildFile (entryPath));
    }

    return juce::Result::ok();
}

} // namespace UpdaterPackage
