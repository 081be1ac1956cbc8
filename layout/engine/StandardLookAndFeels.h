#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    The table of standard look-and-feels that GuiBuilder::registerStandardLookAndFeels
    gives every builder: eleven fixed names, in registration order, each with a maker that
    creates one object per builder.

    The engine cannot know the looks of the item library, which is built on top of it, so
    the table starts with framework looks behind every name and the item library installs
    its own makers over them (setStandardLookAndFeelMaker) once at start-up, before the
    first builder registers its looks.

    Message thread only.
*/
namespace tavrin
{

using LookAndFeelMaker = std::function<std::unique_ptr<juce::LookAndFeel>()>;

/** The eleven names, in registration order. */
juce::StringArray listStandardLookAndFeelNames();

/** Puts a maker behind one of the eleven names; false (and nothing changes) for any other
    name or an empty maker. */
bool setStandardLookAndFeelMaker (const juce::String& name, LookAndFeelMaker maker);

/** A new look-and-feel for one of the eleven names, or null for another name. */
std::unique_ptr<juce::LookAndFeel> makeStandardLookAndFeel (const juce::String& name);

} // namespace tavrin
