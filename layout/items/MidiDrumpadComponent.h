#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tavrin
{

//==============================================================================
/**
    A grid of pads that play notes into a juce::MidiKeyboardState: rows x columns pads,
    the root note at the top left and the notes rising to the right and then downwards.
    A press plays a note-on on MIDI channel 1 (velocity from the touch pressure, 1 for a
    plain mouse), the release a note-off.

    Pads light up when the keyboard state reports their note, from wherever it comes (a
    keyboard on the same state included). The state may report notes on any thread: the
    pads only set flags there, and a 33 ms timer repaints on the message thread.

    MIDI notes run from 0 to 127: a pad whose note falls outside that range (a root note
    near either end) plays nothing and takes no clicks.

    @see DrumpadItem
*/
class MidiDrumpadComponent  : public juce::Component,
                              private juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId      = 0x2002200,
        padFillColourId         = 0x2002201,
        padOutlineColourId      = 0x2002202,
        padDownFillColourId     = 0x2002203,
        padDownOutlineColourId  = 0x2002204,
        touchColourId           = 0x2002205
    };

    explicit MidiDrumpadComponent (juce::MidiKeyboardState& state);
    ~MidiDrumpadComponent() override;

    //==============================================================================
    void setRootNote (int note)                         { rootNote = note; }
    int getRootNote() const noexcept                    { return rootNote; }

    void setNumRows (int numRows)                       { rows = numRows; }
    int getNumRows() const noexcept                     { return rows; }

    void setNumColumns (int numColumns)                 { columns = numColumns; }
    int getNumColumns() const noexcept                  { return columns; }

    /** Replaces the pads by rows x columns new ones on the current root note. */
    void rebuildPads();

    //==============================================================================
    /** One pad: plays its note on press, shows it while the keyboard state holds it. */
    class Pad  : public juce::Component,
                 public juce::MidiKeyboardState::Listener
    {
    public:
        Pad (MidiDrumpadComponent& owner, int note);
        ~Pad() override;

        int getNote() const noexcept                    { return note; }
        bool isPadDown() const noexcept                 { return isDown.load(); }
        juce::Point<int> getTouchPoint() const noexcept { return touch; }
        float getPressure() const noexcept              { return pressure; }

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
        void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    private:
        bool playsANote() const noexcept                { return juce::isPositiveAndBelow (note, 128); }

        MidiDrumpadComponent& owner;
        int note = 0;
        std::atomic<bool> isDown { false };
        juce::Point<int> touch;
        float pressure = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pad)
    };

    int getNumPads() const noexcept                     { return pads.size(); }
    Pad* getPad (int index) const noexcept              { return pads[index]; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Set from any thread when a pad's look changed; the timer repaints. */
    std::atomic<bool> needsRepaint { true };

private:
    void timerCallback() override;

    juce::MidiKeyboardState& keyboardState;
    int rootNote = 60;
    int rows = 3;
    int columns = 3;
    juce::OwnedArray<Pad> pads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDrumpadComponent)
};

} // namespace tavrin
