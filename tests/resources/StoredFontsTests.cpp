#include <gtest/gtest.h>

#include "resources/StoredFonts.h"

namespace
{
    const juce::File sourceRoot (ZRV51_SOURCE_DIR);

    juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

        juce::Path outline;
        if (! glyphs.isEmpty())
            typeface.getOutlineForGlyph (glyphs[0], outline);

        return outline;
    }

    /** The characters of the text that the typeface has no glyph for: they come out as
        the font's "missing glyph" box (that of a private-use character), or empty. The
        framework's system fallback font is switched off meanwhile, since a user's machine
        may have none. */
    juce::String charactersWithoutGlyph (juce::Typeface& typeface, const juce::String& text)
    {
        const auto previousFallback = juce::Font::getFallbackFontName();
        juce::Font::setFallbackFontName ("No Such Font");

        const auto missingGlyph = outlineOf (typeface, 0xe000);
        juce::String missing;

        for (auto c : text)
        {
            if (juce::CharacterFunctions::isWhitespace (c))
                continue;

            const auto outline = outlineOf (typeface, c);

            if (outline.isEmpty() || outline == missingGlyph)
                missing += c;
        }

        juce::Font::setFallbackFontName (previousFallback);
        return missing;
    }

    /** Every CJK character in the program's texts: sources and layouts of the folders
        that hold user-visible texts. */
    juce::String cjkCharactersOfTheProgram()
    {
        juce::String found;

        for (auto* folder : { "app", "update", "layout", "devicelink", "resources/layouts" })
        {
            for (auto& file : sourceRoot.getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*.cpp;*.h;*.xml"))
                for (auto c : file.loadFileAsString())
                    if (c >= 0x2e80 && ! found.containsChar (c))
                        found += c;
        }

        return found;
    }
}

namespace
{
    // The CJK font's family name as the system reports it: its English name, or on
    // Windows the Chinese one of its name table ("文泉驛微米黑"). The program finds the
    // font by its typeface object, never by name.
    bool isTheCjkFontName (const juce::String& name)
    {
        return name == "WenQuanYi Micro Hei" || name == juce::String::fromUTF8 ("文泉驛微米黑");
    }
}

TEST (StoredFonts, BothFontsDrawTheirTexts)
{
    auto& latin = StoredFonts::getLatinTypeface<StoredFonts::FontUser::mainWindow>();
    auto& chinese = StoredFonts::getChineseTypeface<StoredFonts::FontUser::mainWindow>();

    ASSERT_NE (latin.getTypefacePtr(), nullptr);
    ASSERT_NE (chinese.getTypefacePtr(), nullptr);
    EXPECT_EQ (latin.getTypefaceName(), "Open Sans");
    EXPECT_PRED1 (isTheCjkFontName, chinese.getTypefaceName());

    EXPECT_EQ (charactersWithoutGlyph (*latin.getTypefacePtr(), "Noise Cancelling 1 100"), "");
    EXPECT_EQ (charactersWithoutGlyph (*chinese.getTypefacePtr(), juce::String::fromUTF8 ("降噪")), "");
    EXPECT_EQ (charactersWithoutGlyph (*chinese.getTypefacePtr(), "Noise 0123456789 %.:!"), "");

    // The Latin font has no CJK glyphs: the check above does see a missing glyph.
    EXPECT_EQ (charactersWithoutGlyph (*latin.getTypefacePtr(), juce::String::fromUTF8 ("降噪")),
               juce::String::fromUTF8 ("降噪"));

    // A copy with its own height is what callers draw with, and still finds the glyphs.
    const auto copy = chinese.withHeight (16.0f);
    EXPECT_GT (copy.getStringWidthFloat (juce::String::fromUTF8 ("降噪")), 16.0f);
}

TEST (StoredFonts, TheCjkFontHoldsEveryChineseCharacterOfTheProgram)
{
    auto& chinese = *StoredFonts::getChineseTypeface<StoredFonts::FontUser::controlPanel>().getTypefacePtr();

    const auto listed = sourceRoot.getChildFile ("resources/fonts/cjk-characters.txt").loadFileAsString().trim();
    ASSERT_TRUE (listed.isNotEmpty());
    EXPECT_EQ (charactersWithoutGlyph (chinese, listed), "");

    // A Chinese text added to the program without re-making the subset font would draw
    // as nothing: add its characters to cjk-characters.txt and run scripts/subset-cjk-font.
    EXPECT_EQ (charactersWithoutGlyph (chinese, cjkCharactersOfTheProgram()), "");
}

TEST (StoredFonts, EachUserHasItsOwnPairMadeOnce)
{
    using StoredFonts::FontUser;

    auto* mainWindowLatin = &StoredFonts::getLatinTypeface<FontUser::mainWindow>();
    EXPECT_EQ (&StoredFonts::getLatinTypeface<FontUser::mainWindow>(), mainWindowLatin);
    EXPECT_NE (&StoredFonts::getLatinTypeface<FontUser::controlPanel>(), mainWindowLatin);
    EXPECT_NE (&StoredFonts::getLatinTypeface<FontUser::updatePanel>(), mainWindowLatin);

    // Separate pairs make separate typefaces from the same stored bytes.
    EXPECT_NE (StoredFonts::getChineseTypeface<FontUser::updatePanel>().getTypefacePtr(),
               StoredFonts::getChineseTypeface<FontUser::mainWindow>().getTypefacePtr());
    EXPECT_PRED1 (isTheCjkFontName, StoredFonts::getChineseTypeface<FontUser::updatePanel>().getTypefaceName());
}
