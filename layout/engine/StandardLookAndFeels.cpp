#include "layout/engine/StandardLookAndFeels.h"

#include <vector>

namespace tavrin
{

namespace
{
    template <typename LookType>
    LookAndFeelMaker makerOf()
    {
        return [] { return std::make_unique<LookType>(); };
    }

    struct Entry
    {
        juce::String name;
        LookAndFeelMaker maker;
    };

    std::vector<Entry>& table()
    {
        // Only "LookAndFeel_V1" is meant to stay the framework's own look. The other ten
        // entries are temporary stand-ins until the item library installs its looks:
        // "LookAndFeel_V2", "LookAndFeel_V3", "LookAndFeel_V4", "TavrinCrest" and
        // "Skeuomorphic" become the engine's standard looks, the five "Custom..." names the
        // image-drawn slider, progress, tab-bar and text-editor looks.
        static std::vector<Entry> entries
        {
            { "LookAndFeel_V1",                      makerOf<juce::LookAndFeel_V1>() },
            { "LookAndFeel_V2",                      makerOf<juce::LookAndFeel_V2>() },   // temporary
            { "LookAndFeel_V3",                      makerOf<juce::LookAndFeel_V3>() },   // temporary
            { "LookAndFeel_V4",                      makerOf<juce::LookAndFeel_V4>() },   // temporary
            { "TavrinCrest",                         makerOf<juce::LookAndFeel_V4>() },   // temporary
            { "Skeuomorphic",                        makerOf<juce::LookAndFeel_V2>() },   // temporary
            { "CustomBarLookAndFeel",                makerOf<juce::LookAndFeel_V4>() },   // temporary
            { "CustomSliderLookAndFeel",             makerOf<juce::LookAndFeel_V4>() },   // temporary
            { "CustomProgressLookAndFeel",           makerOf<juce::LookAndFeel_V4>() },   // temporary
            { "CustomSliderLookAndFeel_NoForeImage", makerOf<juce::LookAndFeel_V4>() },   // temporary
            { "CustomTextEditor",                    makerOf<juce::LookAndFeel_V4>() },   // temporary
        };

        return entries;
    }

    Entry* findEntry (const juce::String& name)
    {
        for (auto& entry : table())
            if (entry.name == name)
                return &entry;

        return nullptr;
    }
}

juce::StringArray listStandardLookAndFeelNames()
{
    juce::StringArray names;

    for (const auto& entry : table())
        names.add (entry.name);

    return names;
}

bool setStandardLookAndFeelMaker (const juce::String& name, LookAndFeelMaker maker)
{
    auto* entry = findEntry (name);

    if (entry == nullptr || maker == nullptr)
        return false;

    entry->maker = std::move (maker);
    return true;
}

std::unique_ptr<juce::LookAndFeel> makeStandardLookAndFeel (const juce::String& name)
{
    if (auto* entry = findEntry (name))
        return entry->maker();

    return nullptr;
}

} // namespace tavrin
