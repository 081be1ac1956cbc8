/*
 * Exercises the parameter-side helpers against a test processor. These are the radio-button
 * handlers that mirror a parameter across a shared button list, and the parameter attachment that
 * follows a parameter or keeps a clamped value alone. Also covered are the MIDI controller mapper
 * with its reloads from a settings file, and the ProcessorState that saves, restores and answers
 * parameter questions. Asynchronous button updates and callbacks are observed only after
 * deliverPendingMessages has run the dispatch loop. The settings-file test bounds each blocking
 * step with a Watchdog and resets the shared settings object on exit through a local Cleanup.
 */
#include "layout/engine/ParameterBindings.h"
#include "layout/engine/ParameterViewTree.h"
#include "layout/engine/ProcessorState.h"
#include "layout/engine/Vocabulary.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{

using zrv51test::TestProcessor;

// Posts a marker message and runs the dispatch loop in 5 ms slices until the marker has run, so
// messages queued before it have been dispatched too.
void deliverPendingMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });

    while (! delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

// Converts a value in the parameter's own units to 0..1 through its range and sets it with host
// notification, so the parameter's listeners are told.
void setPlain (juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

//==============================================================================
TEST (RadioButtonHandlerTest, BindingSwitchesTheButtonByTheParameterValue)
{
    TestProcessor processor;
    // Gain is already 3 before any binding, so binding alone must set the toggle state.
    setPlain (*processor.gain, 3.0f);

    std::vector<juce::Button*> radioList;
    juce::ToggleButton button;
    // The handler adds its button to the shared list when it is constructed.
    tavrin::RadioButtonHandler handler (button, radioList);
    EXPECT_EQ (1u, radioList.size());

    // Only an exact match turns the button on: 3.0 matches, while 4.0 and the nearby 2.9 do not.
    // Each row starts the button in the opposite state, so the binding has to change it.
    const struct { double buttonValue; bool on; } rows[] { { 3.0, true }, { 4.0, false }, { 2.9, false } };

    for (const auto& row : rows)
    {
        button.setToggleState (! row.on, juce::dontSendNotification);
        handler.bindToParameter (processor.gain, row.buttonValue);
        EXPECT_EQ (row.on, button.getToggleState()) << row.buttonValue;
    }

    // Without a parameter the button keeps its state.
    button.setToggleState (true, juce::dontSendNotification);
    handler.bindToParameter (nullptr, 4.0);
    EXPECT_TRUE (button.getToggleState());
}

TEST (RadioButtonHandlerTest, ClicksSetTheParameterAndSwitchOffTheirGroupOnly)
{
    TestProcessor processor;
    std::vector<juce::Button*> radioList;

    // Three buttons of group 5, each in a component of its own, and one of group 7.
    juce::Component parents[4];
    juce::ToggleButton buttons[4];
    std::vector<std::unique_ptr<tavrin::RadioButtonHandler>> handlers;
    // Buttons 0 to 2 share group 5 and button 3 is alone in group 7.
    const int groups[] { 5, 5, 5, 7 };

    for (int i = 0; i < 4; ++i)
    {
        parents[i].addAndMakeVisible (buttons[i]);
        buttons[i].setRadioGroupId (groups[i]);
        buttons[i].setToggleState (true, juce::dontSendNotification);
        handlers.push_back (std::make_unique<tavrin::RadioButtonHandler> (buttons[i], radioList));
        // Button i is bound to the value i + 1, so buttons 0, 1 and 2 stand for gain 1, 2 and 3;
        // button 3 is bound to nothing.
        handlers.back()->bindToParameter (i < 3 ? processor.gain : nullptr, i + 1);
    }

    // Clicking button 1 sets gain to its value, 2. The other group-5 buttons go off, while the
    // group-7 button stays on.
    buttons[1].triggerClick();
    // Part of the click's effect arrives through the message queue, so it is delivered before the
    // checks.
    deliverPendingMessages();

    EXPECT_FALSE (buttons[0].getToggleState());
    EXPECT_FALSE (buttons[2].getToggleState());
    EXPECT_TRUE (buttons[3].getToggleState());
    EXPECT_FLOAT_EQ (2.0f, processor.gain->get());

    // A parameter change switches on the button of its value and off the others bound
    // to it; a button bound to none keeps its state.
    setPlain (*processor.gain, 1.0f);
    EXPECT_TRUE (buttons[0].getToggleState());
    EXPECT_FALSE (buttons[1].getToggleState());
    EXPECT_FALSE (buttons[2].getToggleState());
    EXPECT_TRUE (buttons[3].getToggleState());

    // The list forgets every button whose handler is gone.
    handlers.clear();
    EXPECT_TRUE (radioList.empty());
}

TEST (RadioButtonHandlerTest, ParameterChangesFromAnotherThreadReachTheButtonOnTheMessageThread)
{
    TestProcessor processor;
    std::vector<juce::Button*> radioList;
    juce::ToggleButton button;
    tavrin::RadioButtonHandler handler (button, radioList);
    handler.bindToParameter (processor.gain, 6);

    // The change is made on another thread; the button must not change until the message thread
    // delivers the update.
    std::thread audio ([&] { setPlain (*processor.gain, 6.0f); });
    audio.join();

    EXPECT_FALSE (button.getToggleState());
    deliverPendingMessages();
    EXPECT_TRUE (button.getToggleState());
}

//==============================================================================
TEST (ParameterAttachmentTest, WithoutAParameterTheValueIsKeptLocallyAndClamped)
{
    // With no parameter, setNormalisedValue clamps to 0..1 and getValue returns that normalised
    // value itself, so 1.7 gives 1.
    tavrin::ParameterAttachment<float> attachment;
    int calls = 0;
    attachment.onParameterChanged = [&calls] { ++calls; };

    attachment.setNormalisedValue (1.7f);
    EXPECT_FLOAT_EQ (1.0f, attachment.getValue());
    EXPECT_FLOAT_EQ (1.0f, attachment.getNormalisedValue());
    // onParameterChanged runs once and synchronously for the set.
    EXPECT_EQ (1, calls);

    attachment.setNormalisedValue (0.25f);
    EXPECT_FLOAT_EQ (0.25f, attachment.getValue());
}

TEST (ParameterAttachmentTest, FollowsTheParameterInItsOwnUnitsAndSnaps)
{
    TestProcessor processor;
    setPlain (*processor.gain, 2.0f);

    tavrin::ParameterAttachment<float> attachment;
    int calls = 0, asyncCalls = 0;
    attachment.onParameterChanged = [&calls] { ++calls; };
    attachment.onParameterChangedAsync = [&asyncCalls] { ++asyncCalls; };

    // Attaching reads the parameter's current value, 2, and fires onParameterChanged once.
    attachment.attachToParameter (processor.gain);
    EXPECT_FLOAT_EQ (2.0f, attachment.getValue());
    EXPECT_EQ (1, calls);

    // 0.46 is converted to gain's own units and snapped to 5. The normalised value read back is
    // then 0.5, and the parameter itself holds 5.
    attachment.setNormalisedValue (0.46f);
    EXPECT_FLOAT_EQ (5.0f, attachment.getValue());
    EXPECT_FLOAT_EQ (0.5f, attachment.getNormalisedValue());
    EXPECT_FLOAT_EQ (5.0f, processor.gain->get());

    // onParameterChangedAsync goes through the message queue and is counted once after delivery.
    deliverPendingMessages();
    EXPECT_EQ (1, asyncCalls);

    // Detached, changes go nowhere.
    attachment.attachToParameter (nullptr);
    setPlain (*processor.gain, 9.0f);
    EXPECT_FLOAT_EQ (5.0f, attachment.getValue());
}

//==============================================================================
TEST (MidiParameterMapperTest, EntriesBecomeTheTableButNeverControllerZeroOrEmptyIds)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);
    auto& mapper = state.getMidiMapper();
    // Emptied first, so only this test's entries are counted.
    mapper.getMappingSettings().removeAllChildren (nullptr);

    // Every call adds a child to the settings, refused ones included. Of the five, only the two
    // for controller 7 with real ids reach the lookup; controller 0, the empty id and the unknown
    // id do not.
    state.mapMidiController (0, "gain");
    state.mapMidiController (7, "");
    state.mapMidiController (7, "gain");
    state.mapMidiController (7, "level");
    state.mapMidiController (9, "nothing-of-that-id");

    EXPECT_EQ (5, mapper.getMappingSettings().getNumChildren());
    EXPECT_TRUE (mapper.getParametersForController (0).empty());
    EXPECT_TRUE (mapper.getParametersForController (9).empty());

    const auto seven = mapper.getParametersForController (7);
    ASSERT_EQ (2u, seven.size());
    // Parameters come back in the order they were mapped.
    EXPECT_EQ (processor.gain, seven[0]);
    EXPECT_EQ (processor.level, seven[1]);

    // The third child, from (7, "gain"), shows the stored shape: a "mapping" node with cc as its
    // first property and parameter as its second.
    const auto entry = mapper.getMappingSettings().getChild (2);
    EXPECT_EQ (juce::String ("mapping"), entry.getType().toString());
    EXPECT_EQ (juce::String ("cc"), entry.getPropertyName (0).toString());
    EXPECT_EQ (juce::String ("parameter"), entry.getPropertyName (1).toString());

    // Cleared again so these mappings do not remain in the settings afterwards.
    mapper.getMappingSettings().removeAllChildren (nullptr);
}

