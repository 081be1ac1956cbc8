/*
 * Checks GuiState on its own. It covers how layout text becomes the GUI tree and how failed loads
 * leave the earlier tree in place. It also covers how named trigger actions are stored and copied,
 * and how colon-separated property paths become nodes under a properties root that hand out shared
 * Values. Typed object lookup and the stored editor size are checked last. Each test builds its
 * own GuiState, so nothing passes between tests. Only the shared-value test needs the fixture's
 * message delivery, because Value listeners are told asynchronously.
 */
#include "EngineFixture.h"

#include "layout/engine/LayoutDocument.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace
{
    // The shape of the stored documents: declaration, CR LF line ends, tab indentation,
    // a Chinese attribute value and an attribute nobody reads.
    const char* const panelText =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<layout>\r\n"
        "\t<View display=\"flexbox\" flex-direction=\"column\" flex-grow=\"1\">\r\n"
        "\t\t<Label id=\"minnum\" text=\"1\" font-size=\"18\" justification=\"centred\" label-text=\"FF969696\"/>\r\n"
        "\t\t<Label id=\"checkMcu\" text=\"\xe5\x8f\x91\xe7\x8e\xb0\xe6\x9c\x80\xe6\x96\xb0\xe7\x89\x88\xe6\x9c\xac:\"/>\r\n"
        "\t\t<View flexx-grow=\"0\" height=\"10\"/>\r\n"
        "\t</View>\r\n"
        "</layout>\r\n";

    // Two distinct ObjectBase subtypes, so findObject can be shown to check the stored object's
    // type and not only its name.
    struct CountingObject : GuiState::ObjectBase {};
    struct OtherObject : GuiState::ObjectBase {};
}

//==============================================================================
TEST (LayoutLoading, TextBecomesTheGuiTreeWithTextProperties)
{
    GuiState state;
    // A new state already holds an empty tree of type layout before any text is loaded.
    EXPECT_TRUE (state.getGuiTree().hasType (IDs::layout));
    EXPECT_EQ (state.getGuiTree().getNumChildren(), 0);

    state.loadGuiXml (panelText);

    const auto tree = state.getGuiTree();
    ASSERT_TRUE (tree.hasType (IDs::layout));
    ASSERT_EQ (tree.getNumChildren(), 1);

    const auto root = tree.getChild (0);
    EXPECT_TRUE (root.hasType (IDs::view));
    ASSERT_EQ (root.getNumChildren(), 3);

    const auto minLabel = root.getChild (0);
    EXPECT_TRUE (minLabel.hasType (IDs::label));
    EXPECT_TRUE (minLabel[IDs::fontSize].isString());          // every document value is text
    EXPECT_EQ (minLabel[IDs::fontSize].toString(), "18");
    EXPECT_EQ (root.getChild (1)[IDs::text].toString(), juce::String::fromUTF8 ("发现最新版本:"));
    EXPECT_EQ (root.getChild (2)["flexx-grow"].toString(), "0");  // kept, read by nobody
}

TEST (LayoutLoading, TextContentIsDroppedAndAttributesStayText)
{
    // The framework's own conversion asserts on text content and turns "base64:"
    // attributes into binary values under another name.
    GuiState state;
    // Expected: no child is made from "some words" or "more", and "base64:x" stays a plain string
    // under its full name.
    state.loadGuiXml ("<layout>some words<View base64:x=\"AAAA\">more</View></layout>");

    const auto tree = state.getGuiTree();
    ASSERT_EQ (tree.getNumChildren(), 1);
    const auto view = tree.getChild (0);
    EXPECT_TRUE (view.hasType (IDs::view));
    EXPECT_EQ (view.getNumChildren(), 0);
    EXPECT_EQ (view["base64:x"].toString(), "AAAA");
    EXPECT_FALSE (view.hasProperty ("x"));
}

TEST (LayoutLoading, TextThatIsNoDocumentLeavesTheTreeAsItWas)
{
    // Each entry is null, empty, malformed, not UTF-8, or a text the parser must not be given;
    // none of them may change the tree.
    const char* const failures[] =
    {
        nullptr, "", "   ", "not xml at all", "<layout><View></layout>", "<layout><View id=\"a\"/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<!-- only a comment -->",
        "<layout text=\"\xd7\"/>", "<layout text=\"\xe5\x8f\"/>", "<layout>\x80</layout>",   // not UTF-8
        "<layout>x<?pi?>y</layout>",   // the framework's parser would never return
    };

    for (const auto* text : failures)
    {
        // Each text is tried twice: on a state still holding its initial empty tree, and on one
        // already holding panelText.
        GuiState fresh;
        const auto emptyTree = fresh.getGuiTree();
        fresh.loadGuiXml (text);
        // ValueTree equality compares the shared underlying object, so this checks that the very
        // same tree is kept, not merely an equal one.
        EXPECT_EQ (fresh.getGuiTree(), emptyTree) << (text != nullptr ? text : "null");

        GuiState loaded;
        loaded.loadGuiXml (panelText);
        const auto document = loaded.getGuiTree();
        loaded.loadGuiXml (text);
        EXPECT_EQ (loaded.getGuiTree(), document) << (text != nullptr ? text : "null");
    }

    // A second good document replaces the first.
    GuiState state;
    state.loadGuiXml (panelText);
    // A root other than layout is accepted, and the tree takes its type from the text.
    state.loadGuiXml ("<other><View id=\"second\"/></other>");
    EXPECT_TRUE (state.getGuiTree().hasType ("other"));
    EXPECT_EQ (state.getGuiTree().getChild (0)[IDs::id].toString(), "second");
}

