#include "tests/app/ControlPanelTestFixture.h"

#include "layout/items/CustomSliderLookAndFeel.h"
#include "resources/ResourceStore.h"

using AppTestSupport::mouseEventOn;

namespace
{
    constexpr auto gainId = DeviceProtocol::ParameterId::gain;
}

/** A linked control panel with its gain controls; the panel is put on the desktop so
    that the gain number's editor can hold the keyboard focus while it is typed into. */
class GainControlTest  : public ControlPanelTest
{
protected:
    void startLinked (bool noiseCancellationOn, int deviceGain)
    {
        zrv51sim::DeviceState state;
        state.noiseCancellation = noiseCancellationOn ? 1 : 0;
        state.gain = deviceGain;
        startPanel (state);
        panel->addToDesktop (0);
        panel->setVisible (true);
        linkPanel();

        // The read-back moved the slider from 1 to the device's gain, which sends it once.
        if (deviceGain != 1)
            ASSERT_TRUE (runUntil ([] { return ! gainSets().empty(); }, 10000));
        else
            runFor (200);

        zrv51sim::clearPacketLog();
    }

    juce::Slider& slider()
    {
        auto* s = panel->findGainSlider();
        jassert (s != nullptr);
        return *s;
    }

    juce::Label& gainLabel()    { return child<juce::Label> ("gainLabel"); }

    /** The gains sent to the device since the packet log was last cleared. */
    static std::vector<int> gainSets()
    {
        std::vector<int> gains;

        for (auto& packet : zrv51sim::getPacketsToDevice())
            if (packet.size() == 12 && packet[5] == DeviceProtocol::Op::set
                && DeviceProtocol::wordAt (packet.data(), 6) == gainId)
                gains.push_back ((juce::int16) DeviceProtocol::wordAt (packet.data(), 8));

        return gains;
    }

    /** Types into the open gain editor one character at a time, as keystrokes do; each
        change reaches the editor's change callback and the slider before the next one. */
    void typeIntoEditor (const juce::String& text)
    {
        for (auto c : text)
        {
            auto* editor = gainLabel().getCurrentTextEditor();
            ASSERT_NE (editor, nullptr);
            editor->insertTextAtCaret (juce::String::charToString (c));
            handleQueuedMessages();
        }
    }

    void clearEditor()
    {
        auto* editor = gainLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->selectAll();
        editor->insertTextAtCaret ({});
        handleQueuedMessages();
    }

    void pressReturnInEditor()
    {
        auto* editor = gainLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (runUntil ([this] { return gainLabel().getCurrentTextEditor() == nullptr; }));
        handleQueuedMessages();
    }
};

//==============================================================================
TEST_F (GainControlTest, TheStoredLayoutGivesTheSliderItsRangeScaleAndPlace)
{
    startLinked (true, 50);

    EXPECT_EQ (slider().getMinimum(), 1.0);
    EXPECT_EQ (slider().getMaximum(), 100.0);
    EXPECT_EQ (slider().getInterval(), 1.0);
    EXPECT_EQ (panel->getLocalArea (&slider(), slider().getLocalBounds()), juce::Rectangle<int> (35, 285, 500, 50));
    EXPECT_EQ (gainLabel().getBounds(), juce::Rectangle<int> (220, 207, 133, 78));
    EXPECT_EQ (child<juce::Component> ("decreaseButton").getBounds(), juce::Rectangle<int> (164, 244, 32, 32));
    EXPECT_EQ (child<juce::Component> ("increaseButton").getBounds(), juce::Rectangle<int> (377, 244, 32, 32));
    EXPECT_EQ (gainLabel().getText(), "50");
}

TEST_F (GainControlTest, ARunOfSliderMovesSendsOnlyTheLastGainAfterTheDebounce)
{
    startLinked (true, 10);

    // The test ends the debounce itself, so a busy machine cannot end it early.
    panel->setGainDebounceDrivenByCaller (true);

    // A drag from 10 to 40: the slider reports every step at once, as dragging does.
    for (int value = 11; value < 40; value += 3)
        slider().setValue (value, juce::sendNotificationSync);

    slider().setValue (40, juce::sendNotificationSync);

    EXPECT_EQ (panel->getGain(), 40);
    EXPECT_EQ (gainLabel().getText(), "40");
    EXPECT_EQ (panel->getPendingGainSendWait(), 60);

    handleQueuedMessages();
    EXPECT_TRUE (gainSets().empty()) << "nothing goes out while the changes may go on";

    panel->sendPendingGain();
    EXPECT_EQ (panel->getPendingGainSendWait(), 0);
    ASSERT_TRUE (runUntil ([] { return ! gainSets().empty(); }));
    runFor (200);
    EXPECT_EQ (gainSets(), std::vector<int> { 40 });

    // Left to the clock, the debounce ends by itself.
    zrv51sim::clearPacketLog();
    panel->setGainDebounceDrivenByCaller (false);
    slider().setValue (45, juce::sendNotificationSync);
    ASSERT_TRUE (runUntil ([] { return ! gainSets().empty(); }, 10000));
    EXPECT_EQ (gainSets(), std::vector<int> { 45 });
    EXPECT_EQ (panel->getPendingGainSendWait(), 0);
}

