#include "layout/engine/StyleValues.h"

#include <juce_data_structures/juce_data_structures.h>
#include "layout/engine/Vocabulary.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tavrin;

namespace
{
    std::string hex (juce::Colour c)     { return juce::String::toHexString (c.getARGB()).paddedLeft ('0', 8).toStdString(); }
}

//==============================================================================
TEST (ColourText, ReadsNamesHexAndTransparentForms)
{
    const struct { const char* text; juce::uint32 argb; } cases[] =
    {
        { "30333C",            0xff30333c },   // six digits get opaque alpha
        { "#30333C",           0xff30333c },   // the "#" counts as a character but is no digit
        { "FF969696",          0xff969696 },   // eight digits carry their own alpha
        { "00000000",          0x00000000 },
        { "#1b1d29",           0xff1b1d29 },
        { "ffffff",            0xffffffff },
        { "fffffff",           0xffffffff },   // "ff" in front makes nine digits; the last eight count
        { "ffffffff",          0xffffffff },
        { "123456789",         0x23456789 },   // only the last eight digits count
        { "fff",               0x000fffff },   // "ff" + "fff": five digits, alpha 0
        { "transparent",       0x00000000 },
        { "TRANSPARENT",       0x00000000 },
        { "TransparentWhite",  0x00000000 },   // the framework would give white at alpha 0
        { "transparent-ish",   0x00000000 },
        { "red",               0xffff0000 },
        { "  Red ",            0xffff0000 },   // names are trimmed and compared without case
        { "silver",            0xffc0c0c0 },
        { "xyz",               0x000000ff },   // no name: the hex letters behind "ff"
    };

    for (const auto& c : cases)
        EXPECT_EQ (hex (parseColourText (c.text)), hex (juce::Colour (c.argb))) << c.text;
}

TEST (ColourText, WrittenFormReadsBackExactlyForEveryAlpha)
{
    // Without leading zeros, alpha below 10 (hex) did not survive: "ff00" read back as
    // 00ffff00 and "0" as 00000ff0.
    const struct { juce::uint32 argb; const char* text; } cases[] =
    {
        { 0x00000000, "00000000" },
        { 0x0000ff00, "0000ff00" },
        { 0x05123456, "05123456" },
        { 0x0f000000, "0f000000" },
        { 0xff000000, "ff000000" },
        { 0xff30333c, "ff30333c" },
        { 0x80abcdef, "80abcdef" },
    };

    for (const auto& c : cases)
    {
        const auto text = colourToText (juce::Colour (c.argb));
        EXPECT_EQ (text, c.text);
        EXPECT_EQ (parseColourText (text).getARGB(), c.argb) << c.text;
    }
}

