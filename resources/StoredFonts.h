#pragma once

#include <juce_graphics/juce_graphics.h>

#include "resources/ResourceStore.h"

/**
    Fonts made from the two TrueType fonts stored in the program: "OpenSansRegular_ttf"
    (Latin; the English texts and the numbers) and "AlibabaPuHuiTiRegular_ttf" (CJK; the
    Chinese texts, and it also carries ASCII).

    Three parts of the program each keep their own pair of these fonts: the main window with
    its popups, the control panel with its looks, and the update panel. Each pair is made
    on its first use and lives until the program exits; making it is thread-safe. A part
    picks its pair by its FontUser, usually through two small getters of its own:

        static const juce::Font& getLatinTypeface()
        {
            return StoredFonts::getLatinTypeface<StoredFonts::FontUser::controlPanel>();
        }

    The returned font is shared: callers copy it and set the height and style on the copy
    (getLatinTypeface().withHeight (16.0f)).
*/
namespace StoredFonts
{
    /** The parts of the program that each hold one pair of stored fonts. */
    enum class FontUser
    {
        mainWindow,
        controlPanel,
        updatePanel
    };

    /** Makes a typeface from TrueType bytes held in memory (the framework copies them). */
    juce::Typeface::Ptr createTypeface (const char* data, int size);

    /** Lets go of font's typeface when the framework shuts down, so that the typeface (and
        the glyphs it has made) is gone before the framework's checks for leaked objects run
        at exit. The reference stays valid: the font keeps its name, style and height. */
    void releaseAtShutdown (juce::Font& font);

    /** The font made from the given TrueType bytes, once per Tag; see getLatinTypeface. */
    template <typename Tag>
    const juce::Font& storedFont (const char* data, int size)
    {
        static juce::Font font { createTypeface (data, size) };
        static const bool willBeReleased = (releaseAtShutdown (font), true);
        juce::ignoreUnused (willBeReleased);
        return font;
    }

    template <FontUser, bool latin> struct FontTag {};

    /** The Latin font of the given user's pair, made from "OpenSansRegular_ttf". */
    template <FontUser user>
    const juce::Font& getLatinTypeface()
    {
        return storedFont<FontTag<user, true>> (ResourceStore::OpenSansRegular_ttf,
                                                ResourceStore::OpenSansRegular_ttfSize);
    }

    /** The CJK font of the given user's pair, made from "AlibabaPuHuiTiRegular_ttf". */
    template <FontUser user>
    const juce::Font& getChineseTypeface()
    {
        return storedFont<FontTag<user, false>> (ResourceStore::AlibabaPuHuiTiRegular_ttf,
                                                 ResourceStore::AlibabaPuHuiTiRegular_ttfSize);
    }
}
