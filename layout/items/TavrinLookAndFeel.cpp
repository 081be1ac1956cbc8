/*
 * Draws the default look's combo boxes, rotary knobs and tab buttons from the widgets' own
 * colours. Local helpers give the knob geometry: points and arcs by clockwise angle, and the scale
 * captions of large knobs. drawRotarySlider shrinks its area in steps (margin, scale columns, tick
 * dots) and derives every later radius from what is left, so the order of those steps sets the
 * knob's size. drawTabButton shades the tab, adds outline strips, then lays the caption out flat
 * and turns it for side tabs.
 */
#include "layout/items/TavrinLookAndFeel.h"

#include <cmath>

namespace tavrin
{

namespace
{
    // Angles run clockwise from twelve o'clock, with y growing downwards: 0 gives the point
    // straight above the centre, half pi the point to its right.
    juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + std::sin (angle) * radius, centre.y - std::cos (angle) * radius };
    }

    void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float fromAngle, float toAngle,
                    float thickness)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    /** The nine value texts around a large knob: the middle value on top, the lower
        half down the left side and the upper half down the right. */
    void drawScaleTexts (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> area)
    {
        const auto top = area.getY();
        // Rows run from the top to six pixels above the bottom, which is one text box's height.
        // Example: top 10 and bottom 206 give span 190 and rows at 10, about 72.7, about 135.4 and
        // 200.
        const auto span = (area.getBottom() - 6.0f) - top;
        const float heights[] = { top, top + 0.33f * span, top + 0.66f * span, area.getBottom() - 6.0f };

        const auto drawValueText = [&] (double proportion, float x, float y, juce::Justification justification)
        {
            const auto text = slider.getTextFromValue (slider.proportionOfLengthToValue (proportion));
            g.drawFittedText (text, (int) x, (int) y, 40, 6, justification, 1);
        };

        drawValueText (0.5, area.getCentreX() - 20.0f, top, juce::Justification::centred);

        // Row i shows 0.375, 0.25, 0.125 and 0 of the range on the left and 0.625 up to 1 on the
        // right, so both ends of the range meet on the bottom row.
        for (int i = 0; i < 4; ++i)
        {
            drawValueText (0.375 - 0.125 * i, area.getX(), heights[i], juce::Justification::left);
            drawValueText (0.625 + 0.125 * i, area.getRight() - 40.0f, heights[i], juce::Justification::right);
        }
    }
}

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    // Inside a property panel the box sits flush with its row.
    const auto corner = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // Half a pixel in puts the one-pixel line on whole pixels. The arrow-button arguments are
    // ignored, so no arrow is drawn.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1),
                            corner, 1.0f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, juce::jmax (0, box.getWidth() - 2), juce::jmax (0, box.getHeight() - 2));
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float startAngle, float endAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill    = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto text    = slider.findColour (juce::Slider::textBoxTextColourId);

    auto area = juce::Rectangle<float> ((float) x + 10.0f, (float) y + 10.0f,
                                        (float) juce::jmax (0, width - 20), (float) juce::jmax (0, height - 20));
    g.setColour (text);

    // Scale texts appear only when both sides of the inner area exceed 180 pixels; they take 10
    // pixels off the top and a 40-pixel column on each side. Example: a 220 by 220 slider at 0,0
    // has area 10,10,200,200, which becomes 50,20,120,190, so radius is 60.
    if (juce::jmin (area.getWidth(), area.getHeight()) / 2.0f > 90.0f)
    {
        drawScaleTexts (g, slider, area);
        area.removeFromTop (juce::jmin (10.0f, (float) height));
        area = { area.getX() + 40.0f, area.getY(), juce::jmax (0.0f, area.getWidth() - 80.0f), area.getHeight() };
    }

    auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const auto centre = area.getCentre();

    // Radii over 50 get nine dots at eighths of the travel, with i = 0 and 8 landing on the start
    // and end angles, then the knob shrinks by 10 to clear them: in the example, dots at radius 58
    // and a knob radius of 50.
    if (radius > 50.0f)
    {
        for (int i = 0; i < 9; ++i)
        {
            const auto dot = pointOnCircle (centre, radius - 2.0f, startAngle + (float) i * 0.125f * (endAngle - startAngle));
            g.fillEllipse (dot.x - 3.0f, dot.y - 3.0f, 6.0f, 6.0f);
        }

        radius -= 10.0f;
    }

    // The line is half the radius but at most 4 pixels. For radius 50: lineW 4, arcs at 46, knob
    // 38, ring 34, pointer from 30 in to 18; knob and ring never go below 10.
    const auto lineW = juce::jmin (radius / 2.0f, 4.0f);
    const auto arcRadius = radius - lineW;
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto enabled = slider.isEnabled();
    const auto brightOutline = outline.brighter (0.4f);

    g.setColour (outline);
    strokeArc (g, centre, arcRadius, startAngle, endAngle, lineW);

    const auto knobRadius = juce::jmax (10.0f, radius - 3.0f * lineW);

    {
        juce::Graphics::ScopedSaveState saved (g);

        if (enabled)
            g.setGradientFill (juce::ColourGradient (brightOutline, centre.x + 2.0f * lineW, centre.y - 4.0f * lineW,
                                                     outline, centre.x + knobRadius, centre.y + knobRadius, true));
        else
            g.setColour (outline);

        g.fillEllipse (centre.x - knobRadius, centre.y - knobRadius, 2.0f * knobRadius, 2.0f * knobRadius);
    }

    const auto ringRadius = juce::jmax (10.0f, knobRadius - 4.0f);
    g.setColour (brightOutline);
    g.drawEllipse (centre.x - ringRadius, centre.y - ringRadius, 2.0f * ringRadius, 2.0f * ringRadius, 2.0f);

    // Disabled sliders, and arcs of radius 10 or less, get no value arc.
    if (enabled && arcRadius > 10.0f)
    {
        g.setColour (fill);
        strokeArc (g, centre, arcRadius, startAngle, angle, lineW);
    }

    // The pointer keeps the colour last set: the fill after a value arc, else the ring's.
    const auto pointerRadius = ringRadius - lineW;
    juce::Path pointer;
    pointer.startNewSubPath (pointOnCircle (centre, pointerRadius, angle));
    pointer.lineTo (pointOnCircle (centre, pointerRadius * 0.6f, angle));
    g.strokePath (pointer, juce::PathStrokeType (lineW, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
void LookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    using Bar = juce::TabbedButtonBar;

    const auto area = button.getActiveArea();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto background = button.getTabBackgroundColour();
    const auto isFront = button.getToggleState();

    const auto first  = isFront ? background.brighter (0.1f) : background.darker (0.2f);
    const auto second = isFront ? background.darker (0.2f)   : background.darker (0.5f);

    // The shade runs away from the content: from the bar's outer edge to its inner one.
    juce::Point<int> from, to;

    switch (orientation)
    {
        case Bar::TabsAtBottom: from = area.getBottomLeft(); to = area.getTopLeft();   break;
        case Bar::TabsAtLeft:   from = area.getTopLeft();    to = area.getTopRight();  break;
        case Bar::TabsAtRight:  from = area.getTopRight();   to = area.getTopLeft();   break;
        case Bar::TabsAtTop:
        default:                from = area.getTopLeft();    to = area.getBottomLeft(); break;
    }

    g.setGradientFill (juce::ColourGradient (first, from.toFloat(), second, to.toFloat(), false));
    g.fillRect (area);

    g.setColour (button.findColour (Bar::tabOutlineColourId));

    // Strips are cut from a shrinking copy, so corners are not filled twice; the side facing the
    // content gets none, e.g. tabs at the top are outlined on top, left and right.
    auto strips = area;

    if (orientation != Bar::TabsAtBottom)   g.fillRect (strips.removeFromTop (1));
    if (orientation != Bar::TabsAtTop)      g.fillRect (strips.removeFromBottom (1));
    if (orientation != Bar::TabsAtRight)    g.fillRect (strips.removeFromLeft (1));
    if (orientation != Bar::TabsAtLeft)     g.fillRect (strips.removeFromRight (1));

    // Alpha is 1 under the mouse or pressed, 0.8 otherwise and 0.3 when disabled, applied to black
    // or white, whichever contrasts with the tab colour.
    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto textColour = background.contrasting (1.0f).withMultipliedAlpha (alpha);

    if (auto* bar = button.findParentComponentOfClass<Bar>())
    {
        const auto colourId = isFront ? Bar::frontTextColourId : Bar::tabTextColourId;

        // A colour set on the bar wins, then one set on this look; the computed colour stays only
        // when neither is set.
        if (bar->isColourSpecified (colourId))
            textColour = bar->findColour (colourId);
        else if (isColourSpecified (colourId))
            textColour = findColour (colourId);
    }

    const auto textArea = button.getTextArea().toFloat();
    const auto turned = orientation == Bar::TabsAtLeft || orientation == Bar::TabsAtRight;
    const auto length = turned ? textArea.getHeight() : textArea.getWidth();
    const auto depth  = turned ? textArea.getWidth()  : textArea.getHeight();

    juce::TextLayout layout;
    juce::LookAndFeel_V3::createTabTextLayout (button, length, depth, textColour, layout);

    juce::AffineTransform transform;

    // Each transform maps the flat length-by-depth box onto the text area: tabs at the left turn
    // it a quarter anticlockwise with its origin at the area's bottom-left, so it reads upwards;
    // tabs at the right turn it clockwise from the top-right, so it reads downwards.
    switch (orientation)
    {
        case Bar::TabsAtLeft:
            transform = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                            .translated (textArea.getX(), textArea.getBottom());
            break;
        case Bar::TabsAtRight:
            transform = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated (textArea.getRight(), textArea.getY());
            break;
        case Bar::TabsAtTop:
        case Bar::TabsAtBottom:
        default:
            transform = juce::AffineTransform::translation (textArea.getX(), textArea.getY());
            break;
    }

    g.addTransform (transform);
    layout.draw (g, juce::Rectangle<float> (length, depth));
}

} // namespace tavrin