//==============================================================================
TEST (Triggers, NamedActionsAreReplacedCopiedAndMissingOnesEmpty)
{
    GuiState state;
    int first = 0, second = 0;

    state.setTriggerAction ("gain_change", [&] { ++first; });
    // Taken before the replacement, so it must still run the first action afterwards.
    auto copiedBeforeReplacing = state.findTriggerAction ("gain_change");
    state.setTriggerAction ("gain_change", [&] { ++second; });

    state.findTriggerAction ("gain_change")();
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);

    // An item holds a copy: replacing the action later does not reach it.
    copiedBeforeReplacing();
    EXPECT_EQ (first, 1);

    // Lookup is by exact, case-sensitive name; a missing name gives an empty action that tests
    // false.
    EXPECT_FALSE (state.findTriggerAction ("nothing"));
    EXPECT_FALSE (state.findTriggerAction ("Gain_change"));

    state.setTriggerAction ("beginUpdate", [] {});
    state.setTriggerAction ("againUpdate", [] {});
    state.setTriggerAction ("Zed", [] {});
    // Names are listed in case-sensitive order, so the upper-case "Zed" comes before the
    // lower-case names.
    EXPECT_EQ (state.listTriggerNames(), juce::StringArray ({ "Zed", "againUpdate", "beginUpdate", "gain_change" }));
}

//==============================================================================
TEST (PropertyPaths, SegmentsNameNodesBelowPropertiesAndCreateThemOnce)
{
    GuiState state;
    // The properties root does not exist until a path first needs it.
    EXPECT_FALSE (state.getPropertyRoot().isValid());

    // "a" and "b" become nested nodes and "x" a property of the innermost one.
    auto value = state.valueForPropertyPath ("a:b:x");
    const auto properties = state.getPropertyRoot();
    ASSERT_TRUE (properties.isValid());

    const auto b = properties.getChildWithName ("a").getChildWithName ("b");
    ASSERT_TRUE (b.isValid());
    EXPECT_TRUE (b.hasProperty ("x"));
    // The leaf exists as a property with no value yet.
    EXPECT_TRUE (b["x"].isVoid());

    // Doubled, leading, trailing and blank segments change nothing: the same property.
    auto sameValue = state.valueForPropertyPath ("::a: :b::x:");
    EXPECT_EQ (properties.getNumChildren(), 1);
    EXPECT_EQ (properties.getChild (0).getNumChildren(), 1);
    EXPECT_EQ (b.getNumProperties(), 1);

    // Both Values refer to the same property, so a write through one is seen by the other and in
    // the tree.
    sameValue = 7;
    EXPECT_EQ ((int) value.getValue(), 7);
    EXPECT_EQ ((int) b["x"], 7);
}

TEST (PropertyPaths, OnePathIsOneSharedValue)
{
    GuiState state;
    auto first = state.valueForPropertyPath ("slider-value");
    auto second = state.valueForPropertyPath ("slider-value");

    struct Counter : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override    { ++changes; }
        int changes = 0;
    } heard;
    // The listener is on the second Value while the write goes through the first, so one
    // notification shows the two are linked.
    second.addListener (&heard);

    first = 42;
    EXPECT_EQ ((int) second.getValue(), 42);

    // Value listeners are notified through the message queue, so the change is counted only after
    // pending messages are delivered.
    test::deliverPendingMessages();
    EXPECT_EQ (heard.changes, 1);
    second.removeListener (&heard);
}

TEST (PropertyPaths, PathsWithoutSegmentsGiveDetachedValues)
{
    GuiState state;

    // Paths made only of colons, spaces or tabs have no segment. Their Value is bound to nothing,
    // so writing it leaves the properties root uncreated.
    for (const auto* path : { "", ":", " : :: ", "\t" })
    {
        auto value = state.valueForPropertyPath (path);
        EXPECT_TRUE (value.getValue().isVoid()) << path;
        value = true;
        EXPECT_FALSE (state.getPropertyRoot().isValid()) << path;
    }
}

//==============================================================================
TEST (GuiStateObjects, LookupsCheckTheTypeAndEditorSizeNeedsBothSides)
{
    GuiState state;
    state.setObject ("scope", std::make_unique<CountingObject>());
    state.setObject ("levels", std::make_unique<OtherObject>());

    EXPECT_NE (state.findObject<CountingObject> ("scope"), nullptr);
    EXPECT_EQ (state.findObject<OtherObject> ("scope"), nullptr);
    EXPECT_EQ (state.findObject<CountingObject> ("missing"), nullptr);
    // The type filter lists "scope" only, not "levels", whose object is of the other type.
    EXPECT_EQ (state.getObjectIDsByType<CountingObject>(), juce::StringArray ("scope"));

    // A plain GuiState has no processor parameters to find or list.
    EXPECT_EQ (state.findParameter ("gain"), nullptr);
    EXPECT_TRUE (state.listParameterIds().isEmpty());

    int width = -1, height = -1;
    // A read reports false until a size has been stored; after that, both width and height come
    // back.
    EXPECT_FALSE (state.readLastEditorSize (width, height));
    state.storeLastEditorSize (640, 480);
    EXPECT_TRUE (state.readLastEditorSize (width, height));
    EXPECT_EQ (width, 640);
    EXPECT_EQ (height, 480);
}
