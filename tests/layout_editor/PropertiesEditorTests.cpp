/*
 * Exercises the properties editor over the shared style fixture: which sections and rows it builds
 * for a type entry, a class, a View, a label and nothing, and what the style menu reads for each.
 * The free helpers read that state back: they walk the component tree for row names and walk the
 * combo box's menu for sub-menu and item texts. Later tests drive the style menu by id, the
 * new-class dialog, the add-colour field and class deletion. They check the XML names these
 * produce, that the saved layout loads again, and that each transaction undoes on its own.
 */
#include "StyleEditorFixture.h"

#include "layout/editor/PropertiesEditor.h"
#include "layout/editor/StylePropertyComponent.h"
#include "layout/engine/LayoutDocument.h"

using namespace tavrin;
using namespace tavrin::test;

namespace
{
    /** The names of every row of a panel, open sections or closed. */
    juce::StringArray rowNames (juce::Component& panel)
    {
        juce::StringArray names;
        // The walker is a std::function so the lambda can call itself; every descendant is
        // visited, so rows nested inside section components are found too.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (dynamic_cast<juce::PropertyComponent*> (child) != nullptr)
                    names.add (child->getName());

                walk (*child);
            }
        };
        walk (panel);
        return names;
    }

    juce::StringArray subMenuNames (juce::ComboBox& combo)
    {
        juce::StringArray names;
        // The iterator is not recursive here, so only the top-level entries of the root menu are
        // checked for a sub-menu.
        for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu()); it.next();)
            if (it.getItem().subMenu != nullptr)
                names.add (it.getItem().text);
        return names;
    }

    const juce::PopupMenu* subMenu (juce::ComboBox& combo, const juce::String& name)
    {
        // Returns the first top-level item with that text, or null when none matches; this
        // includes items that have no sub-menu.
        for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu()); it.next();)
            if (it.getItem().text == name)
                return it.getItem().subMenu.get();
        return nullptr;
    }

    juce::StringArray itemTexts (const juce::PopupMenu* menu)
    {
        juce::StringArray texts;
        // A null menu gives an empty array, so a missing sub-menu fails the comparison instead of
        // being dereferenced; separators are skipped because they carry no text to compare.
        if (menu != nullptr)
            for (juce::PopupMenu::MenuItemIterator it (*menu); it.next();)
                if (! it.getItem().isSeparator)
                    texts.add (it.getItem().text);
        return texts;
    }
}

struct PropertiesEditorTest  : public StyleEditorFixture
{
    // The editor gets a size and the fixture's style before any test calls showNode.
    PropertiesEditorTest()
    {
        editor.setSize (300, 600);
        editor.setStyle (style());
    }

    juce::StringArray sections()   { return editor.getPropertyPanel().getSectionNames(); }

    PropertiesEditor editor { builder };
};

//==============================================================================
TEST_F (PropertiesEditorTest, SectionsFollowTheKindOfNode)
{
    // A type's entry: no "Node" or "Class" section.
    editor.showNode (style().getChildWithName ("Types").getChild (0));
    EXPECT_EQ (sections(), juce::StringArray ({ "Decorator", "Item", "Label" }));
    EXPECT_EQ (editor.getStyleMenu().getText(), "Type: Label");

    // A class: one section per item type.
    editor.showNode (classNode());
    auto expected = juce::StringArray ({ "Class", "Decorator", "Item" });
    // The class section list is "Class", "Decorator", "Item", then one section per registered item
    // type, then "Container"; with the 17 types checked below that makes 21 sections.
    expected.addArray (builder.listItemTypeNames());
    expected.add ("Container");
    EXPECT_EQ (sections(), expected);
    EXPECT_EQ (builder.listItemTypeNames().size(), 17);
    EXPECT_EQ (editor.getStyleMenu().getText(), "Class: loud");

    // The root View has the size rows, another View only "id" and "class".
    editor.showNode (builder.getRootViewNode());
    EXPECT_EQ (sections(), juce::StringArray ({ "Node", "Decorator", "Item", "View", "Container" }));
    EXPECT_TRUE (rowNames (editor).contains ("resizable"));
    EXPECT_TRUE (rowNames (editor).contains ("tooltip-outline"));
    EXPECT_EQ (editor.getStyleMenu().getText(), "Editing node");

    auto inner = juce::ValueTree ("View");
    builder.getRootViewNode().appendChild (inner, nullptr);
    editor.showNode (inner);
    EXPECT_FALSE (rowNames (editor).contains ("resizable"));
    EXPECT_TRUE (rowNames (editor).contains ("class"));
    EXPECT_TRUE (sections().contains ("Container"));

    // A label element: its own type's rows, and colour rows only from its colour names.
    editor.showNode (target);
    EXPECT_EQ (sections(), juce::StringArray ({ "Node", "Decorator", "Item", "Label" }));

    // An invalid tree clears every section at once, but the menu text changes later, so it is
    // polled through the message loop.
    editor.showNode ({});
    EXPECT_TRUE (sections().isEmpty());
    EXPECT_TRUE (runUntil ([&] { return editor.getStyleMenu().getText() == "Nothing selected"; }));
}

TEST_F (PropertiesEditorTest, OpenSectionsStayOpen)
{
    editor.showNode (target);
    // Index 1 is "Decorator" in both the label's list and the root View's list, so the open state
    // carries across by name. "Node" at index 0 was never opened, and "Container" at index 4 did
    // not exist before.
    editor.getPropertyPanel().setSectionOpen (1, true);   // "Decorator"

    editor.showNode (builder.getRootViewNode());
    EXPECT_TRUE (editor.getPropertyPanel().isSectionOpen (1));
    EXPECT_FALSE (editor.getPropertyPanel().isSectionOpen (0));
    EXPECT_FALSE (editor.getPropertyPanel().isSectionOpen (4));   // "Container", new
}

