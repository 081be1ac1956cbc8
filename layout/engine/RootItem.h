#pragma once

#include "layout/engine/Container.h"
#include "layout/engine/RestingTooltipWindow.h"

namespace tavrin
{

//==============================================================================
/**
    The item of the document's root "View": a container that also owns the tooltip window
    of the panel, so every item's tooltip shows inside it. Its colour step first applies
    "tooltip-text", "tooltip-background" and "tooltip-outline" to the look-and-feel the
    tooltip window uses.

    @see Container, GuiBuilder
*/
class RootItem  : public Container
{
public:
    RootItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~RootItem() override;

    void applyColours() override;

    juce::TooltipWindow& getTooltipWindow() noexcept   { return tooltipWindow; }

private:
    RestingTooltipWindow tooltipWindow { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RootItem)
};

} // namespace tavrin
