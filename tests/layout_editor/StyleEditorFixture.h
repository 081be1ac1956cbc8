#pragma once

#include <gtest/gtest.h>

#include "layout/editor/EditorColours.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavrin::test
{

/** Runs the message loop until the condition holds or two seconds have passed. */
inline bool runUntil (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::dispatchNextMessageOnSystemQueue (true);
        juce::Thread::sleep (1);
    }

    return true;
}

/** Delivers what is queued now. */
inline void dispatchPending()
{
    for (int i = 0; i < 50; ++i)
        juce::dispatchNextMessageOnSystemQueue (true);
}

/** A layout whose "target" label takes "border" from its class "loud", "radius" from its
    type's entry and nothing else; the palette holds "accent" and a transparent "clear". */
struct StyleEditorFixture  : public ::testing::Test
{
    StyleEditorFixture()
    {
        EditorColours::fill (juce::Colour (0xff202020));
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (R"(
            <layout>
              <Styles>
                <Style>
                  <Palettes><default accent="ff102030" clear="00000000"/></Palettes>
                  <Classes><loud border="3"/></Classes>
                  <Types><Label radius="2"/></Types>
                </Style>
              </Styles>
              <View id="root">
                <Label id="target" class="loud" caption="own"/>
              </View>
            </layout>)");
        builder.refreshStyle();
        target = builder.getRootViewNode().getChildWithProperty ("id", "target");
    }

    juce::ValueTree style()              { return builder.getStylesheet().getCurrentStyle(); }
    juce::ValueTree classNode()          { return style().getChildWithName ("Classes").getChild (0); }
    juce::UndoManager& undo()            { return builder.getUndoManager(); }

    GuiState state;
    GuiBuilder builder { state };
    juce::ValueTree target;
};

} // namespace tavrin::test