/** Ends the test run when a step has not returned within its time: a step that never
    returns fails the run instead of holding up the whole suite until ctest gives up. */
class Watchdog
{
public:
    // Starts a thread that waits up to the given number of seconds for done. On timeout it prints
    // the step name and ends the process with status 1, without running destructors or atexit
    // handlers.
    Watchdog (const char* stepName, int seconds)
        : thread ([this, stepName, seconds]
          {
              std::unique_lock<std::mutex> lock (mutex);

              // The predicate covers spurious wake-ups and a notify that came before the wait
              // began.
              if (! finished.wait_for (lock, std::chrono::seconds (seconds), [this] { return done; }))
              {
                  std::fprintf (stderr, "%s did not return within %d s\n", stepName, seconds);
                  std::fflush (stderr);
                  std::_Exit (1);
              }
          })
    {
    }

    // Sets done under the lock before notifying, so the waiting thread cannot miss it, then joins.
    // The step must therefore finish before the timeout runs out.
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Declared after the mutex, condition and flag, so those are constructed before the thread
    // starts using them.
    std::thread thread;
};

TEST (MidiParameterMapperTest, ReloadsOfTheSettingsFileEndWithTheFilesMappingsInEffect)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);
    auto& settings = state.getEditorSettings();
    auto& mapper = state.getMidiMapper();

    // Lock names are machine-wide: the file gets a name of its own.
    const auto folder = juce::File::createTempFile ("mapper-settings");
    folder.createDirectory();
    // A random 64-bit hex suffix gives the file, and so its lock, a name no other run shares.
    const auto file = folder.getChildFile ("mapper-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".settings");

    // The settings object is shared by the process: it must leave this test without a file.
    const struct Cleanup
    {
        // Stops polling and detaches the file before deleting the folder, then removes the lock
        // file named after the settings file in /var/tmp.
        ~Cleanup()
        {
            settings.stopTimer();
            settings.setSettingsFile ({});
            folder.deleteRecursively();
            juce::File ("/var/tmp").getChildFile (file.getFileName() + ".lock").deleteFile();
        }

        tavrin::ApplicationSettings& settings;
        // References to locals declared before cleanup, which are therefore destroyed after it and
        // still alive when its destructor runs.
        const juce::File& folder;
        const juce::File& file;
    } cleanup { settings, folder, file };

    // Counts top-level children of type mappings, to show that each reload leaves exactly one.
    const auto mappingsOf = [&settings]
    {
        int count = 0;

        for (const auto& child : settings.getSettings())
            count += child.hasType (tavrin::IDs::mappings) ? 1 : 0;

        return count;
    };

    // Set on a file that holds no mappings: the tree is the file's, with the one empty
    // "mappings" child the mapper keeps there.
    state.mapMidiController (3, "level");
    file.replaceWithText ("<Settings/>");
    {
        // setSettingsFile may block, so the watchdog ends the run if it takes more than 60
        // seconds.
        const Watchdog watchdog ("setSettingsFile", 60);
        settings.setSettingsFile (file);
    }
    EXPECT_EQ (0, settings.getSettings().getNumProperties());
    ASSERT_EQ (1, settings.getSettings().getNumChildren());
    // The mapping made before the file was set is gone, because the file's tree, with no mappings,
    // replaced it.
    EXPECT_EQ (0, mapper.getMappingSettings().getNumChildren());
    EXPECT_TRUE (mapper.getParametersForController (3).empty());

    // Another writer maps a controller; a load finds it.
    file.replaceWithText ("<Settings colour=\"blue\"><Other/><mappings>"
                          "<mapping cc=\"7\" parameter=\"gain\"/></mappings></Settings>");
    {
        const Watchdog watchdog ("load", 60);
        settings.load();
    }
    EXPECT_EQ (juce::String ("blue"), settings.getSettings()["colour"].toString());
    ASSERT_EQ (2, settings.getSettings().getNumChildren());
    // The file's mappings node takes the place of the mapper's own, leaving a single one.
    EXPECT_EQ (1, mappingsOf());
    EXPECT_EQ (std::vector<juce::RangedAudioParameter*> { processor.gain }, mapper.getParametersForController (7));

    // ... and maps another one in its place; the poll finds that.
    file.replaceWithText ("<Settings><mappings><mapping cc=\"9\" parameter=\"level\"/>"
                          "<mapping cc=\"9\" parameter=\"mode\"/></mappings></Settings>");
    {
        const Watchdog watchdog ("the poll", 60);
        // Polls every 10 ms. The loop then runs the message loop until controller 9 appears or 20
        // seconds pass, well inside the watchdog's 60.
        settings.startPolling (10);
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        while (mapper.getParametersForController (9).empty() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        // Polling is stopped before the checks so the file is not reloaded under them.
        settings.stopTimer();
    }
    // The poll replaced the whole tree: the colour property and the Other child are gone, and
    // controller 7 no longer maps.
    EXPECT_FALSE (settings.getSettings().hasProperty ("colour"));
    EXPECT_EQ (1, settings.getSettings().getNumChildren());
    EXPECT_EQ (1, mappingsOf());
    EXPECT_TRUE (mapper.getParametersForController (7).empty());
    EXPECT_EQ ((std::vector<juce::RangedAudioParameter*> { processor.level, processor.mode }), mapper.getParametersForController (9));

    // The reloaded mappings are the ones the mapper adds to.
    state.mapMidiController (7, "bypass");
    // Controller 7 now holds only bypass, and the new mapping has been written back to the file.
    EXPECT_EQ (std::vector<juce::RangedAudioParameter*> { processor.bypass }, mapper.getParametersForController (7));
    EXPECT_TRUE (file.loadFileAsString().contains ("bypass"));
}

//==============================================================================
TEST (ProcessorStateTest, AnswersTheParameterQuestions)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);

    // Ids are listed sorted, and lookup is case-sensitive.
    EXPECT_EQ (juce::StringArray ({ "bypass", "gain", "level", "mode" }), state.listParameterIds());
    EXPECT_EQ (processor.mode, state.findParameter ("mode"));
    EXPECT_EQ (nullptr, state.findParameter ("Mode"));
    EXPECT_EQ (&processor, state.getProcessor());

    juce::Slider slider;
    juce::ComboBox combo;
    juce::ToggleButton toggle;
    EXPECT_NE (nullptr, state.createSliderAttachment ("gain", slider));
    EXPECT_NE (nullptr, state.createButtonAttachment ("bypass", toggle));
    // An id with no parameter gives no attachment.
    EXPECT_EQ (nullptr, state.createComboBoxAttachment ("none", combo));

    const auto menu = state.createParameterMenu();
    juce::StringArray texts;
    juce::Array<int> ids;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        texts.add (it.getItem().text);
        ids.add (it.getItem().itemID);
    }

    // Unlike the sorted id list, the menu puts bypass last and numbers the entries from 1.
    EXPECT_EQ (juce::StringArray ({ "gain", "level", "mode", "bypass" }), texts);
    EXPECT_EQ (juce::Array<int> ({ 1, 2, 3, 4 }), ids);

    tavrin::GuiState plain;
    // A plain GuiState, with no processor, makes no attachments.
    EXPECT_EQ (nullptr, plain.createSliderAttachment ("gain", slider));
}

