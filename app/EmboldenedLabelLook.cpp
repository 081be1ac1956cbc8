/*
 * Draws a label's text as filled and stroked glyph outlines, so it looks bold in the label's own
 * font; while the label is being edited, only its background is painted.
 */
#include "app/EmboldenedLabelLook.h"

void EmboldenedLabelLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (label.isBeingEdited())
        return;

    const auto font = getLabelFont (label);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, label.getText(), (float) area.getX(), (float) area.getY(),
                          (float) area.getWidth(), (float) area.getHeight(), label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

    juce::Path outline;
    glyphs.createPath (outline);

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.fillPath (outline);
    // The stroke straddles the outline, so a 20-pixel font gets a 0.9-pixel stroke and each edge
    // grows by 0.45 pixels.
    g.strokePath (outline, juce::PathStrokeType (font.getHeight() * strokeFraction,
                                                 juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
