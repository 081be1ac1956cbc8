/*
 * Renders and draws the moulded rotary knobs of the Skeuomorphic look. drawRotarySlider derives an
 * even knob diameter from the slider's bounds and asks getKnobImages for that diameter's two
 * pictures. It then paints the back picture, the value dot, the value pie and arc, the outline and
 * the front picture, in that order. getKnobImages renders missing diameters through
 * renderKnobImages and keeps them in knobImageCache until the cache is emptied.
 */
#include "layout/items/Skeuomorphic.h"

#include <cmath>

namespace tavrin
{

namespace
{
    // Proportion 0 of the stops is at centre and 1 at the distance of edge, so a stop at 0.5 lies
    // halfway out along the radius.
    juce::ColourGradient radialGradient (juce::Point<float> centre, juce::Point<float> edge,
                                         std::initializer_list<std::pair<double, juce::Colour>> stops)
    {
        juce::ColourGradient gradient;
        gradient.isRadial = true;
        gradient.point1 = centre;
        gradient.point2 = edge;

        for (const auto& [proportion, colour] : stops)
            gradient.addColour (proportion, colour);

        return gradient;
    }

    const juce::Colour transparent = juce::Colours::transparentBlack;
    const juce::Colour transparentWhite = juce::Colours::transparentWhite;
}

//==============================================================================
const Skeuomorphic::KnobImages& Skeuomorphic::getKnobImages (int diameter)
{
    if (auto found = knobImageCache.find (diameter); found != knobImageCache.end())
        return found->second;

    // The check runs before inserting. With seven entries stored (more than six), the cache is
    // emptied and the new diameter becomes its only entry; with six, it grows to seven. Emptying
    // invalidates references handed out earlier.
    if ((int) knobImageCache.size() > knobImageCacheLimit)
        knobImageCache.clear();

    return knobImageCache.emplace (diameter, renderKnobImages (diameter)).first->second;
}

Skeuomorphic::KnobImages Skeuomorphic::renderKnobImages (int diameter) const
{
    const auto d = (float) diameter;
    const auto radius = d / 2.0f;
    const juce::Point<float> centre (radius, radius);

    // Both images start cleared to transparent, and jmax keeps a zero diameter from asking for an
    // empty image. The back is 3 pixels taller so the rims drawn 1 and 2 pixels lower still fit: a
    // 52 pixel knob gets a 52 by 55 back.
    KnobImages images { juce::Image (juce::Image::ARGB, juce::jmax (1, diameter), juce::jmax (1, diameter + 3), true),
                        juce::Image (juce::Image::ARGB, juce::jmax (1, diameter), juce::jmax (1, diameter), true) };

    {
        juce::Graphics g (images.back);

        // Two faint rims under the socket catch the light from above.
        g.setColour (faintHighlight);
        g.fillEllipse (0.0f, 1.0f, d, d);
        g.fillEllipse (0.0f, 2.0f, d, d);

        g.setColour (juce::Colour (0xFF32333D));
        g.fillEllipse (0.0f, 0.0f, d, d);

        // Small sockets get only a dark band at the edge. Larger ones add a shade ring at 52 % of
        // the radius and an edge shade that ramps in after the transparent stop at 1 - 4 / radius;
        // a radius of 100 puts that stop at 0.96.
        if (diameter < 20)
            g.setGradientFill (radialGradient (centre, { radius, 2.0f * radius },
                                               { { 0.0, transparent }, { 0.9, transparent }, { 1.0, deepShade } }));
        else
            g.setGradientFill (radialGradient (centre, { radius, 2.0f * radius },
                                               { { 0.0, transparent }, { 0.52, edgeShade }, { 0.9, transparent },
                                                 { 1.0 - 4.0 / radius, transparent }, { 1.0, edgeShade } }));

        g.fillEllipse (0.0f, 0.0f, d, d);
    }

    {
        juce::Graphics g (images.front);

        // The cap is 70 % of the knob, inset 15 % on each side so it stays centred: a 100 pixel
        // knob gets a 70 pixel cap at 15, 15, with q = 35.
        const auto capDiameter = juce::jmax (0.0f, 0.7f * d);
        const auto q = capDiameter / 2.0f;
        const auto offset = 0.15f * d;
        const juce::Rectangle<float> cap (offset, offset, capDiameter, capDiameter);

        // The drop shadow is the cap circle shifted right by 0.12 q and down by 0.32 q (4.2 and
        // 11.2 pixels for q = 35). It is dark up to 72 % of its radius and fades out at its edge.
        g.setGradientFill (radialGradient ({ radius + 0.12f * q, radius + 0.32f * q }, { radius, radius + 1.32f * q },
                                           { { 0.0, deepShade }, { 0.72, deepShade }, { 1.0, transparent } }));
        g.fillEllipse (cap.translated (0.12f * q, 0.32f * q));

        {
            // Until the block ends, drawing is clipped to the cap. The highlight circles drawn
            // lower therefore show only as thin lines inside the cap's top edge, and the outline
            // after the block is unclipped.
            juce::Graphics::ScopedSaveState saved (g);

            juce::Path capOutline;
            capOutline.addEllipse (cap);
            g.reduceClipRegion (capOutline);

            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF373742), 0.0f, offset,
                                                     juce::Colour (0xFF222329), 0.0f, offset + capDiameter, false));
            g.fillEllipse (cap);

