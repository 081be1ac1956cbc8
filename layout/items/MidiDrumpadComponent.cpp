/*
 * Implements the drum-pad grid. rebuildPads creates rows x columns Pad children on consecutive
 * notes from the root, and resized tiles them left to right, then top down. Each pad sends note-on
 * and note-off into the shared MidiKeyboardState on mouse events, and it listens to that same
 * state to know when to light up. Listener callbacks never repaint: they set the owner's
 * needsRepaint flag, and the owner's 33 ms timer clears the flag and repaints the whole grid on
 * the message thread.
 */
#include "layout/items/MidiDrumpadComponent.h"

namespace tavrin
{

namespace
{
    // The pressure a touch reports; a mouse reports none (0) or full (1) and plays as 1.
    float pressureOf (const juce::MouseEvent& e, float otherwise)
    {
        return (e.pressure > 0.0f && e.pressure < 1.0f) ? e.pressure : otherwise;
    }
}

//==============================================================================
MidiDrumpadComponent::MidiDrumpadComponent (juce::MidiKeyboardState& state)
    : keyboardState (state)
{
    setColour (backgroundColourId,     juce::Colour (0xff555555));
    setColour (padFillColourId,        juce::Colour (0xff008000));
    setColour (padOutlineColourId,     juce::Colour (0xff006400));
    setColour (padDownFillColourId,    juce::Colour (0xff90ee90));
    setColour (padDownOutlineColourId, juce::Colour (0xff008000));
    setColour (touchColourId,          juce::Colour (0xffffa500));

    rebuildPads();
    // 33 ms gives roughly 30 repaint checks a second.
    startTimer (33);
}

MidiDrumpadComponent::~MidiDrumpadComponent()
{
    // Deleting the pads here runs each Pad destructor, which unregisters the pad from the keyboard
    // state.
    pads.clear();
}

void MidiDrumpadComponent::rebuildPads()
{
    // Deleting the old pads also unregisters each of them from the keyboard state.
    pads.clear();

    // Zero or negative counts still give at least one pad: rows 0 with columns 4 gives 4 pads.
    const auto numPads = juce::jmax (1, rows) * juce::jmax (1, columns);

    for (int i = 0; i < numPads; ++i)
        addAndMakeVisible (pads.add (new Pad (*this, rootNote + i)));

    // Adding children does not lay them out, so the new pads are placed at once here.
    resized();
}

void MidiDrumpadComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void MidiDrumpadComponent::resized()
{
    const auto numColumns = juce::jmax (1, columns);
    const auto numRows = juce::jmax (1, rows);
    // Integer division leaves any spare pixels as background: a width of 100 over 3 columns gives
    // 33-pixel cells and one pixel left over.
    const auto cellWidth = getWidth() / numColumns;
    const auto cellHeight = getHeight() / numRows;

    for (int i = 0; i < pads.size(); ++i)
        pads[i]->setBounds (cellWidth * (i % numColumns), cellHeight * (i / numColumns), cellWidth, cellHeight);
}

void MidiDrumpadComponent::timerCallback()
{
    // exchange reads and clears the flag in one step, so a flag set by another thread between a
    // separate check and reset cannot be lost.
    if (needsRepaint.exchange (false))
        repaint();
}

//==============================================================================
MidiDrumpadComponent::Pad::Pad (MidiDrumpadComponent& ownerToUse, int noteToPlay)
    : owner (ownerToUse), note (noteToPlay)
{
    // A disabled pad receives no mouse events, so an out-of-range note is never sent.
    setEnabled (playsANote());
    // Note callbacks can arrive on any thread, so the handlers below only touch atomics.
    owner.keyboardState.addListener (this);
}

MidiDrumpadComponent::Pad::~Pad()
{
    owner.keyboardState.removeListener (this);
}

void MidiDrumpadComponent::Pad::paint (juce::Graphics& g)
{
    // isDown is the one field written off the message thread; touch and pressure are written only
    // by the mouse handlers.
    const auto down = isDown.load();
    // A 3-pixel inset on each side, clamped at zero so tiny pads don't get a negative size.
    const auto body = juce::Rectangle<int> (3, 3, juce::jmax (0, getWidth() - 6), juce::jmax (0, getHeight() - 6)).toFloat();

    g.setColour (owner.findColour (down ? padDownFillColourId : padFillColourId));
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (owner.findColour (down ? padDownOutlineColourId : padOutlineColourId));
    g.drawRoundedRectangle (body, 3.0f, 1.0f);

    if (down)
    {
        // The touch dot scales with pressure: 20 pixels across at full pressure, 8 at 0.4.
        const auto diameter = 20.0f * pressure;
        g.setColour (owner.findColour (touchColourId));
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (touch.toFloat()));
    }
}

void MidiDrumpadComponent::Pad::mouseDown (const juce::MouseEvent& e)
{
    // The pressure doubles as the note-on velocity, so a plain mouse plays at 1.
    pressure = pressureOf (e, 1.0f);

    if (playsANote())
        owner.keyboardState.noteOn (1, note, pressure);

    touch = e.getPosition();
    owner.needsRepaint = true;
}

void MidiDrumpadComponent::Pad::mouseDrag (const juce::MouseEvent& e)
{
    pressure = pressureOf (e, 1.0f);
    touch = e.getPosition();
    owner.needsRepaint = true;
}

void MidiDrumpadComponent::Pad::mouseUp (const juce::MouseEvent& e)
{
    pressure = pressureOf (e, 0.0f);
    // The touch point returns to the pad's centre.
    touch = { getWidth() / 2, getHeight() / 2 };

    if (playsANote())
        owner.keyboardState.noteOff (1, note, 1.0f);

    owner.needsRepaint = true;
}

void MidiDrumpadComponent::Pad::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    // Every pad hears every note on every channel, so each one filters on its own note number.
    if (midiNoteNumber == note)
    {
        isDown = true;
        owner.needsRepaint = true;
    }
}

void MidiDrumpadComponent::Pad::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    if (midiNoteNumber == note)
    {
        isDown = false;
        owner.needsRepaint = true;
    }
}

} // namespace tavrin
