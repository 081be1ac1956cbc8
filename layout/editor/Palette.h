#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

class GuiBuilder;

/**
    The bottom pane of the tool box: every element name the builder can make ("View" and
    the registered item types). A row dragged onto the layout or onto a "View" row of the
    GUI tree inserts a new, empty node of that type.

    The names are read at construction and by update(); the tool box calls it from its
    refresh, so a type registered later shows after the next refresh.

    @see ToolBox, GUITreeEditor
*/
class Palette  : public juce::Component
{
public:
    explicit Palette (GuiBuilder& builder);
    ~Palette() override;

    /** Reads the builder's element names again. */
    void update();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ListBox& getListBox() noexcept    { return list; }

    //==============================================================================
    /** The rows of the palette: one per element name. */
    class PaletteListModel  : public juce::ListBoxModel
    {
    public:
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;

        /** The XML text of an empty node of the first row's type (row 0 when no row is
            given; an empty text when the row is out of range). */
        juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

        juce::StringArray names;
    };

private:
    GuiBuilder& builder;
    PaletteListModel model;
    juce::ListBox list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Palette)
};

} // namespace tavrin
