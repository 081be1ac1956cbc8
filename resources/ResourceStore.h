#pragma once

#include "resources/ResourceNameHash.h"
#include "resources/ResourceStoreEntries.h"

/**
    The files stored inside the program: the 98 pictures, the four layout texts, the two
    fonts and the updater archive, each a named block of bytes.

    The table is generated at build time from the files in resources/ in the order of
    resources/manifest.txt. Every resource is reachable two ways:

    - directly, when the code knows it while it is written:
          ResourceStore::logo3x_png, ResourceStore::logo3x_pngSize
    - by a name learnt at run time (a layout attribute, for instance):
          int size = 0;
          auto* bytes = ResourceStore::findResource ("logo3x_png", size);

    Each block is followed in memory by one zero byte that its size does not count, so a
    stored text can be used as a zero-terminated string. Names are case-sensitive.

    @see StoredFonts.h for the typefaces made from the two stored fonts.
*/
namespace ResourceStore
{
    /** The names of all stored resources, in table order (index 0 to namedResourceListSize - 1),
        for code that offers them as choices. */
    extern const char* const resourceNames[namedResourceListSize];

    /** Looks a resource up by name (a zero-terminated UTF-8 text, which may be null).

        Gives its bytes and sets dataSizeInBytes to its size, or gives null and sets the size
        to 0 when nothing of that name is stored. The hash of the name selects the candidate,
        and the name is then compared, so a different name that happens to share a stored
        name's hash is not found. No allocation.
    */
    const char* findResource (const char* resourceNameUTF8, int& dataSizeInBytes);
}
