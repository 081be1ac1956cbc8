/*
 * Turns an item's stylesheet properties into a decorated frame and paints it. configure() and
 * updateColours() fill the fields from the stylesheet, where a void result means the property is
 * unset. getClientBounds() takes the margin and padding off an item's bounds, then cuts the
 * caption's strip from what is left. paint() draws four layers in order: background, background
 * image, border and caption. Each layer runs inside its own saved graphics state, so one layer's
 * colour or opacity never reaches the next. The nine-part image drawing is kept in a private
 * helper.
 */
#include "layout/engine/ItemDecoration.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    // Built on first use as a function-local static and then shared by every decoration.
    const juce::NamedValueSet& justificationTable()
    {
        static const juce::NamedValueSet table = makeJustificationTable();
        return table;
    }

    // Lengths shrink to nothing, never below: a box too small for its insets is empty.
    float shrink (float length, float by) noexcept   { return juce::jmax (0.0f, length - by); }

    // Worked example: r at x 0 with width 10, left 4 and right 8 gives left 4 and width
    // shrink(shrink(6, 0), 8) = 0. A box whose insets exceed it becomes empty at the inset corner.
    juce::Rectangle<float> inset (juce::Rectangle<float> r, const BoxValues<float>& box) noexcept
    {
        const auto left = r.getX() + box.left;
        const auto top  = r.getY() + box.top;
        // The inner shrink by zero clamps the case where the left inset already passes the right
        // edge. The right inset is then taken from a length that is not negative.
        const auto width  = shrink (shrink (r.getRight() - left, 0.0f), box.right);
        const auto height = shrink (shrink (r.getBottom() - top, 0.0f), box.bottom);
        return { left, top, width, height };
    }
}

//==============================================================================
ItemDecoration::ItemDecoration() = default;

void ItemDecoration::configure (GuiBuilder& builder, const juce::ValueTree& node)
{
    auto& stylesheet = builder.getStylesheet();
    // Every lookup passes the node itself, so the stylesheet resolves the value for this
    // particular item.
    const auto get = [&] (const juce::Identifier& name) { return stylesheet.resolveProperty (name, node, true); };

    if (const auto v = get (IDs::border); ! v.isVoid())
        border = (float) readNumber (v);

    if (const auto v = get (IDs::margin); ! v.isVoid())
        margin = parseBoxFloat (v.toString());

    if (const auto v = get (IDs::padding); ! v.isVoid())
        padding = parseBoxFloat (v.toString());

    if (const auto v = get (IDs::radius); ! v.isVoid())
        radius = (float) readNumber (v);

    // Assigned without a void check: an unset caption converts to an empty string, which clears
    // any earlier caption.
    caption    = get (IDs::caption).toString();
    tabCaption = get (IDs::tabCaption).toString();

    if (const auto v = get (IDs::tabColor); ! v.isVoid())
        tabColour = stylesheet.resolveColour (v.toString());

    if (const auto v = get (IDs::captionSize); ! v.isVoid())
        captionSize = (float) readNumber (v);

    // An empty placement gives the default top-centred caption, and a known name gives its flags.
    // An unknown name gives flags 0, which matches none of the branches in getClientBounds(), so
    // the caption gets an empty area.
    const auto placement = get (IDs::captionPlacement).toString();

    if (placement.isEmpty())
        captionPlacement = juce::Justification::centredTop;
    else if (const auto* flags = findJustification (justificationTable(), placement))
        captionPlacement = juce::Justification ((int) *flags);
    else
        captionPlacement = juce::Justification (0);

    // The image comes from the node rather than from a plain property value. The gradient parses
    // an empty text when it is unset.
    backgroundImage = stylesheet.getBackgroundImage (node);
    backgroundGradient.parse (get (IDs::backgroundGradient).toString(), stylesheet);

    if (const auto v = get (IDs::backgroundAlpha); ! v.isVoid())
        backgroundAlpha = (float) readNumber (v);

    // An unrecognised placement name leaves the previous placement in place.
    if (const auto v = get (IDs::imagePlacement); ! v.isVoid())
    {
        const auto text = v.toString();

        if (text == Values::stretch) imagePlacement = juce::RectanglePlacement::stretchToFit;
        else if (text == Values::fill) imagePlacement = juce::RectanglePlacement::fillDestination;
        else if (text == Values::centred) imagePlacement = juce::RectanglePlacement::centred;
    }

    if (const auto v = get (IDs::backgroundImageCorner); ! v.isVoid())
        backgroundImageCorner = parseBoxFloat (v.toString());
}