TEST (ProcessorStateTest, SavingTwiceGivesTheSameBytes)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);
    setPlain (*processor.gain, 4.0f);

    juce::MemoryBlock first, second;
    state.saveToMemory (first);
    // The child count after the first save must not grow with the second, and both saves must give
    // the same bytes.
    const auto children = state.getStateTree().getNumChildren();
    state.saveToMemory (second);

    EXPECT_EQ (first, second);
    EXPECT_EQ (children, state.getStateTree().getNumChildren());
    EXPECT_EQ (4, state.getStateTree().getNumChildren());
}

TEST (ProcessorStateTest, ARestoreBringsBackParametersPropertiesAndSize)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);

    // A child of another type that carries a parameter's id must not swallow its value.
    juce::ValueTree lookalike ("Preset");
    lookalike.setProperty (tavrin::IDs::id, "gain", nullptr);
    state.getStateTree().appendChild (lookalike, nullptr);

    // A Value bound before saving; the restore must keep this very Value connected to the
    // property.
    auto zoom = state.valueForPropertyPath ("ui:zoom");
    zoom = 2;
    state.storeLastEditorSize (640, 480);
    setPlain (*processor.gain, 7.0f);
    processor.mode->setValueNotifyingHost (processor.mode->convertTo0to1 (2));
    setPlain (*processor.bypass, 1.0f);

    juce::MemoryBlock saved;
    state.saveToMemory (saved);

    // Every saved item is changed after the save, so the restore has something to undo.
    zoom = 5;
    state.storeLastEditorSize (100, 100);
    setPlain (*processor.gain, 1.0f);
    processor.mode->setValueNotifyingHost (0.0f);
    setPlain (*processor.bypass, 0.0f);

    // A bare editor for the restore to resize. Its position 10, 20 must survive while its size
    // becomes the stored 640 x 480.
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
    } editor (processor);
    editor.setBounds (10, 20, 50, 50);

    state.restoreFromMemory (saved.getData(), saved.getSize(), &editor);

    EXPECT_FLOAT_EQ (7.0f, processor.gain->get());
    EXPECT_EQ (2, processor.mode->getIndex());
    EXPECT_TRUE (processor.bypass->get());
    EXPECT_EQ (juce::Rectangle<int> (10, 20, 640, 480), editor.getBounds());

    juce::MemoryBlock again;
    state.saveToMemory (again);
    // Saving right after the restore gives the same bytes, so the restored tree matches the saved
    // one.
    EXPECT_EQ (saved, again);

    // A value bound before the restore follows the restored state, both ways.
    EXPECT_EQ (juce::var (2), zoom.getValue());
    EXPECT_EQ (juce::var (2), state.valueForPropertyPath ("ui:zoom").getValue());
    zoom = 3;
    EXPECT_EQ (juce::var (3), state.getPropertyRoot().getChildWithName ("ui")["zoom"]);
}

