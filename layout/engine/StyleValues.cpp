#include "layout/engine/StyleValues.h"

#include <cmath>
#include <limits>

namespace tavrin
{

namespace
{
    // The leading decimal integer of a text, as the framework's getIntValue reads it, but
    // saturating at the ends of the 32-bit range: the framework's conversion wraps large
    // numbers (a "max-width" of 4294967296 would read 0) and negating the lowest value
    // overflows.
    int leadingInteger (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (negative)
            ++p;

        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 magnitude = 0;

        for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
            magnitude = juce::jmin (limit, magnitude * 10 + (c - '0'));

        const auto signedValue = negative ? -magnitude : magnitude;
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(),
                                   signedValue);
    }

    // The framework's number reader adds up the digits of an exponent in an int, which
    // overflows for long exponents ("1e99999999999"). Any exponent of more than six
    // significant digits gives infinity or zero, both of which read as 0 here.
    bool hasOversizedExponent (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer().findEndOfWhitespace();

        if (*p == '-' || *p == '+')
            ++p;

        bool digits = false, point = false;

        for (;; ++p)
        {
            if (p.isDigit())
                digits = true;
            else if (*p == '.' && ! point)
                point = true;
            else
                break;
        }

        if (! digits || (*p != 'e' && *p != 'E'))
            return false;

        ++p;

        if (*p == '-' || *p == '+')
            ++p;

        while (*p == '0')
            ++p;

        int significantDigits = 0;

        for (; p.isDigit(); ++p)
            if (++significantDigits > 6)
                return true;

        return false;
    }

    int clampToInt (double value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                   (double) std::numeric_limits<int>::max(),
                                   value);
    }

    float clampToFloat (double value) noexcept
    {
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        return (float) juce::jlimit (-largest, largest, value);
    }

    juce::StringArray splitBoxText (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, ", ", "\"");
        tokens.removeEmptyStrings (true);
        return tokens;
    }

    const juce::NamedValueSet& justificationTable()
    {
        static const juce::NamedValueSet table = makeJustificationTable();
        return table;
    }
}

//==============================================================================
int readInteger (const juce::var& value) noexcept
{
    if (value.isVoid())     return 0;
    if (value.isBool())     return (bool) value ? 1 : 0;
    if (value.isInt())      return (int) value;
    if (value.isInt64())    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                                       (juce::int64) std::numeric_limits<int>::max(),
                                                       (juce::int64) value);
    if (value.isDouble())   return clampToInt ((double) value);

    return leadingInteger (value.toString());
}

double readNumber (const juce::var& value) noexcept
{
    if (value.isVoid())
        return 0.0;

    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        const auto number = (double) value;
        return std::isfinite (number) ? number : 0.0;
    }

    const auto text = value.toString();

    if (hasOversizedExponent (text))
        return 0.0;

    const auto number = text.getDoubleValue();

    return std::isfinite (number) ? number : 0.0;
}

bool readBoolean (const juce::var& value) noexcept
{
    if (value.isVoid())     return false;
    if (value.isBool())     return (bool) value;
    if (value.isInt() || value.isInt64() || value.isDouble())
        return (double) value != 0.0;

    const auto text = value.toString();

    if (leadingInteger (text) != 0)
        return true;

    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
}

//==============================================================================
juce::Colour parseColourText (const juce::String& text)
{
    // The framework's table would read "transparentwhite" as white with alpha 0; here
    // everything transparent is transparent black.
    if (text.startsWithIgnoreCase ("transparent"))
        return juce::Colour();

    // No named colour is 00000001 (only the two transparent ones have alpha below ff),
    // so it tells "no such name" apart from every real answer.
    constexpr juce::uint32 notANamedColour = 0x00000001;
    const auto named = juce::Colours::findColourForName (text, juce::Colour (notANamedColour));

    if (named.getARGB() != notANamedColour)
        return named;

    const auto digits = text.length() <= 7 ? "ff" + text : text;
    return juce::Colour ((juce::uint32) digits.getHexValue32());
}

juce::String colourToText (juce::Colour colour)
{
    // Without the leading zeros an alpha below 10 (hex) would come back wrong: "ff00"
    // (0000ff00) reads as ffff00 with alpha 0, and "0" (transparent black) as 00000ff0.
    return juce::String::toHexString (colour.getARGB()).paddedLeft ('0', 8);
}

//==============================================================================
BoxValues<float> parseBoxFloat (const juce::String& text)
{
    const auto tokens = splitBoxText (text);

    float v[4] {};
    const auto count = juce::jmin (tokens.size(), 5);

    for (int i = 0; i < juce::jmin (count, 4); ++i)
        v[i] = clampToFloat (readNumber (tokens[i]));

    switch (count)
    {
        case 1:  return { v[0], v[0], v[0], v[0] };
        case 2:  return { v[0], v[1], v[1], v[0] };
        case 3:  return { v[0], v[1], v[1], v[2] };
        case 4:  return { v[0], v[3], v[1], v[2] };   // written top, right, bottom, left
        default: return {};
    }
}

BoxValues<int> parseBoxInt (const juce::String& text)
{
    const auto box = parseBoxFloat (text);
    return { clampToInt (box.top), clampToInt (box.left), clampToInt (box.right), clampToInt (box.bottom) };
}

//==============================================================================
juce::NamedValueSet makeJustificationTable()
{
    using J = juce::Justification;

    juce::NamedValueSet table;
    table.set ("centred",        (int) J::centred);
    table.set ("top-left",       (int) J::topLeft);
    table.set ("centred-left",   (int) J::centredLeft);
    table.set ("bottom-left",    (int) J::bottomLeft);
    table.set ("centred-top",    (int) J::centredTop);
    table.set ("centred-bottom", (int) J::centredBottom);
    table.set ("top-right",      (int) J::topRight);
    table.set ("centred-right",  (int) J::centredRight);
    table.set ("bottom-right",   (int) J::bottomRight);
    return table;
}

const juce::var* findJustification (const juce::NamedValueSet& table, const juce::String& name)
{
    for (const auto& entry : table)
        if (entry.name == juce::StringRef (name))
            return &entry.value;

    return nullptr;
}

juce::StringArray listJustificationNames (const juce::NamedValueSet& table)
{
    juce::StringArray names;

    for (const auto& entry : table)
        names.add (entry.name.toString());

    return names;
}

bool findJustification (const juce::String& name, int& flags)
{
    // Compared as text rather than by making an identifier, so that arbitrary names
    // read from documents do not grow the identifier pool.
    for (const auto& entry : justificationTable())
    {
        if (entry.name.toString() == name)
        {
            flags = (int) entry.value;
            return true;
        }
    }

    return false;
}

//==============================================================================
int RelativePosition::resolve (int referenceLength) const noexcept
{
    const auto pixels = absolute ? amount : amount * referenceLength / 100.0;
    return juce::roundToInt (pixels);
}

RelativePosition parseRelativePosition (const juce::var& value, double defaultPercent)
{
    if (value.isVoid())
        return { false, defaultPercent };

    const auto text = value.toString();
    return { ! text.endsWithChar ('%'), readNumber (text) };
}

juce::Rectangle<int> RelativeBox::inArea (juce::Rectangle<int> area) const noexcept
{
    return { area.getX() + x.resolve (area.getWidth()),
             area.getY() + y.resolve (area.getHeight()),
             width.resolve (area.getWidth()),
             height.resolve (area.getHeight()) };
}

} // namespace tavrin
