#pragma once

#include "layout/items/DraggableListBox.h"

namespace tavrin::test
{

/** Rows of text that a drop reorders: the data of the list box tests. */
struct TestRows  : public DraggableListBoxItemData
{
    explicit TestRows (juce::StringArray initial) : entries (std::move (initial)) {}

    int getNumItems() override      { return entries.size(); }

    void paintContents (int row, juce::Graphics& g, juce::Rectangle<int> bounds) override
    {
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.drawText (entries[row], bounds.reduced (4, 0), juce::Justification::centredLeft);
    }

    void moveBefore (int from, int to) override    { moveTo (from, to); }
    void moveAfter (int from, int to) override     { moveTo (from, to + 1); }

    juce::String order() const      { return entries.joinIntoString (""); }

    juce::StringArray entries;

private:
    // Moves the entry at `from` so that it lands in front of what is now at `slot`.
    void moveTo (int from, int slot)
    {
        const auto entry = entries[from];
        entries.remove (from);
        entries.insert (slot > from ? slot - 1 : slot, entry);
    }
};

} // namespace tavrin::test
