// The parts of the engine that create widgets and look-and-feels: the editor menus of the
// GUI state and the look-and-feel registry.

#include "EngineFixture.h"


#include <gtest/gtest.h>

using namespace tavrin;

namespace
{
    // A flattened copy of one non-separator menu item. subMenu points into the menu the item came
    // from, so it is valid only while that menu lives.
    struct MenuEntry
    {
        juce::String text;
        int itemId;
        const juce::PopupMenu* subMenu;
    };

    // Walks the top level of the menu (the iterator is not asked to search submenus) and skips
    // separators.
    std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuEntry> entries;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (! item.isSeparator)
                entries.push_back ({ item.text, item.itemID, item.subMenu.get() });
        }

        return entries;
    }

    // Returns the first top-level item with exactly this text, or null. The pointer refers into
    // the menu and must not outlive it.
    const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return &it.getItem();

        return nullptr;
    }

    // A look-and-feel that records its own destruction in a flag owned by the test. This shows
    // which registered object the stylesheet kept and when it let go of it.
    struct FlaggedLook : juce::LookAndFeel_V4
    {
        explicit FlaggedLook (bool& destroyedFlag) : destroyed (destroyedFlag)   {}
        ~FlaggedLook() override                                                   { destroyed = true; }
        bool& destroyed;
    };
}

//==============================================================================
TEST (EditorMenus, PropertyPathsAppearAsNestedMenusAndChoosingOneFillsTheComboBox)
{
    GuiState state;
    juce::ComboBox comboBox;

    // "New property" opens the box's editor, which takes the keyboard focus: the box is
    // on the screen, as it is in the properties editor.
    comboBox.setSize (200, 24);
    comboBox.addToDesktop (0);
    comboBox.setVisible (true);

    // Nothing under "Properties" yet: only "New property", without a separator before it.
    auto empty = state.createPropertiesMenu (comboBox);
    // With no paths registered, the menu holds the single entry "New property".
    ASSERT_EQ (entriesOf (empty).size(), 1u);
    EXPECT_EQ (empty.getNumItems(), 1);

    // Each call creates the nodes of its path below the properties root. "a:b:x" therefore gives
    // submenus a and b with a leaf x, and "top" gives a leaf at the top level.
    state.valueForPropertyPath ("a:b:x");
    state.valueForPropertyPath ("top");

    const auto menu = state.createPropertiesMenu (comboBox);
    const auto* a = findItem (menu, "a");
    ASSERT_TRUE (a != nullptr && a->subMenu != nullptr);
    const auto* b = findItem (*a->subMenu, "b");
    ASSERT_TRUE (b != nullptr && b->subMenu != nullptr);
    const auto* x = findItem (*b->subMenu, "x");
    ASSERT_TRUE (x != nullptr && x->action != nullptr);
    ASSERT_NE (findItem (menu, "top"), nullptr);

    // Running the leaf's action puts the full colon-joined path into the box.
    x->action();
    EXPECT_EQ (comboBox.getText(), "a:b:x");

    // b's submenu carries its own "New property". It makes the box editable, with text that starts
    // with that submenu's path and a trailing colon.
    const auto* newProperty = findItem (*b->subMenu, "New property");
    ASSERT_TRUE (newProperty != nullptr && newProperty->action != nullptr);
    newProperty->action();
    EXPECT_TRUE (comboBox.isTextEditable());
    EXPECT_TRUE (comboBox.getText().startsWith ("a:b:"));
}

TEST (EditorMenus, TriggerMenuNumbersTheNamesInOrder)
{
    GuiState state;
    // Registered out of order; the menu lists the names sorted, with ids counting from 1 in that
    // order.
    state.setTriggerAction ("gain_change", [] {});
    state.setTriggerAction ("beginUpdate", [] {});

    const auto entries = entriesOf (state.createTriggerMenu());
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].text, "beginUpdate");
    EXPECT_EQ (entries[0].itemId, 1);
    EXPECT_EQ (entries[1].text, "gain_change");
    EXPECT_EQ (entries[1].itemId, 2);

    // A plain GuiState has no parameters, so its parameter menu is empty.
    EXPECT_EQ (state.createParameterMenu().getNumItems(), 0);
}

//==============================================================================
TEST (LookAndFeels, StandardNamesAreRegisteredAndNodesFindThemByTheCascade)
{
    // The style gives every Slider the look CustomSliderLookAndFeel. The third Label names an
    // unregistered look and the fourth an empty one.
    test::Engine engine (R"(<layout><Styles><Style><Types><Slider lookAndFeel="CustomSliderLookAndFeel"/></Types></Style></Styles>
                            <View><Label/><Slider/><Label lookAndFeel="NoSuchLook"/><Label lookAndFeel=""/></View></layout>)");
    auto& stylesheet = engine.stylesheet();
    // The standard table is registered explicitly; the list below is the complete set of names
    // expected afterwards, in sorted order.
    engine.builder->registerStandardLookAndFeels();

    const juce::StringArray expected { "CustomBarLookAndFeel", "CustomProgressLookAndFeel", "CustomSliderLookAndFeel",
                                       "CustomSliderLookAndFeel_NoForeImage", "CustomTextEditor", "LookAndFeel_V1",
                                       "LookAndFeel_V2", "LookAndFeel_V3", "LookAndFeel_V4", "Skeuomorphic", "TavrinCrest" };
    EXPECT_EQ (stylesheet.listLookAndFeelNames(), expected);

    const auto root = engine.builder->getRootViewNode();
    // Child 0 is a Label with no look of its own and gets the default; child 1 gets the slider
    // look through its type rule. Children 2 and 3 name looks that resolve to nothing.
    auto* defaultLook = stylesheet.lookAndFeelForNode (root.getChild (0));     // "TavrinCrest" by default
    auto* sliderLook = stylesheet.lookAndFeelForNode (root.getChild (1));
    ASSERT_NE (defaultLook, nullptr);
    ASSERT_NE (sliderLook, nullptr);
    EXPECT_NE (defaultLook, sliderLook);
    EXPECT_EQ (stylesheet.lookAndFeelForNode (root.getChild (2)), nullptr);
    EXPECT_EQ (stylesheet.lookAndFeelForNode (root.getChild (3)), nullptr);

    // Registering the table again keeps every first object.
    engine.builder->registerStandardLookAndFeels();
    EXPECT_EQ (stylesheet.lookAndFeelForNode (root.getChild (0)), defaultLook);
}

TEST (LookAndFeels, ATakenNameKeepsItsFirstObject)
{
    test::Engine engine;
    auto& stylesheet = engine.stylesheet();
    bool firstDestroyed = false, secondDestroyed = false;

    stylesheet.registerLookAndFeel ("Mine", std::make_unique<FlaggedLook> (firstDestroyed));
    // The second object under a taken name is destroyed at once, and the first stays registered.
    stylesheet.registerLookAndFeel ("Mine", std::make_unique<FlaggedLook> (secondDestroyed));
    EXPECT_TRUE (secondDestroyed);
    EXPECT_FALSE (firstDestroyed);

    // A node outside any tree that names the look directly still finds it.
    juce::ValueTree node (IDs::label);
    node.setProperty (IDs::lookAndFeel, "Mine", nullptr);
    EXPECT_NE (stylesheet.lookAndFeelForNode (node), nullptr);

    engine.builder.reset();     // the stylesheet owns its looks until the builder goes
    EXPECT_TRUE (firstDestroyed);
}
