#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

class GuiBuilder;

/**
    The middle pane of the tool box: the properties of the selected node and the rows of
    the edited Style.

    This is the pane's frame and the three calls the tool box makes; its rows come with
    the properties editor proper. It remembers the node and the Style it was given.

    @see ToolBox
*/
class PropertiesEditor  : public juce::Component
{
public:
    explicit PropertiesEditor (GuiBuilder& builder);
    ~PropertiesEditor() override;

    /** The Style whose rows the pane edits; the pane follows it. */
    void setStyle (const juce::ValueTree& style);

    /** Rebuilds the menu of the Style's entries. */
    void updatePopupMenu();

    /** Shows a node's properties. */
    void setNodeToEdit (const juce::ValueTree& node);

    const juce::ValueTree& getNodeToEdit() const noexcept    { return nodeToEdit; }
    const juce::ValueTree& getStyle() const noexcept         { return style; }

    void paint (juce::Graphics&) override;

private:
    GuiBuilder& builder;
    juce::ValueTree style;
    juce::ValueTree nodeToEdit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesEditor)
};

} // namespace tavrin
