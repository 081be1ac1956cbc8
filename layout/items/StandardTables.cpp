// The builder's two standard tables: the item classes and the looks of this library
// behind their names. GuiBuilder declares both operations, but they are defined here, on
// top of every item class, since the engine knows none of them: whoever calls them links
// this library (layout_items), and nothing in the engine's own library may call them.

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/EqComponentItem.h"
#include "layout/items/ImageButtonItem.h"
#include "layout/items/JuceLookAndFeels.h"
#include "layout/items/LabelItem.h"
#include "layout/items/LevelMeterItem.h"
#include "layout/items/ListBoxItem.h"
#include "layout/items/MidiItems.h"
#include "layout/items/PlotItem.h"
#include "layout/items/ProgressBarItem.h"
#include "layout/items/Skeuomorphic.h"
#include "layout/items/SliderItem.h"
#include "layout/items/TabAndTextEditorLooks.h"
#include "layout/items/TavrinLookAndFeel.h"
#include "layout/items/TextButtonItem.h"
#include "layout/items/ToggleButtonItem.h"
#include "layout/items/WebBrowserItem.h"
#include "layout/items/XYDraggerItem.h"

namespace tavrin
{

namespace
{
    // There is one instantiation per item class, each matching the factory signature, so
    // registerFactory takes its address directly.
    template <typename ItemType>
    std::unique_ptr<GuiItem> makeItem (GuiBuilder& builder, const juce::ValueTree& node)
    {
        return std::make_unique<ItemType> (builder, node);
    }
}

// Maps each layout element id to the factory of its item class; fifteen ids are always registered.
void GuiBuilder::registerStandardFactories()
{
    registerFactory (IDs::slider,            &makeItem<SliderItem>);
    registerFactory (IDs::comboBox,          &makeItem<ComboBoxItem>);
    registerFactory (IDs::textButton,        &makeItem<TextButtonItem>);
    registerFactory (IDs::toggleButton,      &makeItem<ToggleButtonItem>);
    registerFactory (IDs::label,             &makeItem<LabelItem>);
    registerFactory (IDs::plot,              &makeItem<PlotItem>);
    registerFactory (IDs::xyDragComponent,   &makeItem<XYDraggerItem>);
    registerFactory (IDs::keyboardComponent, &makeItem<KeyboardItem>);
    registerFactory (IDs::drumpadComponent,  &makeItem<DrumpadItem>);
    registerFactory (IDs::meter,             &makeItem<LevelMeterItem>);
    registerFactory (IDs::midiLearn,         &makeItem<MidiLearnItem>);
    registerFactory (IDs::listBox,           &makeItem<ListBoxItem>);
    registerFactory (IDs::imageButton,       &makeItem<ImageButtonItem>);
    registerFactory (IDs::progressBar,       &makeItem<ProgressBarItem>);
    registerFactory (IDs::eqComponent,       &makeItem<EqComponentItem>);
   #if JUCE_WEB_BROWSER
    registerFactory (IDs::webBrowserComponent, &makeItem<WebBrowserItem>);
   #endif
}

// Registers eleven looks by name, including the plain juce::LookAndFeel_V1. A look registered
// earlier under one of these names stays in place, and the new object made here for that name is
// not kept.
void GuiBuilder::registerStandardLookAndFeels()
{
    // One new object per builder; the stylesheet keeps the first one of a name.
    stylesheet.registerLookAndFeel ("LookAndFeel_V1",                      std::make_unique<juce::LookAndFeel_V1>());
    stylesheet.registerLookAndFeel ("LookAndFeel_V2",                      std::make_unique<JuceLookAndFeel_V2>());
    stylesheet.registerLookAndFeel ("LookAndFeel_V3",                      std::make_unique<JuceLookAndFeel_V3>());
    stylesheet.registerLookAndFeel ("LookAndFeel_V4",                      std::make_unique<JuceLookAndFeel_V4>());
    // "TavrinCrest" is this library's own tavrin::LookAndFeel.
    stylesheet.registerLookAndFeel ("TavrinCrest",                         std::make_unique<LookAndFeel>());
    stylesheet.registerLookAndFeel ("Skeuomorphic",                        std::make_unique<Skeuomorphic>());
    // SliderItem hands its fore and thumb images to the slider looks registered here, and its fore
    // image to the progress look, when an item uses them.
    stylesheet.registerLookAndFeel ("CustomBarLookAndFeel",                std::make_unique<CustomBarLookAndFeel>());
    stylesheet.registerLookAndFeel ("CustomSliderLookAndFeel",             std::make_unique<CustomSliderLookAndFeel>());
    stylesheet.registerLookAndFeel ("CustomProgressLookAndFeel",           std::make_unique<CustomProgressLookAndFeel>());
    stylesheet.registerLookAndFeel ("CustomSliderLookAndFeel_NoForeImage", std::make_unique<CustomSliderLookAndFeel_NoForeImage>());
    stylesheet.registerLookAndFeel ("CustomTextEditor",                    std::make_unique<CustomTextEditor>());
}

} // namespace tavrin
