/*
 * Builds the rows of the properties editor and a row for a list of names. A StylePropertyComponent
 * listens to its node and asks the stylesheet cascade for both the value and the node that
 * supplies it. When the node holds the value itself, the row binds its control to the node's
 * property; otherwise it detaches the control and only shows the resolved value. The bool, text
 * and choice subclasses create their control in the constructor and send every user edit through
 * writeValue followed by refresh, so the first edit on a detached row binds it. The choice row
 * binds a proxy Value instead of the combo box, and MultiListPropertyComponent edits a
 * separator-joined text from a label and a tick menu.
 */
#include "layout/editor/StylePropertyComponent.h"

#include "layout/editor/EditorColours.h"
#include "layout/editor/ToolBox.h"
#include "layout/engine/GuiBuilder.h"

namespace tavrin
{

void showNodeInToolBox (GuiBuilder& builder, const juce::ValueTree& node)
{
    // The cast yields null when the builder has no editor or its editor is not a ToolBox, and then
    // nothing is shown.
    if (auto* toolBox = dynamic_cast<ToolBox*> (builder.getEditor()))
        toolBox->getPropertiesEditor().showNode (node);
}

//==============================================================================
StylePropertyComponent::StylePropertyComponent (GuiBuilder& b, const juce::Identifier& prop, const juce::ValueTree& n)
    : juce::PropertyComponent (prop.toString(), 25),
      builder (b), property (prop), node (n)
{
    addAndMakeVisible (removeButton);
    removeButton.setColour (juce::TextButton::buttonColourId, EditorColours::removeButton);
    // Connected on both sides so the button sits flush against the editor that shares the value
    // area with it.
    removeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    removeButton.onClick = [this] { removeProperty(); };

    // Listening to the node lets a change made anywhere else re-resolve this row; the destructor
    // removes the listener again.
    node.addListener (this);
}

StylePropertyComponent::~StylePropertyComponent()
{
    node.removeListener (this);
}

//==============================================================================
juce::var StylePropertyComponent::lookupValue()
{
    juce::ValueTree from;
    // from receives the node that supplies the value and stays invalid when nothing in the cascade
    // sets the property, which the tooltip and isOwnValue read below.
    auto value = builder.getStylesheet().resolveProperty (property, node, true, &from);
    inheritedFrom = from;

    const auto& sheet = builder.getStylesheet();
    const auto suffix = " (double-click)";

    // Own values are checked before the Classes, Types and Nodes tests, so they get no tooltip; an
    // inherited value names the supplying entry by its type, e.g. an entry "loud" under Classes
    // gives "Class: loud (double-click)".
    if (! inheritedFrom.isValid())
        setTooltip ("default");
    else if (isOwnValue())
        setTooltip ({});
    else if (sheet.isInsideClasses (inheritedFrom))
        setTooltip ("Class: " + inheritedFrom.getType().toString() + suffix);
    else if (sheet.isInsideTypes (inheritedFrom))
        setTooltip ("Type: " + inheritedFrom.getType().toString() + suffix);
    else if (sheet.isInsideNodes (inheritedFrom))
        setTooltip ("Node: " + inheritedFrom.getType().toString() + suffix);
    else
        setTooltip ({});

    // Only an own value can be removed; an inherited one lives in another node.
    removeButton.setEnabled (isOwnValue());

    // A void value means nothing in the cascade sets the property, so the builder's built-in
    // default is shown and the row stays detached.
    if (value.isVoid())
        return builder.builtInDefault (property);

    return value;
}

void StylePropertyComponent::writeValue (const juce::var& value)
{
    if (node.isValid())
        node.setProperty (property, value, &builder.getUndoManager());
}

void StylePropertyComponent::removeProperty()
{
    if (node.isValid())
        node.removeProperty (property, &builder.getUndoManager());

    // Refreshing here also covers an invalid node, whose removal sends no change notification.
    refresh();
}

void StylePropertyComponent::bindEditorValue (juce::Value& editorValue,
                                              const std::function<void (const juce::var&)>& show)
{
    // The setter restores the flag on every exit, so the change callbacks fired by referTo and by
    // show below see isRefreshing() and write nothing back.
    const juce::ScopedValueSetter<bool> inRefresh (refreshing, true);
    const auto value = lookupValue();

    if (isOwnValue())
    {
        if (! bound)
        {
            bound = true;
            // The false argument asks for asynchronous updates; from now on the control edits the
            // node's property itself, through the undo manager.
            editorValue.referTo (node.getPropertyAsValue (property, &builder.getUndoManager(), false));
        }
    }
    else if (bound)
    {
        bound = false;
        // A fresh empty Value cuts the control off from the node, so the next edit goes through
        // writeValue rather than straight into the property.
        editorValue.referTo (juce::Value());
    }

    // Runs in both cases, so a freshly bound control shows the resolved value at once.
    show (value);
    repaint();
}

//==============================================================================
void StylePropertyComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed)
{
    // An undo or redo reaches a bound row through its value already; a detached row
    // would otherwise rebind in the middle of the undo manager's transaction.
    if (tree == node && changed == property && ! builder.getUndoManager().isPerformingUndoRedo())
        refresh();
}

void StylePropertyComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    // For an own value this shows the node itself; for a built-in default nothing happens.
    if (inheritedFrom.isValid())
        showNodeInToolBox (builder, inheritedFrom);
}

juce::Rectangle<int> StylePropertyComponent::getValueArea() const
{
    // With a 300 by 25 row, reduced(1) gives x 1 to 299 and setLeft(150) leaves a value area 149
    // wide and 23 high.
    auto area = getLocalBounds().reduced (1);
    area.setLeft (getWidth() / 2);
    return area;
}

void StylePropertyComponent::paint (juce::Graphics& g)
{
    g.fillAll (EditorColours::background);

    g.setColour (EditorColours::outline);
    g.fillRect (0, 0, getWidth(), 1);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    g.setColour (isOwnValue() ? EditorColours::text : EditorColours::disabledText);
    g.drawText (getName(), 1, 1, getWidth() / 2, getHeight() - 2, juce::Justification::centredLeft, false);
}

void StylePropertyComponent::resized()
{
    auto area = getValueArea();
    // The remove button takes a square of the row's height at the right, or the whole area when
    // that is narrower; 149 wide and 25 high leaves 124 for the editor.
    removeButton.setBounds (area.removeFromRight (juce::jmin (area.getWidth(), getHeight())));

    if (editor != nullptr)
        editor->setBounds (area);
}

//==============================================================================
StyleBoolPropertyComponent::StyleBoolPropertyComponent (GuiBuilder& b, const juce::Identifier& prop, const juce::ValueTree& n)
    : StylePropertyComponent (b, prop, n)
{
    auto toggle = std::make_unique<juce::ToggleButton>();
    toggle->onClick = [this] { toggleClicked(); };
    addAndMakeVisible (*toggle);
    // The row owns the control through editor; the subclass getters reach it again by dynamic_cast
    // and give null for any other control.
    editor = std::move (toggle);
}

void StyleBoolPropertyComponent::refresh()
{
    if (auto* toggle = getToggle())
        bindEditorValue (toggle->getToggleStateValue(),
                         [toggle] (const juce::var& v) { toggle->setToggleState ((bool) v, juce::dontSendNotification); });
}

void StyleBoolPropertyComponent::toggleClicked()
{
    // A toggle change caused by binding during refresh is no edit.
    if (isRefreshing())
        return;

    if (auto* toggle = getToggle())
        writeValue (toggle->getToggleState());

    // After the first click on a detached row the node holds an own value, so this refresh binds
    // the toggle to it.
    refresh();
}

//==============================================================================
static std::unique_ptr<juce::Label> makeValueLabel()
{
    auto label = std::make_unique<juce::Label>();
    // Editable on a single click, not on a double click, and leaving the label keeps the typed
    // text.
    label->setEditable (true, false, false);
    label->setColour (juce::Label::textColourId, EditorColours::text);
    return label;
}

StyleTextPropertyComponent::StyleTextPropertyComponent (GuiBuilder& b, const juce::Identifier& prop, const juce::ValueTree& n)
    : StylePropertyComponent (b, prop, n)
{
    auto label = makeValueLabel();
    label->onTextChange = [this] { textEdited(); };
    addAndMakeVisible (*label);
    editor = std::move (label);
}

void StyleTextPropertyComponent::refresh()
{
    if (auto* label = getLabel())
        bindEditorValue (label->getTextValue(),
                         [label] (const juce::var& v) { label->setText (v.toString(), juce::dontSendNotification); });
}

void StyleTextPropertyComponent::textEdited()
{
    if (isRefreshing())
        return;

    // An emptied label writes an empty string as the node's own value; only the remove button
    // clears the property.
    if (auto* label = getLabel())
        writeValue (label->getText());

    refresh();
}

//==============================================================================
StyleChoicePropertyComponent::StyleChoicePropertyComponent (GuiBuilder& b, const juce::Identifier& prop,
                                                            const juce::ValueTree& n, const juce::StringArray& list)
    : StylePropertyComponent (b, prop, n), choices (list)
{
    buildComboBox();
}

StyleChoicePropertyComponent::StyleChoicePropertyComponent (GuiBuilder& b, const juce::Identifier& prop,
                                                            const juce::ValueTree& n, ChoicesFiller filler)
    : StylePropertyComponent (b, prop, n), choicesFiller (std::move (filler))
{
    buildComboBox();
}

StyleChoicePropertyComponent::~StyleChoicePropertyComponent()
{
    proxy.removeListener (this);
}

