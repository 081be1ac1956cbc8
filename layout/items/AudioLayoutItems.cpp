/*
 * Registers a factory under IDs::eqComponent's text in the standard item table, so nodes of that
 * name are built as EqComponentItem.
 */
#include "layout/items/AudioLayoutItems.h"

#include "layout/engine/StandardItemTypes.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/EqComponentItem.h"

namespace tavrin
{

namespace
{
    std::unique_ptr<GuiItem> makeEqComponentItem (GuiBuilder& builder, const juce::ValueTree& node)
    {
        return std::make_unique<EqComponentItem> (builder, node);
    }
}

void installAudioLayoutItems()
{
    setStandardItemFactory (IDs::eqComponent.toString(), &makeEqComponentItem);
}

} // namespace tavrin
