// The stylesheet's registry of look-and-feels. It is the only part of the stylesheet that
// needs the widget library, so it lives apart from Stylesheet.cpp, which stays free of it.

#include "layout/engine/Stylesheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

void Stylesheet::LookAndFeelDeleter::operator() (juce::LookAndFeel* lookAndFeel) const noexcept
{
    delete lookAndFeel;
}

void Stylesheet::registerLookAndFeel (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
{
    if (lookAndFeel == nullptr || lookAndFeels.find (name) != lookAndFeels.end())
        return;

    lookAndFeels[name].reset (lookAndFeel.release());
}

juce::StringArray Stylesheet::listLookAndFeelNames() const
{
    juce::StringArray names;

    for (const auto& entry : lookAndFeels)
        names.add (entry.first);

    return names;
}

juce::LookAndFeel* Stylesheet::lookAndFeelForNode (const juce::ValueTree& node) const
{
    const auto name = resolveProperty (IDs::lookAndFeel, node).toString();

    if (name.isEmpty())
        return nullptr;

    const auto found = lookAndFeels.find (name);
    return found != lookAndFeels.end() ? found->second.get() : nullptr;
}

} // namespace tavrin
