/*
 * Tests the single style rows, text, choice and toggle, against the fixture's "target" label. The
 * rows are checked for which value they show and where it comes from: the label's own value, its
 * class, its type entry, a node entry or a built-in default. They are also checked for how edits
 * and removals write undoable changes and how an undo or a look change reaches a row again. Two
 * local helpers drive a popup menu without showing it. The last test covers the multi-name list
 * row over a plain juce::Value.
 */
#include "StyleEditorFixture.h"

#include "layout/editor/StylePropertyComponent.h"
#include "layout/editor/ToolBox.h"

using namespace tavrin;
using namespace tavrin::test;

namespace
{
    juce::MouseEvent makeMouseEvent (juce::Component& c, juce::Point<float> at, int clicks = 1)
    {
        // The event names the component as both event component and originator, with the same
        // position used for the press and the event; the click count lets the caller fake a double
        // click.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(),
                                 clicks, false);
    }

    /** Runs the action of the menu item with that text. */
    bool choose (const juce::PopupMenu& menu, const juce::String& text)
    {
        // Only items that carry an action are run; the search stays on the top level of the menu.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text && it.getItem().action != nullptr)
            {
                it.getItem().action();
                return true;
            }

        return false;
    }

    bool isTicked (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().isTicked;

        // A missing item is reported as a failure, so a misspelt name cannot pass as "not ticked".
        ADD_FAILURE() << "no item " << text;
        return false;
    }
}

//==============================================================================
// Where a shown value comes from: the tooltip, the remove button and the double-click.
TEST_F (StyleEditorFixture, RowTellsWhereItsValueComesFrom)
{
    // An own value shows with an empty tooltip and an enabled remove button. An inherited value
    // names its source in the tooltip. "flex-grow" falls back to the built-in "1.0", and "padding"
    // has no value anywhere, so its label stays empty.
    const struct { const char* property; const char* shown; const char* tooltip; bool own; } rows[] {
        { "caption",   "own", "",                               true  },
        { "border",    "3",   "Class: loud (double-click)",     false },
        { "radius",    "2",   "Type: Label (double-click)",     false },
        { "flex-grow", "1.0", "default",                        false },   // the built-in default
        { "padding",   "",    "default",                        false },   // nothing at all
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.property);
        // Each row is built fresh and read only after refresh(), which fills the label, tooltip
        // and button state.
        StyleTextPropertyComponent row (builder, r.property, target);
        row.refresh();

        EXPECT_EQ (row.getLabel()->getText(), r.shown);
        EXPECT_EQ (row.getTooltip(), r.tooltip);
        EXPECT_EQ (row.getRemoveButton().isEnabled(), r.own);
        EXPECT_EQ (row.isOwnValue(), r.own);
    }

    // A node's own entry under "Nodes" reads "Node: ".
    auto nodes = style().getOrCreateChildWithName ("Nodes", nullptr);
    // The entry under "Nodes" is named after the label's id "target", which is how it matches the
    // row's node.
    nodes.appendChild (juce::ValueTree ("target").setProperty ("margin", "4", nullptr), nullptr);
    StyleTextPropertyComponent margin (builder, "margin", target);
    margin.refresh();
    EXPECT_EQ (margin.getTooltip(), "Node: target (double-click)");

    // Double-clicking the inherited border shows the class in the tool box.
    juce::Component window;
    window.setSize (400, 300);
    // The properties editor is fetched before the tool box is moved into the builder, which takes
    // ownership.
    auto toolBox = std::make_unique<ToolBox> (&window, builder);
    auto& properties = toolBox->getPropertiesEditor();
    builder.attachEditor (std::move (toolBox));

    StyleTextPropertyComponent border (builder, "border", target);
    border.setSize (300, 25);
    border.refresh();
    border.mouseDoubleClick (makeMouseEvent (border, { 10.0f, 10.0f }, 2));
    EXPECT_EQ (properties.getShownNode(), classNode());
    // Detaching drops the tool box while the window it was built over still exists.
    builder.attachEditor (nullptr);
}

// An edit in a detached row writes an own value, one undo step at a time; "X" removes it
// and the row shows the inherited value again without writing it back.
TEST_F (StyleEditorFixture, EditAndRemoveAreUndoable)
{
    StyleTextPropertyComponent row (builder, "border", target);
    row.refresh();

    undo().beginNewTransaction();
    row.getLabel()->setText ("5", juce::sendNotificationSync);
    EXPECT_EQ (target["border"].toString(), "5");
    EXPECT_TRUE (row.isOwnValue());
    EXPECT_EQ (row.getTooltip(), "");

    // Bound now: an edit of the node shows in the row.
    target.setProperty ("border", "6", nullptr);
    EXPECT_EQ (row.getLabel()->getText(), "6");

    undo().beginNewTransaction();
    row.getRemoveButton().triggerClick();
    // Removal completes through the message loop, so pending messages are delivered before the
    // node is checked. The row then falls back to the class value "3".
    dispatchPending();
    EXPECT_FALSE (target.hasProperty ("border"));
    EXPECT_EQ (row.getLabel()->getText(), "3");
    EXPECT_FALSE (row.isOwnValue());
    EXPECT_FALSE (target.hasProperty ("border"));

    undo().undo();
    EXPECT_EQ (target["border"].toString(), "6");
    undo().undo();
    EXPECT_FALSE (target.hasProperty ("border"));
}

