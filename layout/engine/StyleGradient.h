#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace tavrin
{

class Stylesheet;

//==============================================================================
/**
    The value of "background-gradient": a linear or radial gradient with colour stops,
    read from and written to text such as

        linear-gradient(90,0% ff000000,100% ffffffff)
        radial-gradient(0% white, 100% black)

    Linear texts begin with the angle in degrees (0 runs from the top edge to the bottom
    edge, 90 from the right edge to the left edge). Each further comma- or
    semicolon-separated entry is a colour with an optional "N%" position in front;
    entries without a position are spread evenly from the last given position on.
    Colours go through the stylesheet, so palette references ("$accent") work.

    Positions outside 0 % to 100 % are clamped. A gradient with fewer than two stops, or
    of type none, is empty and never painted.

    The framework gradient used for painting is cached and rebuilt only when the fill
    rectangle or the stops change, so painting does not rebuild it every time.

    @see Stylesheet::resolveColour
*/
class StyleGradient
{
public:
    enum Type
    {
        none   = 0,
        linear = 1,
        radial = 2
    };

    /** Type none, angle 0, stops 0 = opaque black and 1 = opaque white. */
    StyleGradient();

    //==============================================================================
    /** Replaces the content with the gradient a text describes. An empty text gives the
        two default stops with type none. The angle keeps its value unless a linear
        text sets it. */
    void parse (const juce::String& text, const Stylesheet& stylesheet);

    /** The text of the gradient, which parse reads back to the same gradient:
        "linear-gradient(" angle "," then "N% aarrggbb," per stop, then ")"; radial and
        none texts carry no angle. */
    juce::String toString() const;

    /** Type none, no stops; the angle is kept. */
    void clear();

    /** True when the gradient is as an empty text leaves it: type none, the two default stops. */
    bool isDefault() const;

    /** True for type none or fewer than two stops. */
    bool isEmpty() const noexcept;

    //==============================================================================
    Type getType() const noexcept                                   { return type; }
    float getAngle() const noexcept                                 { return angle; }
    const std::map<float, juce::Colour>& getStops() const noexcept  { return stops; }

    /** Edits, for the layout editor's gradient panel. The angle is in radians; a stop
        set at a position already taken replaces that stop's colour. */
    void setType (Type newType) noexcept                            { type = newType; cacheValid = false; }
    void setAngle (float radians) noexcept                          { angle = radians; cacheValid = false; }
    void setStop (float position, juce::Colour colour);
    void removeStop (float position);

    //==============================================================================
    /** Sets the fill of a graphics context to this gradient over a rectangle. */
    void setupFill (juce::Graphics& g, juce::Rectangle<float> area);

    /** Fills a path with the gradient set up over a rectangle; nothing when empty. The
        graphics state is restored afterwards. */
    void fillPath (juce::Graphics& g, juce::Rectangle<float> area, const juce::Path& path);

private:
    Type type = none;
    float angle = 0.0f;     // radians
    std::map<float, juce::Colour> stops;

    juce::ColourGradient cachedGradient;
    bool cacheValid = false;

    JUCE_LEAK_DETECTOR (StyleGradient)
};

} // namespace tavrin
