// The GUI state's menus for the layout editor. They are the only part of the state that
// needs widget classes, so they live apart from GuiState.cpp, which stays free of them.

#include "layout/engine/GuiState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

// Item ids count up from 1 in map order, so an id minus one indexes listTriggerNames(). A popup
// menu reserves 0 for "nothing chosen".
juce::PopupMenu GuiState::createTriggerMenu() const
{
    juce::PopupMenu menu;
    int itemId = 0;

    for (const auto& entry : triggerMap)
        menu.addItem (++itemId, entry.first.toString());

    return menu;
}

// The path is built recursively: the prefix carries the path so far with a trailing colon. For
// children mixer then left holding gain, the prefixes grow "", "mixer:", "mixer:left:", and the
// item path is "mixer:left:gain".
void GuiState::buildPropertiesMenu (const juce::ValueTree& tree, juce::ComboBox& comboBox,
                                    juce::PopupMenu& menu, const juce::String& prefix)
{
    for (const auto& child : tree)
    {
        const auto type = child.getType().toString();
        const auto childPrefix = (prefix.isNotEmpty() ? prefix + type : type) + ":";

        juce::PopupMenu subMenu;
        buildPropertiesMenu (child, comboBox, subMenu, childPrefix);
        menu.addSubMenu (type, subMenu);
    }

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i).toString();
        // The menu may outlive the combo box, so each action holds a SafePointer and does nothing
        // once the box is deleted.
        juce::Component::SafePointer<juce::ComboBox> safeCombo (&comboBox);

        menu.addItem (name, [safeCombo, path = prefix + name]
        {
            if (safeCombo != nullptr)
                safeCombo->setText (path);
        });
    }

    menu.addSeparator();

    juce::Component::SafePointer<juce::ComboBox> safeCombo (&comboBox);
    // The text ends in a colon so the user can type the new name after it. An empty segment such
    // as "mixer::" is dropped later by valueForPropertyPath.
    menu.addItem (TRANS ("New property"), [safeCombo, path = prefix + ":"]
    {
        if (safeCombo != nullptr)
        {
            safeCombo->setText (path);
            safeCombo->setEditableText (true);
            safeCombo->showEditor();
        }
    });
}

juce::PopupMenu GuiState::createPropertiesMenu (juce::ComboBox& comboBox) const
{
    juce::PopupMenu menu;
    // When there is no "Properties" child, the invalid tree has no children and no properties, so
    // the menu holds only "New property".
    buildPropertiesMenu (getPropertyRoot(), comboBox, menu, {});
    return menu;
}

juce::PopupMenu GuiState::createParameterMenu() const
{
    return {};
}

} // namespace tavrin
