#pragma once

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"

#include <memory>

namespace juce
{
    // The framework's own step of its dispatch loop. MessageManager::runDispatchLoopUntil
    // exists only when modal loops are permitted, which the program leaves off.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavrin::test
{

/** One layout-engine instance over a layout text, the way a panel holds one: the state
    first, the builder made from it (which chooses the document's Style). */
struct Engine
{
    explicit Engine (const char* layoutText = nullptr)
    {
        if (layoutText != nullptr)
            state.loadGuiXml (layoutText);

        builder = std::make_unique<GuiBuilder> (state);
    }

    Stylesheet& stylesheet()    { return builder->getStylesheet(); }

    /** The first node of a type (and id, when given) below the root "View", depth first. */
    juce::ValueTree find (const juce::Identifier& type, const juce::String& id = {}) const
    {
        return findIn (state.getGuiTree().getChildWithName (IDs::view), type, id);
    }

    GuiState state;
    std::unique_ptr<GuiBuilder> builder;

private:
    static juce::ValueTree findIn (const juce::ValueTree& tree, const juce::Identifier& type, const juce::String& id)
    {
        for (const auto& child : tree)
        {
            if (child.hasType (type) && (id.isEmpty() || child[IDs::id].toString() == id))
                return child;

            if (auto found = findIn (child, type, id); found.isValid())
                return found;
        }

        return {};
    }
};

/** Delivers the message thread's pending asynchronous messages. */
inline void deliverPendingMessages (int milliseconds = 50)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

} // namespace tavrin::test