TEST_F (GainControlTest, StepButtonsMoveByOneInsideTheLimitsAndOnlyWhileOn)
{
    const struct { const char* what; bool on; int start; const char* button; int expectedGain; std::vector<int> sent; } cases[] = {
        { "up from 57",          true,  57,  "increaseButton", 58,  { 58 } },
        { "down from 57",        true,  57,  "decreaseButton", 56,  { 56 } },
        { "up at 100 stops",     true,  100, "increaseButton", 100, {} },
        { "down at 1 stops",     true,  1,   "decreaseButton", 1,   {} },
        { "up while off",        false, 57,  "increaseButton", 57,  {} },
        { "down while off",      false, 57,  "decreaseButton", 57,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startLinked (c.on, c.start);

        auto& button = child<juce::Button> (c.button);
        EXPECT_EQ (button.isEnabled(), c.on);
        button.triggerClick();
        handleQueuedMessages();

        EXPECT_EQ (panel->getGain(), c.expectedGain);
        EXPECT_EQ (gainLabel().getText(), juce::String (c.expectedGain));

        if (c.sent.empty())
            EXPECT_EQ (panel->getPendingGainSendWait(), 0) << "no send is waiting";
        else
            EXPECT_TRUE (runUntil ([] { return ! gainSets().empty(); }, 10000));

        EXPECT_EQ (gainSets(), c.sent);

        TearDown();
    }
}

TEST_F (GainControlTest, WhileOffTheSliderIsDisabledAndDrawnWithTheGreyThumb)
{
    const auto thumbOff = juce::ImageCache::getFromMemory (ResourceStore::Slideno1X_png, ResourceStore::Slideno1X_pngSize);
    const auto thumbOn = juce::ImageCache::getFromMemory (ResourceStore::Sliderbutton_png, ResourceStore::Sliderbutton_pngSize);

    startLinked (false, 57);

    auto thumbShown = [this]
    {
        auto* look = dynamic_cast<tavrin::CustomSliderLookAndFeel*> (&slider().getLookAndFeel());
        return look != nullptr ? look->getThumbImage (0) : juce::Image();
    };

    EXPECT_FALSE (slider().isEnabled());
    EXPECT_FALSE (gainLabel().isEditableOnSingleClick());
    EXPECT_EQ (thumbShown(), thumbOff);

    panel->mouseDown (mouseEventOn (gainLabel()));
    EXPECT_EQ (gainLabel().getCurrentTextEditor(), nullptr) << "no typing while off";

    panel->toggleNoiseCancelling();
    EXPECT_TRUE (slider().isEnabled());
    EXPECT_TRUE (gainLabel().isEditableOnSingleClick());
    EXPECT_EQ (thumbShown(), thumbOn);

    handleQueuedMessages();
    EXPECT_EQ (panel->getPendingGainSendWait(), 0);
    EXPECT_TRUE (gainSets().empty()) << "switching sends the switch, not the gain";
}

//==============================================================================
TEST_F (GainControlTest, TypedGainAboveTheRangeBecomesHundredAndIsSentASecondAfterTheLastKey)
{
    startLinked (true, 57);
    panel->setGainDebounceDrivenByCaller (true);

    panel->mouseDown (mouseEventOn (gainLabel()));
    auto* editor = gainLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int>()) << "caret before the number, nothing selected";

    clearEditor();
    typeIntoEditor ("150");

    EXPECT_EQ (editor->getText(), "100");
    EXPECT_EQ (slider().getValue(), 100.0);
    EXPECT_EQ (panel->getGain(), 100);

    EXPECT_EQ (panel->getPendingGainSendWait(), 1000) << "typing waits a whole second";
    EXPECT_TRUE (gainSets().empty()) << "nothing half-typed goes out";

    panel->sendPendingGain();
    ASSERT_TRUE (runUntil ([] { return ! gainSets().empty(); }));
    EXPECT_EQ (gainSets(), std::vector<int> { 100 });

    // Only digits, at most three of them: "427" is over the range again.
    clearEditor();
    typeIntoEditor ("4x2-");
    EXPECT_EQ (editor->getText(), "42");
    typeIntoEditor ("75");
    EXPECT_EQ (editor->getText(), "100");
}