TEST (ProcessorStateTest, AStateOfAnotherTypeOrNoStateChangesNothing)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);
    setPlain (*processor.gain, 3.0f);

    // A well-formed tree whose root is layout rather than the state's type, holding a param for
    // gain with value 9; the restore must ignore it.
    juce::ValueTree layout ("layout");
    juce::ValueTree param (tavrin::IDs::param);
    param.setProperty (tavrin::IDs::id, "gain", nullptr).setProperty (tavrin::IDs::value, 9.0, nullptr);
    layout.appendChild (param, nullptr);

    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        layout.writeToStream (out);
    }

    state.restoreFromMemory (block.getData(), block.getSize());
    // Seven bytes that form no serialised tree are ignored as well.
    state.restoreFromMemory ("garbage", 7);
    EXPECT_FLOAT_EQ (3.0f, processor.gain->get());
    EXPECT_EQ (0, state.getStateTree().getNumChildren());
}

TEST (ProcessorStateTest, LastSizeAndPlayHead)
{
    TestProcessor processor;
    tavrin::ProcessorState state (processor);

    int width = -1, height = -1;
    // The lastSize node exists from the start, yet a read reports false until a size is stored.
    EXPECT_FALSE (state.readLastEditorSize (width, height));
    EXPECT_TRUE (state.getStateTree().getChildWithName (tavrin::IDs::lastSize).isValid());

    state.bpm = 96.0;
    state.isPlaying = true;
    // Copies the bpm and playing flag set just above into values under the playhead path.
    state.publishPlayHead();
    EXPECT_EQ (juce::var (96.0), state.valueForPropertyPath ("playhead:bpm").getValue());
    EXPECT_EQ (juce::var (true), state.valueForPropertyPath ("playhead:isPlaying").getValue());
    // The denominator was not set here and reads 4.
    EXPECT_EQ (juce::var (4), state.valueForPropertyPath ("playhead:timeSigDenominator").getValue());
}