TEST_F (PropertiesEditorTest, StyleMenuOffersTheEntries)
{
    auto& menu = editor.getStyleMenu();
    EXPECT_EQ (subMenuNames (menu), juce::StringArray ({ "Types", "Classes", "Colour Palettes" }));
    EXPECT_EQ (itemTexts (subMenu (menu, "Classes")), juce::StringArray ({ "Class: loud", "New Class..." }));

    // The style menu picks an entry by id.
    menu.setSelectedId (3000, juce::sendNotificationSync);
    EXPECT_EQ (editor.getShownNode(), classNode());
    EXPECT_TRUE (itemTexts (subMenu (menu, "Classes")).contains ("Delete Class \"loud\""));

    menu.setSelectedId (4000, juce::sendNotificationSync);
    EXPECT_EQ (editor.getShownNode(), builder.getStylesheet().getCurrentPalette());
    // A palette shows one row per colour property, in the order they appear in the XML.
    EXPECT_EQ (rowNames (editor), juce::StringArray ({ "accent", "clear" }));

    // Without "Classes" there is no "New Class...".
    style().removeChild (style().getChildWithName ("Classes"), nullptr);
    // The menu is rebuilt explicitly after the "Classes" branch is removed from the style.
    editor.refreshStyleMenu();
    EXPECT_FALSE (subMenuNames (menu).contains ("Classes"));
}

//==============================================================================
TEST (StyleNames, AreValidXmlNames)
{
    const struct { const char* typed; const char* written; } cases[] {
        { "a b.c&d$e@f", "a_b-c-d-e_f" },   // the designer's own replacements
        { "loud",        "loud"        },
        { "1a",          "_1a"         },
        { "-x",          "_-x"         },
        { "x/y<z>",      "x_y_z_"      },
        { "",            ""            },
    };

    for (const auto& c : cases)
    {
        // Each case also documents a rule: spaces and other symbols become "_" or "-", a leading
        // digit or "-" gets a "_" prefix, and a plain name passes unchanged.
        const auto name = PropertiesEditor::makeStyleName (c.typed);
        EXPECT_EQ (name, c.written) << c.typed;

        // Empty input gives an empty name, which is only compared and not checked as an XML name.
        if (name.isNotEmpty())
        {
            EXPECT_TRUE (juce::XmlElement::isValidXmlName (name)) << name;
        }
    }
}

// A class made in the dialog, and a palette colour added by name, leave a layout that
// loads again; both are undoable.
TEST_F (PropertiesEditorTest, NewClassesAndColoursKeepTheLayoutLoadable)
{
    juce::Component top;
    top.setSize (800, 600);
    top.addAndMakeVisible (editor);

    // Separate transactions make the class and the colour two undo steps, which the two undo()
    // calls at the end reverse colour first, then class.
    undo().beginNewTransaction();
    editor.showNewClassDialog();
    ASSERT_NE (editor.getNewClassDialog(), nullptr);
    editor.getNewClassDialog()->getTextEditor ("styleClass")->setText ("1 big");
    // Result 1 accepts the dialog; the class is created through the message loop, so the shown
    // node is polled. "1 big" becomes "_1_big" by the rules tested above.
    editor.getNewClassDialog()->exitModalState (1);

    ASSERT_TRUE (runUntil ([&] { return editor.getShownNode().hasType ("_1_big"); }));
    EXPECT_TRUE (builder.getStylesheet().isInsideClasses (editor.getShownNode()));
    EXPECT_TRUE (runUntil ([&] { return editor.getNewClassDialog() == nullptr; }));

    undo().beginNewTransaction();
    // "my colour" is stored as the palette property "my_colour".
    editor.getNewColourField().setText ("my colour");
    editor.getAddButton().triggerClick();
    ASSERT_TRUE (runUntil ([&] { return builder.getStylesheet().getCurrentPalette().hasProperty ("my_colour"); }));
    EXPECT_EQ (editor.getShownNode(), builder.getStylesheet().getCurrentPalette());

    // Writing the whole tree to XML and loading it into a fresh GuiState checks that both
    // generated names survive a save and a reload.
    const auto text = builder.getGuiTree().toXmlString();
    GuiState reloaded;
    reloaded.loadGuiXml (text.toRawUTF8());
    const auto reloadedStyle = reloaded.getGuiTree().getChildWithName ("Styles").getChild (0);
    EXPECT_TRUE (reloadedStyle.getChildWithName ("Classes").getChildWithName ("_1_big").isValid()) << text;
    EXPECT_TRUE (reloadedStyle.getChildWithName ("Palettes").getChild (0).hasProperty ("my_colour")) << text;

    undo().undo();
    EXPECT_FALSE (builder.getStylesheet().getCurrentPalette().hasProperty ("my_colour"));
    undo().undo();
    EXPECT_FALSE (style().getChildWithName ("Classes").getChildWithName ("_1_big").isValid());
}

TEST_F (PropertiesEditorTest, DeletingTheShownClass)
{
    editor.showNode (classNode());
    // Deleting the class that is currently shown removes its entry and takes "loud" out of the
    // target's class list. It also clears the shown node, since the shown node no longer exists.
    editor.deleteClass ("loud");

    EXPECT_FALSE (style().getChildWithName ("Classes").getChildWithName ("loud").isValid());
    EXPECT_FALSE (target["class"].toString().contains ("loud"));
    EXPECT_FALSE (editor.getShownNode().isValid());

    undo().undo();
    EXPECT_TRUE (style().getChildWithName ("Classes").getChildWithName ("loud").isValid());
}
