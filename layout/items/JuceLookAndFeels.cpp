/*
 * Paints one popup-menu item by carving a shrinking rectangle. It fills the whole area first, and
 * a separator stops there. Otherwise the icon or tick column is taken from the left, then the
 * sub-menu arrow and a small gap from the right, and the text and shortcut share what is left.
 * Colours come from the menu's target component while it exists, else from the look.
 */
#include "layout/items/JuceLookAndFeels.h"

namespace tavrin
{

void drawStandardPopupMenuItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                                bool isHighlighted, const juce::PopupMenu::Item& item,
                                const juce::PopupMenu::Options& options)
{
    using Menu = juce::PopupMenu;

    // The target is held weakly by the options: once it is deleted, the look answers.
    auto* target = options.getTargetComponent();
    // Target is re-checked on each call, so a deleted target falls back to the look's colours.
    const auto colourOf = [&look, target] (int colourId)
    {
        return target != nullptr ? target->findColour (colourId) : look.findColour (colourId);
    };

    g.setColour (colourOf (isHighlighted ? Menu::highlightedBackgroundColourId : Menu::backgroundColourId));
    g.fillRect (area);

    if (item.isSeparator)
    {
        // The separator is one pixel at alpha 76 of 255, inset 5 px on each side. Its width clamps
        // to 0 for areas narrower than 10; with a height of 21 it sits 10 px down.
        g.setColour (colourOf (Menu::textColourId).withAlpha ((juce::uint8) 76));
        g.fillRect (area.getX() + 5,
                    area.getY() + juce::roundToInt ((float) area.getHeight() / 2.0f - 0.5f),
                    juce::jmax (0, area.getWidth() - 10), 1);
        return;
    }

    auto r = area.reduced (1);

    // A disabled highlighted item keeps the highlight background from the first fill, but its text
    // stays dimmed.
    if (isHighlighted && item.isEnabled)
    {
        g.setColour (colourOf (Menu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (colourOf (Menu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colourOf (Menu::textColourId).withMultipliedAlpha (item.isEnabled ? 1.0f : 0.5f));
    }

    // The side inset is min(5, width/20), so a 60 px wide item gets 3 px.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = look.getPopupMenuFont();
    // The font is capped so the text fits the row: a row 26 high caps it at 20.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The icon column is reserved even with no icon or tick, so the texts of all items line up.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (item.image != nullptr)
    {
        item.image->drawWithin (g, iconArea,
                                juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (item.isTicked)
    {
        const auto tick = look.getTickShape (1.0f);
        // The tick is scaled into the icon column narrowed by a fifth of its width on each side.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (item.subMenu != nullptr)
    {
        // The arrow is sized from the look's uncapped font, not the possibly reduced one.
        const auto arrowHeight = 0.6f * look.getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto halfHeight = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfHeight - arrowHeight * 0.5f);
        arrow.lineTo (x + arrowHeight * 0.6f, halfHeight);
        arrow.lineTo (x, halfHeight + arrowHeight * 0.5f);

        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (item.text, r, juce::Justification::centredLeft, 1);

    if (item.shortcutKeyDescription.isNotEmpty())
    {
        // The shortcut uses the same rectangle as the text but is right-justified, at 75% of the
        // font height and 95% of its width.
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);

        g.drawText (item.shortcutKeyDescription, r, juce::Justification::centredRight, true);
    }
}

} // namespace tavrin