TEST (ParameterViewTreeTest, OneControlPerParameterByKind)
{
    // A float at the root and a group "fx" holding a bool and a choice.
    juce::AudioProcessorParameterGroup root ("root", "Root", "|");
    root.addChild (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "cutoff", 1 }, "Cutoff", 0.0f, 1.0f, 0.5f));
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("fx", "Effects", "|");
    group->addChild (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on", 1 }, "On", false));
    group->addChild (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "shape", 1 }, "Shape", juce::StringArray { "a", "b" }, 0));
    root.addChild (std::move (group));

    // Here the float becomes a Slider captioned with its name and bound by id. The group becomes a
    // View of class group captioned with the group's name, holding a ToggleButton for the bool and
    // a ComboBox for the choice.
    const auto view = tavrin::makeParameterViewTree (root);
    EXPECT_EQ (juce::String ("View"), view.getType().toString());
    EXPECT_EQ (juce::String ("parameters nomargin"), view["class"].toString());
    ASSERT_EQ (2, view.getNumChildren());

    const auto slider = view.getChild (0);
    EXPECT_EQ (juce::String ("Slider"), slider.getType().toString());
    EXPECT_EQ (juce::String ("Cutoff"), slider["caption"].toString());
    EXPECT_EQ (juce::String ("cutoff"), slider["parameter"].toString());

    const auto effects = view.getChild (1);
    EXPECT_EQ (juce::String ("View"), effects.getType().toString());
    EXPECT_EQ (juce::String ("group"), effects["class"].toString());
    EXPECT_EQ (juce::String ("Effects"), effects["caption"].toString());
    ASSERT_EQ (2, effects.getNumChildren());
    EXPECT_EQ (juce::String ("ToggleButton"), effects.getChild (0).getType().toString());
    EXPECT_EQ (juce::String ("ComboBox"), effects.getChild (1).getType().toString());
    EXPECT_EQ (juce::String ("shape"), effects.getChild (1)["parameter"].toString());
}

} // namespace
