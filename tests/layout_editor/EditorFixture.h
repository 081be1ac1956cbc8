#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

#include "layout/editor/ToolBox.h"
#include "layout/engine/Container.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiItem.h"
#include "layout/engine/GuiState.h"

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavrin::test
{

/** Runs the messages that are waiting (asynchronous updates, posted closes). */
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 50 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {}
}

/** A layout with a "contents" panel (margin and padding, so that its content area is not
    at its corner) holding a slider in percent and a label in pixels, a nested "contents"
    view, and a flexbox view with one label. */
inline const char* const editedLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <View id="root" display="contents">
    <View id="panel" display="contents" margin="5" padding="7"
          pos-x="10" pos-y="20" pos-width="300" pos-height="200">
      <Slider id="gain" parameter="gain" pos-x="10%" pos-y="15" pos-width="40%" pos-height="25%"/>
      <Label id="pixels" pos-x="100" pos-y="100" pos-width="50" pos-height="20"/>
      <View id="inner" display="contents" pos-x="200" pos-y="10" pos-width="60" pos-height="60">
        <Label id="deep" caption="" pos-x="1" pos-y="1" pos-width="20" pos-height="20"/>
      </View>
    </View>
    <View id="flex" pos-x="320" pos-y="0" pos-width="70" pos-height="100">
      <Label id="inflex"/>
    </View>
  </View>
</layout>
)";

/** The window being edited: a component showing a layout, with the tool box beside it
    (owned by the builder, as the plug-in editor glue attaches it). */
template <typename State = GuiState>
struct EditedWindow
{
    template <typename... StateArgs>
    explicit EditedWindow (const char* layoutText = editedLayout, StateArgs&&... stateArgs)
        : state (std::forward<StateArgs> (stateArgs)...)
    {
        window.setBounds (300, 200, 400, 300);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (layoutText);
        builder.buildUnderParent (window);

        auto box = std::make_unique<ToolBox> (&window, builder);
        toolBox = box.get();
        builder.attachEditor (std::move (box));
    }

    GuiItem& item (const juce::String& id)
    {
        auto* found = builder.findItemById (id);

        if (found == nullptr)
            throw std::runtime_error ("no item " + id.toStdString());

        return *found;
    }

    juce::ValueTree node (const juce::String& id)    { return item (id).getConfigNode(); }

    juce::Component window;
    State state;
    GuiBuilder builder { state };
    ToolBox* toolBox = nullptr;
};

/** A drag description arriving at a target, as the framework hands it over. */
inline juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& description)
{
    return { description, nullptr, {} };
}

} // namespace tavrin::test