void ItemDecoration::updateColours (GuiBuilder& builder, const juce::ValueTree& node)
{
    auto& stylesheet = builder.getStylesheet();

    // A colour changes only when the stylesheet resolves a value for it; otherwise the field keeps
    // its earlier colour.
    const auto read = [&] (const juce::Identifier& name, juce::Colour& target)
    {
        if (const auto v = stylesheet.resolveProperty (name, node, true); ! v.isVoid())
            target = stylesheet.resolveColour (v.toString());
    };

    read (IDs::backgroundColor, backgroundColour);
    read (IDs::borderColor, borderColour);
    read (IDs::captionColor, captionColour);
}

//==============================================================================
juce::Rectangle<float> ItemDecoration::getMarginBox (juce::Rectangle<float> bounds) const
{
    return inset (bounds, margin);
}

// Worked example: bounds 100x50, margin 5 on each side, no padding and a top caption of size 20.
// The content starts as (5,5,90,40); the caption strip becomes (5,5,90,20) and the content
// (5,25,90,20).
ItemDecoration::ClientBounds ItemDecoration::getClientBounds (juce::Rectangle<int> bounds) const
{
    const auto outer = bounds.toFloat();
    auto content = inset (inset (outer, margin), padding);
    juce::Rectangle<float> captionArea;

    if (caption.isNotEmpty())
    {
        const auto flags = captionPlacement.getFlags();

        // The flags must be exactly centred, both horizontally and vertically. Any other
        // combination falls through to the strip cases below.
        if (flags == juce::Justification::centred)
        {
            // A centred caption is written over the widget and takes no room.
            captionArea = outer;
        }
        else if ((flags & juce::Justification::top) != 0)
        {
            // jmin keeps the strip inside the content, so a short item ends with zero content
            // height rather than a negative one.
            captionArea = content.removeFromTop (juce::jmin (captionSize, content.getHeight()));
        }
        else if ((flags & juce::Justification::bottom) != 0)
        {
            captionArea = content.removeFromBottom (juce::jmin (captionSize, content.getHeight()));
        }
        else if ((flags & (juce::Justification::left | juce::Justification::right)) != 0)
        {
            // A side caption's width is the text width at 0.8 times the caption size, the same
            // font height paint() uses. It is rounded up to a whole pixel.
            const auto textWidth = std::ceil (juce::Font (0.8f * captionSize).getStringWidthFloat (caption));
            const auto width = juce::jmin (textWidth, content.getWidth());

            captionArea = (flags & juce::Justification::left) != 0 ? content.removeFromLeft (width)
                                                                   : content.removeFromRight (width);
        }
    }

    return { content.toNearestInt(), captionArea.toNearestInt() };
}

// With radius zero and no gradient, paint() fills the whole bounds rather than only the margin
// box, so the margin does not affect this answer.
bool ItemDecoration::paintsOpaque() const noexcept
{
    // A rounded or gradient background leaves pixels of the bounds to whatever lies behind.
    return backgroundColour.isOpaque() && radius <= 0.0f && backgroundGradient.isEmpty();
}

