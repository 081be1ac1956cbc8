#include "layout/editor/PropertiesEditor.h"

#include "layout/editor/EditorColours.h"
#include "layout/engine/GuiBuilder.h"

namespace tavrin
{

PropertiesEditor::PropertiesEditor (GuiBuilder& builderToUse)
    : builder (builderToUse)
{
}

PropertiesEditor::~PropertiesEditor() = default;

void PropertiesEditor::setStyle (const juce::ValueTree& styleToEdit)
{
    style = styleToEdit;
}

void PropertiesEditor::updatePopupMenu()
{
}

void PropertiesEditor::setNodeToEdit (const juce::ValueTree& node)
{
    nodeToEdit = node;
    repaint();
}

void PropertiesEditor::paint (juce::Graphics& g)
{
    g.setColour (EditorColours::outline);
    g.drawRect (getLocalBounds(), 1);
}

} // namespace tavrin
