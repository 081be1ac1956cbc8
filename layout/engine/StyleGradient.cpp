#include "layout/engine/StyleGradient.h"

#include "layout/engine/Stylesheet.h"
#include "layout/engine/StyleValues.h"

#include <cmath>
#include <limits>

namespace tavrin
{

namespace
{
    constexpr double radiansPerDegree = 0.017453292;
    constexpr double degreesPerRadian = 57.295776;

    juce::String wholeNumberText (double value)
    {
        const auto whole = std::round (value);

        // Beyond this the value cannot be held as a 64-bit integer; such angles are
        // nonsense anyway, but must not be undefined behaviour.
        if (std::abs (whole) < 9.0e15)
            return juce::String ((juce::int64) whole);

        return juce::String (whole, 0);
    }

    juce::StringArray splitStopPieces (const juce::String& token)
    {
        // "0% white" and " white" (after a comma and a space) both read: empty pieces
        // from repeated spaces are not pieces.
        juce::StringArray pieces;
        pieces.addTokens (token, " ", "\"");
        pieces.removeEmptyStrings (true);
        return pieces;
    }
}

//==============================================================================
StyleGradient::StyleGradient()
{
    stops[0.0f] = juce::Colour (0xff000000);
    stops[1.0f] = juce::Colour (0xffffffff);
}

void StyleGradient::clear()
{
    type = none;
    stops.clear();
    cacheValid = false;
}

bool StyleGradient::isDefault() const
{
    const auto stopIs = [this] (float position, juce::Colour colour)
    {
        const auto found = stops.find (position);
        return found != stops.end() && found->second == colour;
    };

    return type == none && stops.size() == 2
        && stopIs (0.0f, juce::Colour (0xff000000)) && stopIs (1.0f, juce::Colour (0xffffffff));
}

bool StyleGradient::isEmpty() const noexcept
{
    return type == none || stops.size() < 2;
}

void StyleGradient::setStop (float position, juce::Colour colour)
{
    stops[position] = colour;
    cacheValid = false;
}

//==============================================================================
void StyleGradient::removeStop (float position)
{
    stops.erase (position);
    cacheValid = false;
}

void StyleGradient::parse (const juce::String& text, const Stylesheet& stylesheet)
{
    if (text.isEmpty() && isDefault())
    {
        // Nearly every item has no gradient: the default stays without being rebuilt.
        cacheValid = false;
        return;
    }

    clear();

    if (text.isEmpty())
    {
        setStop (0.0f, juce::Colour (0xff000000));
        setStop (1.0f, juce::Colour (0xffffffff));
        return;
    }

    if (text.startsWith ("linear"))
        type = linear;
    else if (text.startsWith ("radial"))
        type = radial;

    const auto inner = text.fromFirstOccurrenceOf ("(", false, false)
                           .upToLastOccurrenceOf (")", false, false);

    juce::StringArray tokens;
    tokens.addTokens (inner, ",;", "\"");

    if (tokens.size() < 2)
        return;

    if (type == linear)
    {
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        angle = (float) juce::jlimit (-largest, largest, readNumber (tokens[0]) * radiansPerDegree);
        tokens.remove (0);
    }

    // Stops without a position are spread evenly from the last position given. With a
    // single stop there is nothing to spread it against (the step would be 1 / 0).
    const auto count = tokens.size();
    const auto step = count > 1 ? 1.0 / (count - 1) : 0.0;
    double position = 0.0;

    for (const auto& token : tokens)
    {
        const auto pieces = splitStopPieces (token);

        if (pieces.size() > 1)
            position = readNumber (pieces[0]) / 100.0;

        const auto colour = stylesheet.resolveColour (pieces.isEmpty() ? juce::String() : pieces[pieces.size() - 1]);

        // A position past either end is kept as written ("150%" stays 150%); only the
        // painting holds it to the ends. It must still fit a float.
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        setStop ((float) juce::jlimit (-largest, largest, position), colour);
        position += step;
    }
}

juce::String StyleGradient::toString() const
{
    juce::String body;

    if (type == linear)
        body << wholeNumberText ((double) angle * degreesPerRadian) << ",";

    for (const auto& [position, colour] : stops)
        body << wholeNumberText ((double) position * 100.0) << "% " << colourToText (colour) << ",";

    body = body.trimCharactersAtEnd (", ");

    const char* prefix = type == linear ? "linear-gradient("
                       : type == radial ? "radial-gradient("
                                        : "none(";
    return prefix + body + ")";
}

//==============================================================================
void StyleGradient::setupFill (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (stops.empty())
    {
        // The framework's gradient cannot be built from no colours at all.
        g.setColour (juce::Colours::transparentBlack);
        return;
    }

    const auto sinA = std::sin (angle);
    const auto cosA = std::cos (angle);
    const auto r = 0.5f * std::sqrt (juce::square (area.getWidth() * sinA) + juce::square (area.getHeight() * cosA));
    const auto centre = area.getCentre();
    const juce::Point<float> d { r * sinA, -r * cosA };

    const auto first = type == linear ? centre + d : centre;
    const auto second = centre - d;

    if (! cacheValid || cachedGradient.point1 != first || cachedGradient.point2 != second)
    {
        cachedGradient = juce::ColourGradient();
        cachedGradient.point1 = first;
        cachedGradient.point2 = second;
        cachedGradient.isRadial = type == radial;

        // The framework's gradient must start with a colour at 0; a first stop further on
        // is held from the start (and the last one to the end), rather than stretched.
        // It takes positions from 0 to 1 only: stops past the ends are held to them.
        const auto& firstStop = *stops.begin();
        const auto& lastStop = *stops.rbegin();

        if (firstStop.first > 0.0f)
            cachedGradient.addColour (0.0, firstStop.second);

        for (const auto& [position, colour] : stops)
            cachedGradient.addColour (juce::jlimit (0.0, 1.0, (double) position), colour);

        if (lastStop.first < 1.0f)
            cachedGradient.addColour (1.0, lastStop.second);

        cacheValid = true;
    }

    g.setGradientFill (cachedGradient);
}

void StyleGradient::fillPath (juce::Graphics& g, juce::Rectangle<float> area, const juce::Path& path)
{
    if (isEmpty())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    setupFill (g, area);
    g.fillPath (path);
}

} // namespace tavrin
