/*
 * Builds the root container and, at construction and at each colour step, copies the tooltip
 * colour properties onto its tooltip window's look-and-feel before the container's own colours.
 */
#include "layout/engine/RootItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

RootItem::RootItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : Container (builderToUse, node)
{
    applyColours();
}

RootItem::~RootItem() = default;

void RootItem::applyColours()
{
    auto& stylesheet = builder.getStylesheet();
    auto& look = tooltipWindow.getLookAndFeel();

    // A property that is not set leaves the colour the look-and-feel already had.
    const auto apply = [&] (const juce::Identifier& name, int colourId)
    {
        if (const auto v = getProperty (name); ! v.isVoid())
            look.setColour (colourId, stylesheet.parseColour (v.toString()));
    };

    apply (IDs::tooltipText, juce::TooltipWindow::textColourId);
    apply (IDs::tooltipBackground, juce::TooltipWindow::backgroundColourId);
    apply (IDs::tooltipOutline, juce::TooltipWindow::outlineColourId);

    Container::applyColours();
}

} // namespace tavrin
