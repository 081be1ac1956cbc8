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

    /** The Latin font of the given user's pair, made from "OpenSansRegular_ttf". */
    template <FontUser user>
    const juce::Font& getLatinTypeface()
    {
        static const juce::Font font { createTypeface (ResourceStore::OpenSansRegular_ttf,
                                                       ResourceStore::OpenSansRegular_ttfSize) };
        return font;
    }

    /** The CJK font of the given user's pair, made from "AlibabaPuHuiTiRegular_ttf". */
    template <FontUser user>
    const juce::Font& getChineseTypeface()
    {
        static const juce::Font font { createTypeface (ResourceStore::AlibabaPuHuiTiRegular_ttf,
                                                       ResourceStore::AlibabaPuHuiTiRegular_ttfSize) };
        return font;
    }
}
