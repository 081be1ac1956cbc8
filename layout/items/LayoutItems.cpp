/*
 * Registers this library's item classes and looks with the engine's standard tables by name. Item
 * types go in as factory functions that build the item from the builder and its node. Looks go in
 * as makers that build a fresh look on every call. The standard looks are installed last, after
 * the custom look makers.
 */
#include "layout/items/LayoutItems.h"

#include "layout/engine/StandardItemTypes.h"
#include "layout/engine/StandardLookAndFeels.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/ImageButtonItem.h"
#include "layout/items/LabelItem.h"
#include "layout/items/ListBoxItem.h"
#include "layout/items/MidiItems.h"
#include "layout/items/LevelMeterItem.h"
#include "layout/items/PlotItem.h"
#include "layout/items/ProgressBarItem.h"
#include "layout/items/SliderItem.h"
#include "layout/items/StandardLooks.h"
#include "layout/items/TabAndTextEditorLooks.h"
#include "layout/items/TextButtonItem.h"
#include "layout/items/ToggleButtonItem.h"
#include "layout/items/WebBrowserItem.h"
#include "layout/items/XYDraggerItem.h"

namespace tavrin
{

namespace
{
    // Each instantiation is an ordinary function with the factory's shape, so a single template
    // serves every item type and its address is what gets registered.
    template <typename ItemType>
    std::unique_ptr<GuiItem> makeItem (GuiBuilder& builder, const juce::ValueTree& node)
    {
        return std::make_unique<ItemType> (builder, node);
    }

    // The lambda captures nothing, so each call of the maker builds a new, independently owned
    // look.
    template <typename LookType>
    LookAndFeelMaker makerOf()
    {
        return [] { return std::make_unique<LookType>(); };
    }
}

void installLayoutItems()
{
    // Item type names come from the IDs identifiers, converted to strings so they match the
    // table's string keys.
    setStandardItemFactory (IDs::slider.toString(),      &makeItem<SliderItem>);
    setStandardItemFactory (IDs::label.toString(),       &makeItem<LabelItem>);
    setStandardItemFactory (IDs::imageButton.toString(), &makeItem<ImageButtonItem>);
    setStandardItemFactory (IDs::progressBar.toString(), &makeItem<ProgressBarItem>);
    setStandardItemFactory (IDs::toggleButton.toString(), &makeItem<ToggleButtonItem>);
    setStandardItemFactory (IDs::textButton.toString(),   &makeItem<TextButtonItem>);
    setStandardItemFactory (IDs::comboBox.toString(),     &makeItem<ComboBoxItem>);
    setStandardItemFactory (IDs::xyDragComponent.toString(),     &makeItem<XYDraggerItem>);
    setStandardItemFactory (IDs::keyboardComponent.toString(),   &makeItem<KeyboardItem>);
    setStandardItemFactory (IDs::drumpadComponent.toString(),    &makeItem<DrumpadItem>);
    setStandardItemFactory (IDs::midiLearn.toString(),           &makeItem<MidiLearnItem>);
    setStandardItemFactory (IDs::listBox.toString(),             &makeItem<ListBoxItem>);
   #if JUCE_WEB_BROWSER
    setStandardItemFactory (IDs::webBrowserComponent.toString(), &makeItem<WebBrowserItem>);
   #endif
    setStandardItemFactory (IDs::plot.toString(),        &makeItem<PlotItem>);
    setStandardItemFactory (IDs::meter.toString(),       &makeItem<LevelMeterItem>);

    // The look names are literal strings, and layouts must spell them exactly the same way to find
    // these makers.
    setStandardLookAndFeelMaker ("CustomSliderLookAndFeel",             makerOf<CustomSliderLookAndFeel>());
    setStandardLookAndFeelMaker ("CustomSliderLookAndFeel_NoForeImage", makerOf<CustomSliderLookAndFeel_NoForeImage>());
    setStandardLookAndFeelMaker ("CustomProgressLookAndFeel",           makerOf<CustomProgressLookAndFeel>());
    setStandardLookAndFeelMaker ("CustomBarLookAndFeel",                makerOf<CustomBarLookAndFeel>());
    setStandardLookAndFeelMaker ("CustomTextEditor",                    makerOf<CustomTextEditor>());

    // It runs after the custom makers above, so the names it registers are set last.
    installStandardLooks();
}

} // namespace tavrin
