#pragma once

#include "resources/StoredFonts.h"

/**
    The control panel's own pair of stored fonts, shared by the panel and its looks.

    The main window and the update panel keep pairs of their own; each pair is made on its
    first use and lives until the program exits. Callers copy the font and set the height
    on the copy: getLatinTypeface().withHeight (16.0f).
*/
namespace ControlPanelFonts
{
    /** The Latin font: English texts and numbers. */
    inline const juce::Font& getLatinTypeface()
    {
        return StoredFonts::getLatinTypeface<StoredFonts::FontUser::controlPanel>();
    }

    /** The CJK font: Chinese texts. */
    inline const juce::Font& getChineseTypeface()
    {
        return StoredFonts::getChineseTypeface<StoredFonts::FontUser::controlPanel>();
    }
}