//==============================================================================
TEST (BoxText, OneToFourNumbersFillTheSides)
{
    using Box = BoxValues<float>;     // top, left, right, bottom

    const struct { const char* text; Box box; } cases[] =
    {
        { "",           {} },
        { "5",          { 5, 5, 5, 5 } },
        { "2.5",        { 2.5f, 2.5f, 2.5f, 2.5f } },
        { "1,2",        { 1, 2, 2, 1 } },
        { "1, 2",       { 1, 2, 2, 1 } },
        { "1 2",        { 1, 2, 2, 1 } },
        { "1,,2",       { 1, 2, 2, 1 } },          // empty tokens are dropped
        { "1 2 3",      { 1, 2, 2, 3 } },
        { "1 2 3 4",    { 1, 4, 2, 3 } },          // written top, right, bottom, left
        { "1 2 3 4 5",  {} },
        { "a b",        {} },                      // two tokens without numbers: zeros
        { "nan",        {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseBoxFloat (c.text), c.box) << c.text;
}

TEST (BoxText, IntegerBoxesTruncateTowardZeroAndStayInRange)
{
    EXPECT_EQ (parseBoxInt ("2.9"), (BoxValues<int> { 2, 2, 2, 2 }));
    EXPECT_EQ (parseBoxInt ("-1.5 7.99"), (BoxValues<int> { -1, 7, 7, -1 }));
    EXPECT_EQ (parseBoxInt ("1e20"), (BoxValues<int> { INT_MAX, INT_MAX, INT_MAX, INT_MAX }));
    EXPECT_EQ (parseBoxInt ("-1e20"), (BoxValues<int> { INT_MIN, INT_MIN, INT_MIN, INT_MIN }));
}

//==============================================================================
TEST (Justification, TableHoldsTheNineNamesInOrder)
{
    const auto table = makeJustificationTable();
    const juce::StringArray expectedNames { "centred", "top-left", "centred-left", "bottom-left", "centred-top",
                                            "centred-bottom", "top-right", "centred-right", "bottom-right" };
    const int expectedFlags[] { 36, 9, 33, 17, 12, 20, 10, 34, 18 };

    EXPECT_EQ (listJustificationNames (table), expectedNames);

    for (int i = 0; i < expectedNames.size(); ++i)
    {
        int flags = -1;
        EXPECT_TRUE (findJustification (expectedNames[i], flags));
        EXPECT_EQ (flags, expectedFlags[i]) << expectedNames[i];
        EXPECT_EQ ((int) table[juce::Identifier (expectedNames[i])], expectedFlags[i]);
    }

    int flags = -1;
    EXPECT_FALSE (findJustification ("centered", flags));    // the flex spelling is not a justification
    EXPECT_FALSE (findJustification ("Centred", flags));
    EXPECT_EQ (flags, -1);
}

//==============================================================================
TEST (RelativePositions, PercentOrPixelsOfTheReference)
{
    const struct { juce::var value; double defaultPercent; int reference; int expected; } cases[] =
    {
        { {},       100.0, 101, 101 },    // absent "pos-width": the whole reference
        { {},         0.0, 101,   0 },
        { "50%",      0.0, 101,  50 },    // 50.5 to the nearest even integer
        { "50%",      0.0, 103,  52 },    // 51.5 rounds up to the even 52
        { "50",       0.0, 101,  50 },    // pixels
        { "12.5%",    0.0, 200,  25 },
        { "7.5",      0.0, 999,   8 },
        { "abc%",     0.0, 200,   0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseRelativePosition (c.value, c.defaultPercent).resolve (c.reference), c.expected)
            << c.value.toString() << " of " << c.reference;

    RelativeBox box;
    EXPECT_EQ (box.inArea ({ 10, 20, 101, 50 }), juce::Rectangle<int> (10, 20, 101, 50));

    box.x = parseRelativePosition ("50%", 0.0);
    box.height = parseRelativePosition ("10", 100.0);
    EXPECT_EQ (box.inArea ({ 10, 20, 101, 50 }), juce::Rectangle<int> (60, 20, 101, 10));
}

//==============================================================================
TEST (NumbersAndBooleans, ReadTextAndNumbersTheWayDocumentsWriteThem)
{
    const struct { juce::var value; int expected; } integers[] =
    {
        { "12", 12 }, { "  7", 7 }, { "-3", -3 }, { "12.9", 12 }, { "abc", 0 }, { "", 0 }, { {}, 0 },
        { "99999999999", INT_MAX }, { "-2147483648", INT_MIN }, { "-99999999999", INT_MIN },
        { 5.7, 5 }, { 1.0e30, INT_MAX }, { (juce::int64) 1 << 40, INT_MAX }, { true, 1 },
    };

    for (const auto& c : integers)
        EXPECT_EQ (readInteger (c.value), c.expected) << c.value.toString();

    const struct { juce::var value; double expected; } numbers[] =
    {
        { "2.5", 2.5 }, { " -0.25", -0.25 }, { "1e3", 1000.0 }, { "x", 0.0 }, { {}, 0.0 },
        { "nan", 0.0 }, { "inf", 0.0 }, { "-inf", 0.0 }, { 3, 3.0 }, { "1e308", 1.0e308 }, { "2e-7", 2.0e-7 },
        { "1e999", 0.0 }, { "1e99999999999", 0.0 }, { "-5e-99999999999", 0.0 }, { "3e0000002", 300.0 },
    };

    // Within a few units of the last place: the framework's own number reading for
    // mingw-w64 (the Windows build) may be one off there, as in "1e308".
    for (const auto& c : numbers)
        EXPECT_DOUBLE_EQ (readNumber (c.value), c.expected) << c.value.toString();

    const struct { juce::var value; bool expected; } booleans[] =
    {
        { "1", true }, { "2", true }, { "true", true }, { " TRUE ", true }, { "yes", true }, { "Yes", true },
        { "-2147483648", true }, { true, true }, { 1, true },
        { "false", false }, { "no", false }, { "off", false }, { "", false }, { "0", false }, { {}, false },
        { "0.5", false }, { "truely", false },
    };

    for (const auto& c : booleans)
        EXPECT_EQ (readBoolean (c.value), c.expected) << c.value.toString();
}

//==============================================================================
TEST (Vocabulary, NamesAreInternedAndCaseSensitive)
{
    // A name made from text at run time is the vocabulary's own object: lookups compare
    // pointers, so a style value under "font-size" is found by every reader.
    const juce::Identifier madeAtRunTime (juce::String ("font-") + "size");
    EXPECT_EQ (madeAtRunTime.getCharPointer().getAddress(), IDs::fontSize.getCharPointer().getAddress());

    juce::ValueTree node (IDs::textButton);
    node.setProperty (juce::Identifier ("onclick"), "trigger", nullptr);
    EXPECT_FALSE (node.hasProperty (IDs::onClick));
}