            g.setGradientFill (radialGradient (centre, { radius, radius + q },
                                               { { 0.0, transparent }, { 0.72, transparent }, { 1.0, softShade } }));
            g.fillEllipse (cap);

            g.setColour (rimHighlight);
            g.drawEllipse (cap.translated (0.0f, 1.0f), 1.0f);

            if (diameter >= 60)
                g.drawEllipse (cap.translated (0.0f, 2.0f), 1.0f);
        }

        g.setColour (edgeShade);
        g.drawEllipse (cap, 1.0f);
    }

    return images;
}

//==============================================================================
void Skeuomorphic::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                     float sliderPos, float startAngle, float endAngle, juce::Slider& slider)
{
    const auto smallest = juce::jmin (width, height);

    // Nothing is drawn below 16 pixels, which keeps the diameter computed next at 8 or more.
    if (smallest < 16)
        return;

    // The centre is rounded to whole pixels; with the even diameter below, the radius is whole and
    // left and top come out exact.
    const auto cx = (float) x + std::floor ((float) width / 2.0f + 0.5f);
    const auto cy = (float) y + std::floor ((float) height / 2.0f + 0.5f);
    // The diameter is the shorter side rounded down to even, less a 4 pixel margin on each side: a
    // 61 by 80 slider gives 60 - 8 = 52, radius 26.
    const auto diameter = (smallest & ~1) - 8;
    const auto d = (float) diameter;
    const auto r = d / 2.0f;
    const auto left = (int) (cx - r);
    const auto top = (int) (cy - r);
    // sliderPos is the value as a proportion of the range: with angles from -2.4 to 2.4, a
    // proportion of 0.25 gives -1.2.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    const auto& images = getKnobImages (diameter);

    if (! g.isClipEmpty())
        g.drawImageAt (images.back, left, top);

    // The dot sits on a circle at 0.825 of the radius, with x from sin and y from -cos, so angle 0
    // points straight up and angles grow clockwise. At r = 30 the dot's radius is 2.16.
    if (diameter >= 60)
    {
        const auto dotRadius = 0.072f * r;
        const juce::Rectangle<float> dot (cx + std::sin (angle) * 0.825f * r - dotRadius,
                                          cy - std::cos (angle) * 0.825f * r - dotRadius,
                                          2.0f * dotRadius, 2.0f * dotRadius);
        {
            // Clipped to the dot, a brighter ring one pixel higher and a darker one half a pixel
            // lower form a bevel. The dark outer ring is drawn after the clip is restored.
            juce::Graphics::ScopedSaveState saved (g);

            g.setColour (fill);
            g.fillEllipse (dot);

            juce::Path dotOutline;
            dotOutline.addEllipse (dot);
            g.reduceClipRegion (dotOutline);

            g.setColour (fill.brighter (0.15f));
            g.drawEllipse (dot.translated (0.0f, -1.0f), 1.5f);
            g.setColour (fill.darker (0.3f));
            g.drawEllipse (dot.translated (0.0f, 0.5f), 1.5f);
        }

        g.setColour (edgeShade);
        g.drawEllipse (dot.expanded (0.5f), 1.0f);
    }

    const auto arcRadius = r - 1.0f;
    juce::Path arc;
    arc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, angle, true);

    // Knobs under 20 pixels get neither pie nor cap picture, only a 3 pixel arc.
    if (diameter < 20)
    {
        g.setColour (fill.brighter (0.5f));
        g.strokePath (arc, juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    else
    {
        // The glow stays transparent up to 95.2 % of the arc radius, then reaches the fill colour
        // at alpha 0xCC, so it tints only a thin band by the rim.
        g.setGradientFill (radialGradient ({ cx, cy }, { cx, cy + arcRadius },
                                           { { 0.0, transparentWhite }, { 0.952, transparentWhite },
                                             { 1.0, fill.withAlpha ((juce::uint8) 0xCC) } }));

        // The pie is inset 1.5 pixels on each side so it stays inside the outline, and an inner
        // proportion of 0 makes it a full wedge from the centre.
        const auto pieSize = juce::jmax (0.0f, d - 3.0f);
        juce::Path pie;
        pie.addPieSegment ((float) left + 1.5f, (float) top + 1.5f, pieSize, pieSize, startAngle, angle, 0.0f);
        g.fillPath (pie);

        g.setColour (fill.brighter (0.5f));
        g.strokePath (arc, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (edgeShade);
    g.drawEllipse ((float) left, (float) top, d, d, 1.0f);

    // Opaque black leaves the cap picture at full opacity.
    g.setColour (juce::Colours::black);

    // The cap goes on last and covers the middle of the pie, leaving the value visible as a ring
    // between cap and rim.
    if (diameter >= 20 && ! g.isClipEmpty())
        g.drawImageAt (images.front, left, top);
}

} // namespace tavrin
