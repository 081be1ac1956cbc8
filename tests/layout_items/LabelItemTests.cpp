// The "Label" element: text, justification, font, editing, shared texts and triggers.
// Configuration repeats over a layout's life, and it must not overwrite a text that the
// user or the program has put into a shared property.

#include "ItemTestSupport.h"

#include "layout/engine/ProcessorState.h"
#include "layout/items/LabelItem.h"
#include "tests/support/TestProcessor.h"

#include <thread>

namespace tavrin::test
{
namespace
{

struct OneLabel : ItemPanel
{
    explicit OneLabel (const juce::String& attributes, std::function<void (GuiState&)> triggers = {})
        : ItemPanel (layoutWith ("<Label id=\"l\" " + attributes + "/>"), 200, 30, std::move (triggers)),
          label (item<LabelItem> ("l").getLabel())
    {
    }

    CustomLabel& label;
};

TEST (LabelItem, JustificationFontAndEditing)
{
    const struct { const char* attributes; int justification; } cases[] =
    {
        { "",                              juce::Justification::centredLeft },
        { "justification=\"centred\"",     juce::Justification::centred },
        { "justification=\"centred-right\"", juce::Justification::centredRight },
        { "justification=\"top-left\"",    juce::Justification::topLeft },
        { "justification=\"middle\"",      juce::Justification::centredLeft },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OneLabel (c.attributes).label.getJustificationType().getFlags(), c.justification) << c.attributes;

    EXPECT_FLOAT_EQ (OneLabel ("font-size=\"18\"").label.getFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (OneLabel ("").label.getFont().getHeight(), 12.0f);

    OneLabel editable ("editable=\"true\"");
    EXPECT_TRUE (editable.label.isEditableOnSingleClick());
    EXPECT_FALSE (editable.label.isEditableOnDoubleClick());

    OneLabel readOnly ("");
    EXPECT_FALSE (readOnly.label.isEditable());
}

TEST (LabelItem, EditorInsets)
{
    const struct { const char* attributes; int left, top; } cases[] =
    {
        { "",                              4, 4 },
        { "editbox-topleft=\"12, 5\"",     12, 5 },
        { "editbox-topleft=\"12,5\"",      12, 5 },
        { "editbox-topleft=\"7\"",         4, 4 },     // one number: the insets stay
        { "editbox-topleft=\"7,\"",        4, 4 },
        { "editbox-topleft=\"-3,9px\"",    -3, 9 },
    };

    for (const auto& c : cases)
    {
        OneLabel panel (juce::String ("editable=\"true\" ") + c.attributes);
        // An editor takes the keyboard focus, which only a label on the screen can have.
        panel.parent.addToDesktop (0);
        panel.parent.setVisible (true);
        panel.label.showEditor();
        auto* editor = panel.label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << c.attributes;
        EXPECT_EQ (editor->getLeftIndent(), c.left) << c.attributes;
        EXPECT_EQ (editor->getTopIndent(), c.top) << c.attributes;
        panel.label.hideEditor (true);
    }
}

TEST (LabelItem, LabelsOnOnePathShareTheirText)
{
    ItemPanel panel (layoutWith ("<Label id=\"a\" value=\"greeting\" editable=\"true\"/>"
                                 "<Label id=\"b\" value=\"greeting\"/>"), 200, 30);
    auto& a = panel.item<LabelItem> ("a").getLabel();
    auto& b = panel.item<LabelItem> ("b").getLabel();

    // As the user's edit ends: the editor's text becomes the label's, with notification.
    a.setText ("hello", juce::sendNotificationSync);
    deliverMessages();

    EXPECT_EQ (b.getText(), "hello");
    EXPECT_EQ (panel.state.valueForPropertyPath ("greeting").toString(), "hello");
}

TEST (LabelItem, ConfigurationKeepsWhatWasSetOnTheSharedText)
{
    // "text" starts the shared value while nobody has set it; after that each configuration
    // shows what the user or the program put there, and writes nothing.
    const juce::String layout = layoutWith ("<Label id=\"a\" text=\"Ready\" value=\"status\" editable=\"true\"/>"
                                            "<Label id=\"b\" text=\"Waiting\" value=\"status\"/>");

    const struct { const char* who; std::function<void (ItemPanel&)> write; const char* expected; } cases[] =
    {
        { "nobody",  [] (ItemPanel&) {},                                                                          "Ready" },
        { "user",    [] (ItemPanel& p) { p.item<LabelItem> ("a").getLabel().setText ("Typed", juce::sendNotificationSync); }, "Typed" },
        { "program", [] (ItemPanel& p) { p.state.valueForPropertyPath ("status") = "Set by program"; },           "Set by program" },
    };

    for (const auto& c : cases)
    {
        ItemPanel panel (layout, 200, 30);
        c.write (panel);
        deliverMessages();

        panel.reconfigure();
        panel.reconfigure();
        deliverMessages();

        EXPECT_EQ (panel.state.valueForPropertyPath ("status").toString(), c.expected) << c.who;
        EXPECT_EQ (panel.item<LabelItem> ("a").getLabel().getText(), c.expected) << c.who;
        EXPECT_EQ (panel.item<LabelItem> ("b").getLabel().getText(), c.expected) << c.who;
    }
}

TEST (LabelItem, UnboundLabelShowsItsTextAtEveryConfiguration)
{
    // The program's own text on a label without a path stays until the next configuration.
    OneLabel panel ("text=\"1.0.6\"");
    EXPECT_EQ (panel.label.getText(), "1.0.6");

    panel.label.setText ("1.0.9", juce::dontSendNotification);
    EXPECT_EQ (panel.label.getText(), "1.0.9");

    panel.reconfigure();
    EXPECT_EQ (panel.label.getText(), "1.0.6");

    // Taking the path away later leaves the shared value alone.
    ItemPanel bound (layoutWith ("<Label id=\"l\" text=\"own\" value=\"shared\"/>"), 200, 30);
    bound.state.valueForPropertyPath ("shared") = "kept";
    deliverMessages();
    juce::ValueTree (bound.item<LabelItem> ("l").getConfigNode()).removeProperty (IDs::value, nullptr);

    EXPECT_EQ (bound.item<LabelItem> ("l").getLabel().getText(), "own");
    EXPECT_EQ (bound.state.valueForPropertyPath ("shared").toString(), "kept");
}

// "parameter" and "value" together: the label is tied to the parameter first and bound
// to the path after, so it shows the shared value, and configuring it moves no text
// between the two. After that the parameter's changes show in the shared text, and an
// edit of the label moves the parameter.
TEST (LabelItem, TiedToAParameterAndBoundToAPathConfigurationMovesNoTextBetweenThem)
{
    const struct { const char* shared; } cases[] = { { "hello" }, { nullptr } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shared != nullptr ? c.shared : "(never set)");

        struct Panel
        {
            zrv51test::TestProcessor processor;
            PanelParent parent;
            ProcessorState state { processor };
            GuiBuilder builder { state };
        } panel;

        panel.parent.setSize (200, 60);
        panel.builder.registerStandardLookAndFeels();
        panel.builder.registerStandardFactories();
        panel.state.loadGuiXml (layoutWith ("<Label id=\"tied\" parameter=\"level\" value=\"shared:text\"/>"
                                            "<Label id=\"other\" value=\"shared:text\"/>").toRawUTF8());

        if (c.shared != nullptr)
            panel.state.valueForPropertyPath ("shared:text") = c.shared;

        panel.builder.buildUnderParent (panel.parent);
        panel.builder.getRootItem()->configureItem();
        deliverMessages();

        auto& tied = panel.builder.findItemById<LabelItem> ("tied")->getLabel();
        auto& other = panel.builder.findItemById<LabelItem> ("other")->getLabel();
        const juce::String expected (c.shared != nullptr ? c.shared : "");

        EXPECT_EQ (panel.state.valueForPropertyPath ("shared:text").toString(), expected);
        EXPECT_EQ (tied.getText(), expected);
        EXPECT_FLOAT_EQ (panel.processor.level->get(), 0.5f);

        std::thread host ([&] { panel.processor.level->setValueNotifyingHost (0.25f); });
        host.join();
        EXPECT_TRUE (deliverMessagesUntil ([&] { return tied.getText().startsWith ("0.25") && other.getText() == tied.getText(); }, 3000))
            << tied.getText() << " / " << other.getText();

        tied.setText ("0.75", juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (panel.processor.level->get(), 0.75f);
    }
}

TEST (LabelItem, TextChangeRunsTheNamedTrigger)
{
    int changes = 0;
    OneLabel panel ("editable=\"true\" ontext-change=\"edited\"",
                    [&] (GuiState& state) { state.setTriggerAction ("edited", [&] { ++changes; }); });

    panel.label.setText ("one", juce::sendNotificationSync);
    panel.label.setText ("two", juce::sendNotificationSync);
    EXPECT_EQ (changes, 2);

    OneLabel unregistered ("editable=\"true\" ontext-change=\"nobody\"");
    unregistered.label.setText ("three", juce::sendNotificationSync);
    EXPECT_EQ (unregistered.label.onTextChange, nullptr);
}

TEST (LabelItem, ColoursFromTheStyleNames)
{
    OneLabel panel ("label-text=\"FF969696\" label-background=\"#102030\" label-editing-text=\"red\"");

    EXPECT_EQ (panel.label.findColour (juce::Label::textColourId), juce::Colour (0xff969696));
    EXPECT_EQ (panel.label.findColour (juce::Label::backgroundColourId), juce::Colour (0xff102030));
    EXPECT_EQ (panel.label.findColour (juce::Label::textWhenEditingColourId), juce::Colours::red);
}

} // namespace
} // namespace tavrin::test
