#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    The table of standard item types that GuiBuilder::registerStandardFactories gives
    every builder: the sixteen element names of the layout vocabulary, in registration
    order, each with the factory that makes its item.

    The engine cannot know the item classes of the item library, which is built on top of
    it, so every name starts with the engine's stand-in (GenericItem, which wraps the
    matching framework widget) and the item library installs its own factories over them
    (setStandardItemFactory) once at start-up, before the first builder registers its
    item types. A name the library does not serve yet keeps the stand-in.

    Message thread only.

    @see GuiBuilder::registerFactory, setStandardLookAndFeelMaker
*/
namespace tavrin
{

class GuiBuilder;
class GuiItem;

/** Makes the item of one layout node. */
using ItemFactory = std::unique_ptr<GuiItem> (*) (GuiBuilder& builder, const juce::ValueTree& node);

/** The sixteen element names, in registration order ("Slider" ... "WebBrowserComponent"). */
juce::StringArray listStandardItemTypeNames();

/** Puts a factory behind one of the sixteen names; false (and nothing changes) for any
    other name or a null factory. */
bool setStandardItemFactory (const juce::String& name, ItemFactory factory);

/** The factory behind one of the sixteen names, or null for another name. */
ItemFactory findStandardItemFactory (const juce::String& name);

} // namespace tavrin
