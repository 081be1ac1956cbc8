#pragma once

#include "resources/StoredFonts.h"

/**
    The main window's own pair of stored fonts, shared by the window, its looks and its
    popups. Callers copy the font and set the height on the copy.
*/
namespace MainWindowFonts
{
    /** The Latin font: English texts and numbers. */
    inline const juce::Font& getLatinTypeface()
    {
        return StoredFonts::getLatinTypeface<StoredFonts::FontUser::mainWindow>();
    }

    /** The CJK font: Chinese texts. */
    inline const juce::Font& getChineseTypeface()
    {
        return StoredFonts::getChineseTypeface<StoredFonts::FontUser::mainWindow>();
    }

    /** The font for a text in the given language at the given height. */
    inline juce::Font forLanguage (bool english, float height)
    {
        return (english ? getLatinTypeface() : getChineseTypeface()).withHeight (height);
    }
}
