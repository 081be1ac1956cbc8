#include "layout/items/LayoutItems.h"

#include "layout/engine/StandardItemTypes.h"
#include "layout/engine/StandardLookAndFeels.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/ImageButtonItem.h"
#include "layout/items/LabelItem.h"
#include "layout/items/LevelMeterItem.h"
#include "layout/items/PlotItem.h"
#include "layout/items/ProgressBarItem.h"
#include "layout/items/SliderItem.h"
#include "layout/items/StandardLooks.h"

namespace tavrin
{

namespace
{
    template <typename ItemType>
    std::unique_ptr<GuiItem> makeItem (GuiBuilder& builder, const juce::ValueTree& node)
    {
        return std::make_unique<ItemType> (builder, node);
    }

    template <typename LookType>
    LookAndFeelMaker makerOf()
    {
        return [] { return std::make_unique<LookType>(); };
    }
}

void installLayoutItems()
{
    setStandardItemFactory (IDs::slider.toString(),      &makeItem<SliderItem>);
    setStandardItemFactory (IDs::label.toString(),       &makeItem<LabelItem>);
    setStandardItemFactory (IDs::imageButton.toString(), &makeItem<ImageButtonItem>);
    setStandardItemFactory (IDs::progressBar.toString(), &makeItem<ProgressBarItem>);
    setStandardItemFactory (IDs::plot.toString(),        &makeItem<PlotItem>);
    setStandardItemFactory (IDs::meter.toString(),       &makeItem<LevelMeterItem>);

    setStandardLookAndFeelMaker ("CustomSliderLookAndFeel",             makerOf<CustomSliderLookAndFeel>());
    setStandardLookAndFeelMaker ("CustomSliderLookAndFeel_NoForeImage", makerOf<CustomSliderLookAndFeel_NoForeImage>());
    setStandardLookAndFeelMaker ("CustomProgressLookAndFeel",           makerOf<CustomProgressLookAndFeel>());

    installStandardLooks();
}

} // namespace tavrin
