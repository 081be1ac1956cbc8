#pragma once

#include <juce_core/juce_core.h>

/**
    Unpacks an updater archive (a ZIP held in memory) into a folder.

    The archive comes from outside the code that unpacks it, so every entry is checked
    before anything is written: an entry whose path is absolute, holds a ".." segment or
    would land outside the folder is refused, and so is a symbolic link whose target lies
    outside the folder; nothing is written through a symbolic link on the way. Entries are
    written in archive order, overwriting existing files, and keep the executable bit they
    were stored with. The first entry that is refused or fails ends the unpacking: the
    entries after it are not written.

    @see NoiseControlApplication::unpackUpdaterPackage
*/
namespace UpdaterPackage
{
    /** Unpacks the archive into targetFolder (which must exist or be creatable).
        Gives the first failure, naming the entry, or ok. */
    juce::Result unpack (const void* zipData, size_t zipSize, const juce::File& targetFolder);
}