//==============================================================================
void ItemDecoration::paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    // Restores the caller's graphics state after every layer has been drawn.
    const juce::Graphics::ScopedSaveState outerState (g);

    const auto whole = bounds.toFloat();
    const auto marginBox = getMarginBox (whole);

    {
        const juce::Graphics::ScopedSaveState state (g);

        if (! backgroundGradient.isEmpty())
        {
            juce::Path path;

            // The gradient is limited to the margin box, rounded when a radius is set.
            if (radius > 0.0f)
                path.addRoundedRectangle (marginBox, radius);
            else
                path.addRectangle (marginBox);

            backgroundGradient.fillPath (g, marginBox, path);
        }
        else
        {
            g.setColour (backgroundColour);

            // A rounded fill covers only the margin box. A square fill covers the whole bounds,
            // margin included.
            if (radius > 0.0f)
                g.fillRoundedRectangle (marginBox, radius);
            else
                g.fillRect (whole);
        }
    }

    if (backgroundImage.isValid())
    {
        const juce::Graphics::ScopedSaveState state (g);
        // The opacity is set inside its own saved state, so the border and caption draw at full
        // alpha.
        g.setOpacity (backgroundAlpha);
        paintBackgroundImage (g, marginBox);
    }

    if (border > 0.0f)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.setColour (borderColour);

        // A rounded border follows the margin box at the exact thickness. A square border is drawn
        // on the full bounds with its thickness rounded to whole pixels.
        if (radius > 0.0f)
            g.drawRoundedRectangle (marginBox, radius, border);
        else
            g.drawRect (bounds, juce::roundToInt (border));
    }

    if (caption.isNotEmpty())
    {
        const juce::Graphics::ScopedSaveState state (g);
        // The caption area comes from getClientBounds() with the same bounds, so the text lands
        // exactly where the layout left room for it.
        const auto area = getClientBounds (bounds).caption;
        // Only the horizontal flags are kept: the strip's position already carries the vertical
        // placement.
        const auto horizontal = captionPlacement.getFlags() & (juce::Justification::left
                                                                | juce::Justification::right
                                                                | juce::Justification::horizontallyCentred
                                                                | juce::Justification::horizontallyJustified);
        g.setColour (captionColour);
        g.setFont (g.getCurrentFont().withHeight (0.8f * captionSize));
        g.drawFittedText (caption, area, juce::Justification (horizontal), 1);
    }
}

void ItemDecoration::paintBackgroundImage (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto& corner = backgroundImageCorner;

    // When all four corner insets are zero, the image is drawn once using the chosen placement.
    // The nine-part path below ignores the placement.
    if (corner.top == 0.0f && corner.left == 0.0f && corner.right == 0.0f && corner.bottom == 0.0f)
    {
        g.drawImage (backgroundImage, area, imagePlacement);
        return;
    }

    // Nine parts: the corners keep their size, the edges stretch along their length and
    // the centre stretches both ways.
    const auto left   = (int) corner.left;
    const auto top    = (int) corner.top;
    const auto right  = (int) corner.right;
    const auto bottom = (int) corner.bottom;

    const auto x0 = (int) area.getX();
    const auto y0 = (int) area.getY();
    // Worked example: area width 100, left 10, right 20 gives midW 70 and restW 20, so destX is
    // x0, x0+10 and x0+80. restW takes whatever the truncations left over.
    const auto midW = (int) (area.getWidth() - (float) left - (float) right);
    const auto midH = (int) (area.getHeight() - (float) top - (float) bottom);
    const auto restW = (int) (area.getWidth() - (float) left - (float) midW);
    const auto restH = (int) (area.getHeight() - (float) top - (float) midH);

    const auto imageW = backgroundImage.getWidth();
    const auto imageH = backgroundImage.getHeight();

    const int destX[] = { x0, x0 + left, x0 + left + midW };
    const int destW[] = { left, midW, restW };
    const int destY[] = { y0, y0 + top, y0 + top + midH };
    const int destH[] = { top, midH, restH };
    // The source keeps the corners at their pixel size. For a 60-pixel-wide image, the middle
    // column reads 30 pixels starting at 10, and these stretch across 70 destination pixels.
    const int srcX[] = { 0, left, imageW - restW };
    const int srcW[] = { left, imageW - restW - left, restW };
    const int srcY[] = { 0, top, imageH - restH };
    const int srcH[] = { top, imageH - restH - top, restH };

    // Any part with no positive size in the destination or the source is skipped. For example, a
    // zero left inset drops the whole left column.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (destW[column] > 0 && destH[row] > 0 && srcW[column] > 0 && srcH[row] > 0)
                g.drawImage (backgroundImage,
                             destX[column], destY[row], destW[column], destH[row],
                             srcX[column], srcY[row], srcW[column], srcH[row]);
}

//==============================================================================
juce::String ItemDecoration::getTabCaption (const juce::String& defaultText) const
{
    if (tabCaption.isNotEmpty())
        return tabCaption;

    if (caption.isNotEmpty())
        return caption;

    return defaultText;
}

} // namespace tavrin
