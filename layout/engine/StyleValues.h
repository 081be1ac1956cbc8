#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Readers and writers of the value kinds that layout properties hold as text: numbers,
    booleans, colours, four-side boxes, justifications and positions relative to a parent.

    Every property that comes from a document is a string; the built-in tables hold
    numbers. The readers take either form, never fail and never report: a text that
    does not fit reads as the value each function states.

    The palette-aware colour reader is Stylesheet::resolveColour, which ends in
    parseColourText here.

    @see Stylesheet, StyleGradient
*/
namespace tavrin
{

//==============================================================================
/** Integer properties: the leading decimal integer of the text (white space before it
    skipped), 0 when there is none. Numbers beyond the 32-bit range read as the nearest
    end of the range; a numeric value is truncated toward zero, a boolean is 0 or 1. */
int readInteger (const juce::var& value) noexcept;

/** Real-number properties: the leading decimal number of the text, 0 when there is
    none. "nan" and "inf" are not layout numbers and read as 0, as does any value
    that would not be finite. */
double readNumber (const juce::var& value) noexcept;

/** Boolean properties: true when the text's leading integer is not zero, or when the
    trimmed text is "true" or "yes" in any letter case; everything else is false. */
bool readBoolean (const juce::var& value) noexcept;

//==============================================================================
/** The colour syntax without palette references:
    - a text beginning with "transparent" (any letter case) is transparent black;
    - a colour name of the framework ("red", " Silver ") is that colour;
    - otherwise the hexadecimal digits of the text, other characters skipped, the last
      eight counting, are the ARGB value; a text of at most seven characters gets "ff"
      in front first, so "30333C" and "#30333C" are opaque, while eight digits carry
      their own alpha.
*/
juce::Colour parseColourText (const juce::String& text);

/** The text the engine writes for a colour: its ARGB value as eight lower-case
    hexadecimal digits ("ff30333c", "00000000", "0000ff00"). Eight digits always read
    back as exactly the same colour. */
juce::String colourToText (juce::Colour colour);

//==============================================================================
/** A four-side box (margin, padding, corner sizes, tab-bar thickness). */
template <typename ValueType>
struct BoxValues
{
    ValueType top {}, left {}, right {}, bottom {};

    bool operator== (const BoxValues& other) const noexcept
    {
        return top == other.top && left == other.left && right == other.right && bottom == other.bottom;
    }
    bool operator!= (const BoxValues& other) const noexcept    { return ! operator== (other); }
};

/** The box shorthand: numbers separated by commas and/or spaces. One number sets all
    four sides; two give top and bottom, then left and right; three give top, left and
    right, bottom; four give top, right, bottom, left. Any other count is all zeros. */
BoxValues<float> parseBoxFloat (const juce::String& text);

/** The same with every side truncated toward zero to an integer. */
BoxValues<int> parseBoxInt (const juce::String& text);

//==============================================================================
/** The nine justification and placement names, each with its juce::Justification
    flags, in table order: "centred", "top-left", "centred-left", "bottom-left",
    "centred-top", "centred-bottom", "top-right", "centred-right", "bottom-right". */
juce::NamedValueSet makeJustificationTable();

/** The flags of a justification name, or null when the table has no such name. The
    name is compared as text: names read from a document do not grow the identifier pool
    (and interning one for every item would cost more than the lookup). */
const juce::var* findJustification (const juce::NamedValueSet& table, const juce::String& name);

/** The names of a justification table, in table order. */
juce::StringArray listJustificationNames (const juce::NamedValueSet& table);

/** The flags of a justification name of the table; false when the name is not in it. */
bool findJustification (const juce::String& name, int& flags);

//==============================================================================
/** A position or size relative to a reference length: pixels when absolute, else a
    percentage of the reference. */
struct RelativePosition
{
    bool absolute = true;
    double amount = 0.0;

    /** Pixels along a reference length, to the nearest integer (halves to even). */
    int resolve (int referenceLength) const noexcept;

    bool operator== (const RelativePosition& other) const noexcept
    {
        return absolute == other.absolute && amount == other.amount;
    }
};

/** Reads "pos-x", "pos-y", "pos-width" or "pos-height". Void gives the given default as
    a percentage; a text ending in "%" is a percentage, any other text pixels; the amount
    is the leading decimal number. */
RelativePosition parseRelativePosition (const juce::var& value, double defaultPercent);

/** The four relative positions of an item in an absolute ("contents") container. */
struct RelativeBox
{
    RelativePosition x      { false, 0.0 },
                     y      { false, 0.0 },
                     width  { false, 100.0 },
                     height { false, 100.0 };

    /** Bounds within a reference rectangle: x and width against its width, y and height
        against its height, offset by its position. */
    juce::Rectangle<int> inArea (juce::Rectangle<int> area) const noexcept;
};

} // namespace tavrin
