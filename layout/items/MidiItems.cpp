/*
 * Builds three MIDI layout elements. KeyboardItem and DrumpadItem both wrap components bound to
 * the GUI state's single MidiKeyboardState, so notes played on either one light up the other. Each
 * maps stylesheet colour names to component colour ids and reads its sizes in applyProperties.
 * MidiLearnComponent polls a ProcessorState every 250 ms for the last controller number, draws it,
 * and starts a drag that carries that number. MidiLearnItem hosts the component and passes the
 * state only when the GUI state is a ProcessorState.
 */
#include "layout/items/MidiItems.h"

#include "layout/engine/GuiState.h"
#include "layout/engine/ProcessorState.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

namespace tavrin
{

//==============================================================================
KeyboardItem::KeyboardItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      keyboard (getGuiState().getKeyboardState(), juce::MidiKeyboardComponent::horizontalKeyboard)
{
    setColourTranslation ({
        { IDs::whiteNoteColor.toString(),        juce::MidiKeyboardComponent::whiteNoteColourId },
        { IDs::blackNoteColor.toString(),        juce::MidiKeyboardComponent::blackNoteColourId },
        { IDs::keySeparatorLineColor.toString(), juce::MidiKeyboardComponent::keySeparatorLineColourId },
        { IDs::mouseOverColor.toString(),        juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId },
        { IDs::keyDownColor.toString(),          juce::MidiKeyboardComponent::keyDownOverlayColourId },
    });

    addAndMakeVisible (keyboard);
}

KeyboardItem::~KeyboardItem() = default;

juce::Component* KeyboardItem::innerComponent()
{
    return &keyboard;
}

void KeyboardItem::applyProperties()
{
    const auto widthValue = getProperty (IDs::keyWidth);
    // An unset width gives 50; anything else goes through readNumber.
    const auto keyWidth = widthValue.isVoid() ? 50.0f : (float) readNumber (widthValue);

    // Setting either lays the keyboard out again: only when it changes.
    if (keyboard.getKeyWidth() != keyWidth)
        keyboard.setKeyWidth (keyWidth);

    const auto name = getProperty (IDs::orientation).toString();
    // Only the two vertical names are matched; an empty or unknown value gives a horizontal
    // keyboard.
    const auto orientation = name == Values::verticalLeft  ? juce::MidiKeyboardComponent::verticalKeyboardFacingLeft
                           : name == Values::verticalRight ? juce::MidiKeyboardComponent::verticalKeyboardFacingRight
                                                           : juce::MidiKeyboardComponent::horizontalKeyboard;

    // The orientation is compared first for the same reason as the key width: setting it lays the
    // keyboard out again.
    if (keyboard.getOrientation() != orientation)
        keyboard.setOrientation (orientation);
}

//==============================================================================
DrumpadItem::DrumpadItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      drumpad (getGuiState().getKeyboardState())
{
    setColourTranslation ({
        { IDs::drumpadBackground.toString(),  MidiDrumpadComponent::backgroundColourId },
        { IDs::drumpadFill.toString(),        MidiDrumpadComponent::padFillColourId },
        { IDs::drumpadOutline.toString(),     MidiDrumpadComponent::padOutlineColourId },
        { IDs::drumpadDownFill.toString(),    MidiDrumpadComponent::padDownFillColourId },
        { IDs::drumpadDownOutline.toString(), MidiDrumpadComponent::padDownOutlineColourId },
        { IDs::drumpadTouch.toString(),       MidiDrumpadComponent::touchColourId },
    });

    addAndMakeVisible (drumpad);
}

DrumpadItem::~DrumpadItem() = default;

juce::Component* DrumpadItem::innerComponent()
{
    return &drumpad;
}

void DrumpadItem::applyProperties()
{
    // An unset count gives 3, and a set count is clamped to at least 1, so "0" yields 1.
    const auto count = [this] (const juce::Identifier& property)
    {
        const auto value = getProperty (property);
        return value.isVoid() ? 3 : juce::jmax (1, readInteger (value));
    };

    drumpad.setNumRows (count (IDs::padRows));
    drumpad.setNumColumns (count (IDs::padColumns));
    // The pads are rebuilt after both counts are set, so the grid takes the new dimensions.
    drumpad.rebuildPads();

    // The root note changes only when the property is set; otherwise the component keeps its
    // current root. A second rebuild gives the pads the new notes.
    if (const auto root = getProperty (IDs::padRootNote); ! root.isVoid())
    {
        drumpad.setRootNote (readInteger (root));
        drumpad.rebuildPads();
    }
}

std::vector<EditableProperty> DrumpadItem::editableProperties()
{
    return {
        editableRow (*this, IDs::padColumns,  EditableProperty::number, 3),
        editableRow (*this, IDs::padRows,     EditableProperty::number, 3),
        editableRow (*this, IDs::padRootNote, EditableProperty::number, 64),
    };
}

//==============================================================================
MidiLearnComponent::MidiLearnComponent (ProcessorState* state)
    : processorState (state)
{
    // Without a state no timer runs, so nothing polls or repaints.
    if (processorState != nullptr)
        startTimer (250);
}

MidiLearnComponent::~MidiLearnComponent() = default;

void MidiLearnComponent::timerCallback()
{
    // Repainting on each tick shows a newly received controller within 250 ms.
    repaint();
}

void MidiLearnComponent::paint (juce::Graphics& g)
{
    if (processorState == nullptr)
        return;

    const auto controller = processorState->getLastController();

    g.setColour (juce::Colour (0xffc0c0c0));
    // Controller 7 shows "CC: 7"; 0 or any negative value shows "CC: unknown".
    g.drawFittedText ("CC: " + (controller < 1 ? juce::String ("unknown") : juce::String (controller)),
                      getLocalBounds(), juce::Justification::centred, 1);
}

void MidiLearnComponent::mouseDrag (const juce::MouseEvent& e)
{
    // A press without movement past the framework's drag threshold starts nothing.
    if (processorState == nullptr || ! e.mouseWasDraggedSinceMouseDown())
        return;

    // A drag starts only for a known controller (above 0), which matches the "unknown" text in
    // paint.
    if (const auto controller = processorState->getLastController(); controller > 0)
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            container->startDragging (Values::dragCCPrefix + juce::String (controller), this,
                                      juce::ScaledImage(), false);
}

//==============================================================================
MidiLearnItem::MidiLearnItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      midiLearn (dynamic_cast<ProcessorState*> (&getGuiState()))
{
    addAndMakeVisible (midiLearn);
}

MidiLearnItem::~MidiLearnItem() = default;

juce::Component* MidiLearnItem::innerComponent()
{
    return &midiLearn;
}

// Empty: the element has no properties to apply.
void MidiLearnItem::applyProperties()
{
}

} // namespace tavrin
