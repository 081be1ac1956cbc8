#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "layout/engine/Container.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiItem.h"
#include "layout/engine/GuiState.h"

// The framework's own step of its message loop. Its modal loops (runDispatchLoopUntil)
// are not built into the framework library, so tests run the loop with this.
namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavrin::test
{

/** A stored layout file of the program's resources folder, as text. */
inline juce::String readStoredLayout (const juce::String& fileName)
{
    return juce::File (ZRV51_SOURCE_DIR).getChildFile ("resources/layouts").getChildFile (fileName).loadFileAsString();
}

//==============================================================================
/** An item of the tests' own whose widget is a plain component that paints nothing, so
    that every pixel a test reads is the item's decoration. Registered as "Blank". */
struct BlankItem  : public GuiItem
{
    BlankItem (GuiBuilder& b, const juce::ValueTree& n) : GuiItem (b, n)   { addAndMakeVisible (widget); }
    juce::Component* innerComponent() override   { return &widget; }
    void applyProperties() override {}
    juce::Component widget;
};

inline void registerBlankItem (GuiBuilder& builder, GuiState&)
{
    builder.registerFactory ("Blank", [] (GuiBuilder& b, const juce::ValueTree& n) -> std::unique_ptr<GuiItem>
                             { return std::make_unique<BlankItem> (b, n); });
}

//==============================================================================
/** A panel as the program makes one: its size, the standard tables, the triggers, a
    layout text and the build under it. */
struct BuiltPanel
{
    BuiltPanel (const juce::String& layoutText, int width, int height,
                std::function<void (GuiBuilder&, GuiState&)> beforeBuild = {})
    {
        parent.setSize (width, height);

        // Ahead of the standard tables, so that a test's own registrations win.
        if (beforeBuild != nullptr)
            beforeBuild (builder, state);

        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();

        state.loadGuiXml (layoutText.toRawUTF8());
        builder.buildUnderParent (parent);
    }

    /** An item's bounds in the panel's coordinates. */
    juce::Rectangle<int> itemBounds (const juce::String& id)
    {
        if (auto* item = builder.findItemById (id))
            return parent.getLocalArea (item, item->getLocalBounds());

        ADD_FAILURE() << "no item " << id;
        return {};
    }

    /** A widget's bounds in the panel's coordinates. */
    juce::Rectangle<int> widgetBounds (const juce::String& id)
    {
        if (auto* widget = builder.findWidgetById (id))
            return parent.getLocalArea (widget, widget->getLocalBounds());

        ADD_FAILURE() << "no widget " << id;
        return {};
    }

    Container* container (const juce::String& id)
    {
        return dynamic_cast<Container*> (builder.findItemById (id));
    }

    /** Delivers the framework's pending asynchronous notifications. */
    static void deliverMessages (juce::uint32 milliseconds = 30)
    {
        const auto end = juce::Time::getMillisecondCounter() + milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    juce::Component parent;
    GuiState state;
    GuiBuilder builder { state };
};

/** A layout text: "layout" with one root View holding the given elements. */
inline juce::String layoutWith (const juce::String& rootAttributes, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><layout><View " + rootAttributes + ">"
         + children + "</View></layout>";
}

} // namespace tavrin::test