void StyleChoicePropertyComponent::buildComboBox()
{
    auto combo = std::make_unique<juce::ComboBox>();
    combo->setEditableText (false);

    // A non-empty fixed list takes precedence over a filler; IDs are the index plus one because a
    // combo box reserves ID 0, and an empty entry is skipped without shifting the others, so {"a",
    // "", "b"} gives IDs 1 and 3.
    if (! choices.isEmpty())
    {
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].isNotEmpty())
                combo->addItem (choices[i], i + 1);
    }
    else if (choicesFiller != nullptr)
    {
        choicesFiller (*combo);
    }

    combo->onChange = [this] { comboChanged(); };
    addAndMakeVisible (*combo);
    editor = std::move (combo);
    // The listener is added last because valueChanged reads the combo box that was just created.
    proxy.addListener (this);
}

void StyleChoicePropertyComponent::refresh()
{
    // The proxy carries the node's text, while the combo box's own Value holds an item ID.
    if (auto* combo = getComboBox())
        bindEditorValue (proxy,
                         [combo] (const juce::var& v) { combo->setText (v.toString(), juce::dontSendNotification); });
}

void StyleChoicePropertyComponent::comboChanged()
{
    if (isRefreshing())
        return;

    if (auto* combo = getComboBox())
        writeValue (combo->getText());

    refresh();
}

void StyleChoicePropertyComponent::valueChanged (juce::Value&)
{
    // Binding notifies at once too: then the combo box takes the text without writing it
    // back (comboChanged skips edits made while refreshing), and a look change still
    // reaches the whole panel.
    if (updating)
        return;

    const juce::ScopedValueSetter<bool> guard (updating, true);

    if (auto* combo = getComboBox())
    {
        // Setting only a differing text keeps a change that the combo box itself made from coming
        // back through onChange.
        const auto text = proxy.getValue().toString();

        if (text != combo->getText())
            combo->setText (text, juce::sendNotificationSync);
    }

    if (property.toString() == "lookAndFeel")
    {
        if (auto* panel = findParentComponentOfClass<juce::PropertyPanel>())
        {
            // refreshAll refreshes every row of the panel, this one included, so no second refresh
            // follows.
            panel->refreshAll();
            return;
        }
    }

    refresh();
}

//==============================================================================
MultiListPropertyComponent::MultiListPropertyComponent (const juce::Value& valueToControl, const juce::String& propertyName,
                                                        const juce::StringArray& choiceList, const juce::String& sep)
    : juce::PropertyComponent (propertyName, 25), choices (choiceList), separator (sep)
{
    // The label's text refers to the controlled value, so a typed or menu-chosen text reaches its
    // property directly.
    textLabel.getTextValue().referTo (valueToControl);
    textLabel.setEditable (true, false, false);
    textLabel.onTextChange = [this] { normaliseText(); };
    menuButton.onClick = [this] { showChoicesMenu(); };

    addAndMakeVisible (textLabel);
    addAndMakeVisible (menuButton);
}

void MultiListPropertyComponent::resized()
{
    auto area = getLookAndFeel().getPropertyComponentContentPosition (*this);
    menuButton.setBounds (area.removeFromRight (juce::jmin (area.getWidth(), getHeight())));
    textLabel.setBounds (area);
}

juce::StringArray MultiListPropertyComponent::splitText() const
{
    juce::StringArray parts;
    auto rest = textLabel.getText();

    // An empty separator cannot split anything, so the whole text is one part.
    if (separator.isEmpty())
    {
        parts.add (rest);
    }
    else
    {
        // With separator ";", the text ";a;;b;" splits into "", "a", "", "b", "" and, once the
        // empty parts are dropped, gives "a" and "b"; parts made only of spaces are kept.
        for (int at = rest.indexOf (separator); at >= 0; at = rest.indexOf (separator))
        {
            parts.add (rest.substring (0, at));
            rest = rest.substring (at + separator.length());
        }

        parts.add (rest);
    }

    parts.removeEmptyStrings (false);
    return parts;
}

void MultiListPropertyComponent::normaliseText()
{
    // Runs from the label's own onTextChange, so this change is announced later rather than from
    // inside that callback; ";a;;b;" becomes "a;b".
    textLabel.setText (splitText().joinIntoString (separator), juce::sendNotificationAsync);
}

juce::PopupMenu MultiListPropertyComponent::makeChoicesMenu()
{
    const auto current = splitText();
    juce::PopupMenu menu;

    for (const auto& choice : choices)
    {
        // Each item carries the text it would set: with "a;b" and choices a and c, item a (ticked)
        // sets "b" and item c sets "a;b;c".
        auto result = current;
        const bool ticked = current.contains (choice);

        if (ticked)
            result.removeString (choice);
        else
            result.add (choice);

        // The menu is shown asynchronously, so the label is captured as a SafePointer and the
        // action does nothing once the row is gone.
        menu.addItem (choice, true, ticked,
                      [label = juce::Component::SafePointer<juce::Label> (&textLabel),
                       text = result.joinIntoString (separator)]
                      {
                          // Notifying runs onTextChange, which normalises the chosen text as well.
                          if (label != nullptr)
                              label->setText (text, juce::sendNotification);
                      });
    }

    return menu;
}

void MultiListPropertyComponent::showChoicesMenu()
{
    makeChoicesMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

} // namespace tavrin