TEST_F (GainControlTest, TypedZeroMovesTheSliderToOneAndTheNumberKeepsTheZero)
{
    startLinked (true, 57);

    panel->mouseDown (mouseEventOn (gainLabel()));
    clearEditor();
    typeIntoEditor ("0");
    pressReturnInEditor();

    EXPECT_EQ (slider().getValue(), 1.0);
    EXPECT_EQ (gainLabel().getText(), "0");

    ASSERT_TRUE (runUntil ([] { return ! gainSets().empty(); }, 10000));
    EXPECT_EQ (gainSets(), std::vector<int> { 1 });
    EXPECT_EQ (gainLabel().getText(), "0") << "until the next change rewrites it";

    // A number committed empty comes back as "1".
    panel->mouseDown (mouseEventOn (gainLabel()));
    clearEditor();
    pressReturnInEditor();
    EXPECT_EQ (gainLabel().getText(), "1");

    child<juce::Button> ("increaseButton").triggerClick();
    handleQueuedMessages();
    EXPECT_EQ (gainLabel().getText(), "2");
}

TEST_F (GainControlTest, AReportedGainMovesTheSliderAndIsSentBackOnceWithoutALoop)
{
    startLinked (true, 20);

    // A device that confirms every host set with a notification: the echo of the echo
    // finds the slider where it already is, so nothing more is sent.
    zrv51sim::setNotifyAfterHostSet (true);
    zrv51sim::changeOnDevice (-1, 57);

    ASSERT_TRUE (runUntil ([this] { return slider().getValue() == 57.0; }, 10000));
    EXPECT_EQ (panel->getGain(), 57);
    EXPECT_EQ (gainLabel().getText(), "57");

    ASSERT_TRUE (runUntil ([] { return ! gainSets().empty(); }, 10000));
    runFor (600);
    EXPECT_EQ (gainSets(), std::vector<int> { 57 });
}

TEST_F (GainControlTest, UnplugPutsTheSliderBackToOne)
{
    startLinked (true, 57);

    zrv51sim::unplug();
    ASSERT_TRUE (runUntil ([this] { return ! panel->isConnected(); }, 10000));
    runFor (100);

    EXPECT_EQ (slider().getValue(), 1.0);
    EXPECT_FALSE (slider().isEnabled());
    EXPECT_EQ (gainLabel().getText(), "1");
    EXPECT_FALSE (child<juce::Component> ("increaseButton").isEnabled());
}

TEST_F (GainControlTest, NothingTheLostLinkResetDoesReachesADeviceThatIsBackAtOnce)
{
    // A loose cable: the scanner reports the device gone, and by the time a debounce
    // would fire it has opened the device again. Here the reset runs while the device
    // stays open, so anything it schedules reaches the device.
    const struct { const char* what; std::function<void (juce::Slider&)> before; } cases[] = {
        { "nothing pending",             [] (juce::Slider&) {} },
        { "a send waiting for its debounce",
                                         [] (juce::Slider& s) { s.setValue (30, juce::sendNotificationSync); } },
        { "a slider change still queued",
                                         [] (juce::Slider& s) { s.setValue (30, juce::sendNotificationAsync); } },
    };

    startLinked (true, 57);

    // Each case ends linked again with the device's 57 shown, as the next one starts.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        zrv51sim::clearPacketLog();

        c.before (slider());
        panel->applyConnectionChange (false);
        runFor (300);

        EXPECT_EQ (gainSets(), std::vector<int>()) << "the device keeps its gain";
        EXPECT_EQ (slider().getValue(), 1.0) << "the unlinked panel shows 1";
        EXPECT_EQ (gainLabel().getText(), "1");

        // Back linked, the read-back shows the device's own gain; only that goes back.
        panel->applyConnectionChange (true);
        ASSERT_TRUE (runUntil ([this] { return slider().getValue() == 57.0; }, 5000));
        EXPECT_TRUE (runUntil ([this] { return ! gainSets().empty(); }, 5000));
        runFor (300);
        EXPECT_EQ (gainSets(), std::vector<int> { 57 });
        EXPECT_EQ (zrv51sim::getState().gain, 57);
    }
}