// An undo reaches a bound row through its value, not through its tree listener.
TEST_F (StyleEditorFixture, BoundRowFollowsUndo)
{
    StyleChoicePropertyComponent row (builder, "caption-placement", target,
                                      juce::StringArray { "centred", "", "top-left" });
    row.refresh();
    auto& combo = *row.getComboBox();
    EXPECT_EQ (combo.getItemText (1), "top-left");
    // Ids follow the positions in the given list. "centred" is 1, the skipped empty choice would
    // have been 2, and "top-left" keeps 3 even though it sits at index 1.
    EXPECT_EQ (combo.getItemId (1), 3);          // the empty choice keeps its id
    EXPECT_EQ (combo.getText(), "centred-top");  // the built-in default

    undo().beginNewTransaction();
    combo.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (target["caption-placement"].toString(), "centred");

    undo().beginNewTransaction();
    combo.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (target["caption-placement"].toString(), "top-left");

    undo().undo();
    EXPECT_EQ (target["caption-placement"].toString(), "centred");
    // The node reverts at once, but the combo box catches up later through its bound value.
    EXPECT_TRUE (runUntil ([&] { return combo.getText() == "centred"; }));
}

TEST_F (StyleEditorFixture, ToggleRowWritesItsState)
{
    StyleBoolPropertyComponent row (builder, "accessibility", target);
    row.refresh();
    EXPECT_FALSE (row.getToggle()->getToggleState());

    undo().beginNewTransaction();
    row.getToggle()->triggerClick();
    // The toggle writes through the message loop, so the property is polled for.
    EXPECT_TRUE (runUntil ([&] { return target.hasProperty ("accessibility"); }));
    EXPECT_TRUE ((bool) target["accessibility"]);
    EXPECT_TRUE (row.isOwnValue());

    undo().undo();
    EXPECT_FALSE (target.hasProperty ("accessibility"));
}

TEST_F (StyleEditorFixture, RowsOverAnInvalidNodeWriteNothing)
{
    // Clearing the history first makes canUndo() report only what these two rows did.
    undo().clearUndoHistory();
    StyleTextPropertyComponent text (builder, "border", {});
    text.refresh();
    text.getLabel()->setText ("9", juce::sendNotificationSync);
    text.getRemoveButton().triggerClick();
    dispatchPending();
    EXPECT_FALSE (undo().canUndo());
}

// Choosing another look refreshes every row of the panel: a class value changed behind
// the rows' backs shows up.
TEST_F (StyleEditorFixture, LookChoiceRefreshesThePanel)
{
    juce::PropertyPanel panel;
    panel.setSize (400, 300);

    // The panel owns the rows added to its section, so the raw pointers are not deleted here.
    auto* look = new StyleChoicePropertyComponent (builder, "lookAndFeel", target,
                                                   builder.getStylesheet().listLookAndFeelNames());
    auto* border = new StyleTextPropertyComponent (builder, "border", target);
    panel.addSection ("Decorator", { look, border });

    // This change reaches the class entry but not the row, which keeps showing "3" until something
    // refreshes it.
    classNode().setProperty ("border", "7", nullptr);
    EXPECT_EQ (border->getLabel()->getText(), "3");

    auto& combo = *look->getComboBox();
    ASSERT_GT (combo.getNumItems(), 1);
    // Index 1 is picked when item 0 is already current, otherwise index 0; either way the look
    // really changes.
    const int other = combo.getText() == combo.getItemText (0) ? 1 : 0;
    combo.setSelectedItemIndex (other, juce::sendNotificationSync);
    EXPECT_TRUE (target.hasProperty ("lookAndFeel"));
    EXPECT_TRUE (runUntil ([&] { return border->getLabel()->getText() == "7"; }));
}

//==============================================================================
TEST (MultiListRow, MenuTogglesNamesAndTextIsNormalised)
{
    juce::Value value (juce::var ("a b"));
    // " " is the separator. The name "b" is not one of the choices, yet it is kept through the
    // toggles below.
    MultiListPropertyComponent row (value, "class", { "a", "c" }, " ");

    auto menu = row.makeChoicesMenu();
    EXPECT_TRUE (isTicked (menu, "a"));
    EXPECT_FALSE (isTicked (menu, "c"));

    // Choosing an unticked name appends it ("a b" becomes "a b c"); choosing a ticked one removes
    // it ("a b c" becomes "b c").
    ASSERT_TRUE (choose (menu, "c"));
    EXPECT_EQ (value.toString(), "a b c");

    ASSERT_TRUE (choose (row.makeChoicesMenu(), "a"));
    EXPECT_EQ (value.toString(), "b c");

    // Typed text is split and joined again with single separators, so runs of spaces at the ends
    // and between names collapse to "x y".
    row.getLabel().setText ("  x   y ", juce::sendNotificationSync);
    EXPECT_TRUE (runUntil ([&] { return value.toString() == "x y"; }));
}
