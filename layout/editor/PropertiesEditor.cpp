/*
 * Edits the properties of one stylesheet or layout node in a property panel. A combo box above the
 * panel lists the style's Types, Nodes, Classes and Palettes children, each section in its own id
 * range. Choosing an entry, or calling showNode, rebuilds the panel with sections chosen by where
 * the node sits in the stylesheet: a palette shows one colour row per property, a class gets class
 * settings and a section for every item type, and other nodes get id, decorator, item and type
 * sections. The editor listens to the style tree, so the menu follows added children and the panel
 * clears when the shown node is removed. A bottom strip adds palette colours, and a modal dialog
 * creates classes.
 */
#include "layout/editor/PropertiesEditor.h"

#include "layout/editor/ColourPropertyComponents.h"
#include "layout/editor/EditorColours.h"
#include "layout/editor/StylePropertyComponent.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiItem.h"
#include "layout/engine/ResourceProvider.h"
#include "layout/engine/StyleValues.h"

namespace tavrin
{

namespace
{
    const juce::Identifier typesId { "Types" }, nodesId { "Nodes" }, classesId { "Classes" },
                           palettesId { "Palettes" }, mediaId { "media" }, viewId { "View" };

    using Rows = juce::Array<juce::PropertyComponent*>;

    bool isNameStart (juce::juce_wchar c)
    {
        // A style name may start only with an ASCII letter or an underscore.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    bool isNameChar (juce::juce_wchar c)
    {
        // Characters after the first may also be digits, hyphens or dots.
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
}

//==============================================================================
juce::String PropertiesEditor::makeStyleName (const juce::String& text)
{
    // Maps '.', '&' and '$' to '-', and '@' and spaces to '_'. Any other character that is not a
    // name character becomes '_'. For example, "my.class 2" becomes "my-class_2".
    const auto mapped = text.replaceCharacters (".&$@ ", "---__");
    juce::String name;

    for (auto c : mapped)
        name += juce::String::charToString (isNameChar (c) ? c : (juce::juce_wchar) '_');

    // Adds a leading underscore when the first character cannot start a name: "2 band" becomes
    // "_2_band". Empty input stays empty, and callers reject that.
    if (name.isNotEmpty() && ! isNameStart (name[0]))
        name = "_" + name;

    return name;
}

//==============================================================================
std::unique_ptr<juce::PropertyComponent> makeStylePropertyComponent (GuiBuilder& builder,
                                                                     const EditableProperty& property,
                                                                     const juce::ValueTree& node)
{
    switch (property.kind)
    {
        // Text and number properties share a text row. Any other kind gives null, and
        // addTypeSection skips it.
        case EditableProperty::text:
        case EditableProperty::number:    return std::make_unique<StyleTextPropertyComponent> (builder, property.name, node);
        case EditableProperty::toggle:    return std::make_unique<StyleBoolPropertyComponent> (builder, property.name, node);
        case EditableProperty::choice:    return std::make_unique<StyleChoicePropertyComponent> (builder, property.name, node, property.choicesFiller);
        case EditableProperty::gradient:  return std::make_unique<StyleGradientPropertyComponent> (builder, property.name, node);
        default:                          return nullptr;
    }
}

//==============================================================================
PropertiesEditor::PropertiesEditor (GuiBuilder& b)
    : builder (b), undoManager (&b.getUndoManager())
{
    addAndMakeVisible (styleMenu);
    addAndMakeVisible (properties);
    addAndMakeVisible (newColourName);
    addAndMakeVisible (addButton);

    // The add button sits right against the colour name field that resized() places to its left.
    addButton.setConnectedEdges (juce::Button::ConnectedOnLeft);
    styleMenu.onChange = [this] { styleMenuChanged(); };
    addButton.onClick = [this] { addPaletteColourFromField(); };
}

PropertiesEditor::~PropertiesEditor()
{
    style.removeListener (this);
}

//==============================================================================
void PropertiesEditor::setStyle (const juce::ValueTree& newStyle)
{
    // The editor stops listening to the old tree before replacing it, and starts listening to the
    // new one only after the menu has been rebuilt.
    style.removeListener (this);
    style = newStyle;
    refreshStyleMenu();
    style.addListener (this);
}

void PropertiesEditor::refreshStyleMenu()
{
    auto* menu = styleMenu.getRootMenu();
    // The whole menu is rebuilt each time. Each entry's id is its section's base plus the child's
    // index.
    menu->clear();

    auto addEntries = [] (juce::PopupMenu& sub, const juce::ValueTree& section, const juce::String& prefix, int firstId)
    {
        for (int i = 0; i < section.getNumChildren(); ++i)
            sub.addItem (firstId + i, prefix + section.getChild (i).getType().toString());
    };

    // Types start at 1000 and Nodes at 2000, so the third child of Nodes gets id 2002.
    for (auto [id, prefix, firstId] : { std::tuple { typesId, "Type: ", 1000 }, std::tuple { nodesId, "Node: ", 2000 } })
    {
        const auto section = style.getChildWithName (id);

        if (section.isValid())
        {
            juce::PopupMenu sub;
            addEntries (sub, section, prefix, firstId);
            menu->addSubMenu (id.toString(), sub);
        }
    }

    const auto classes = style.getChildWithName (classesId);

    if (classes.isValid())
    {
        juce::PopupMenu sub;
        addEntries (sub, classes, "Class: ", 3000);
        sub.addSeparator();

        // Menu actions run later, so they check that the editor still exists before acting.
        juce::Component::SafePointer<PropertiesEditor> safe (this);
        sub.addItem ("New Class...", [safe]
        {
            if (safe != nullptr)
                safe->showNewClassDialog();
        });

        // The delete entry appears only while the shown node is a class. Its name is captured by
        // value for the action.
        if (node.isValid() && builder.getStylesheet().isInsideClasses (node))
        {
            const auto name = node.getType().toString();
            sub.addItem ("Delete Class \"" + name + "\"", [safe, name]
            {
                if (safe != nullptr)
                    safe->deleteClass (name);
            });
        }

        menu->addSubMenu ("Classes", sub);
    }

    const auto palettes = style.getChildWithName (palettesId);

    if (palettes.isValid())
    {
        juce::PopupMenu sub;
        addEntries (sub, palettes, "Palette: ", 4000);
        menu->addSubMenu ("Colour Palettes", sub);
    }
}

void PropertiesEditor::styleMenuChanged()
{
    if (! style.isValid())
        return;

    const int id = styleMenu.getSelectedId();
    juce::ValueTree chosen;

    // Ranges are tested from the top down, so 3002 selects the third child of Classes. Ids below
    // 1000, including 0 when the box only shows text, leave the panel as it is.
    if (id >= 4000)       chosen = style.getChildWithName (palettesId).getChild (id - 4000);
    else if (id >= 3000)  chosen = style.getChildWithName (classesId).getChild (id - 3000);
    else if (id >= 2000)  chosen = style.getChildWithName (nodesId).getChild (id - 2000);
    else if (id >= 1000)  chosen = style.getChildWithName (typesId).getChild (id - 1000);
    else                  return;

    showNode (chosen);
}

//==============================================================================
void PropertiesEditor::showNode (const juce::ValueTree& newNode)
{
    // Open and closed section states are saved before clearing, so sections with the same names
    // reopen the same way after the rebuild.
    const auto openness = properties.getOpennessState();

    node = newNode;
    // The menu depends on the node, because of the class delete entry, so it is rebuilt here.
    refreshStyleMenu();
    properties.clear();

    const auto& sheet = builder.getStylesheet();

    // A palette shows only its colour rows and returns before the menu text is set.
    if (node.isValid() && sheet.isInsidePalettes (node))
    {
        showPaletteColours();
        return;
    }

    if (! node.isValid())
    {
        // The async notification reaches styleMenuChanged, which finds id 0 and returns.
        styleMenu.setText (juce::translate ("Nothing selected"), juce::sendNotificationAsync);
        return;
    }

    addNodeOrClassSection();
    addDecoratorSection();
    addItemSection();

    const bool isClass = sheet.isInsideClasses (node);

    // A class can apply to any item type, so each registered type's section is listed.
    if (isClass)
        for (const auto& typeName : builder.listItemTypeNames())
            addTypeSection (typeName);
    else
        addTypeSection (node.getType().toString());

    if (node.hasType (viewId) || isClass)
        addContainerSection();

    const auto typeName = node.getType().toString();
    juce::String text;

    if (isClass)                        text = juce::translate ("Class: ") + typeName;
    else if (sheet.isInsideTypes (node)) text = juce::translate ("Type: ") + typeName;
    else if (sheet.isInsideNodes (node)) text = juce::translate ("Node: ") + typeName;
    else                                 text = juce::translate ("Editing node");

    // This sets the text without a notification, so showing a node does not trigger
    // styleMenuChanged and showNode again.
    styleMenu.setText (text, juce::dontSendNotification);

    if (openness != nullptr)
        properties.restoreOpennessState (*openness);
}

void PropertiesEditor::showPaletteColours()
{
    Rows rows;

    // Each property of a palette node is one named colour.
    for (int i = 0; i < node.getNumProperties(); ++i)
        rows.add (new StyleColourPropertyComponent (builder, node.getPropertyName (i), node));

    properties.addProperties (rows);
}

void PropertiesEditor::addNodeOrClassSection()
{
    const auto& sheet = builder.getStylesheet();

    // Entries under Types or Nodes get no section here. Classes get class settings, and any other
    // node gets the layout-node settings below.
    if (sheet.isInsideTypes (node) || sheet.isInsideNodes (node))
        return;

    Rows rows;

    if (sheet.isInsideClasses (node))
    {
        // "recursive" is edited as the node's own value and is not resolved through the
        // stylesheet.
        rows.add (new juce::BooleanPropertyComponent (node.getPropertyAsValue ("recursive", undoManager), "recursive", {}));
        rows.add (new StyleChoicePropertyComponent (builder, "active", node, builder.makePropertyChoicesFiller()));

        // Showing a class creates its "media" child, through the undo manager, if it is missing.
        auto media = node.getOrCreateChildWithName (mediaId, undoManager);

        for (auto* name : { "min-width", "max-width", "min-height", "max-height" })
            rows.add (new juce::TextPropertyComponent (media.getPropertyAsValue (name, undoManager), name, 10, false));

        properties.addSection ("Class", rows, false);
        return;
    }

    // The final argument makes the Value update synchronously.
    auto* idRow = new juce::TextPropertyComponent (node.getPropertyAsValue ("id", undoManager, true), "id", 64, false);
    rows.add (idRow);

    // Only the root "View" shows the size and resize settings that PluginEditor reads.
    if (node == builder.getRootViewNode())
    {
        for (auto* name : { "resizable", "resize-corner" })
            rows.add (new juce::BooleanPropertyComponent (node.getPropertyAsValue (name, undoManager), name, {}));

        for (auto* name : { "width", "height", "min-width", "max-width", "min-height", "max-height", "aspect" })
            rows.add (new juce::TextPropertyComponent (node.getPropertyAsValue (name, undoManager), name, 8, false));

        for (auto* name : { "tooltip-text", "tooltip-background", "tooltip-outline" })
            rows.add (new StyleColourPropertyComponent (builder, name, node));
    }

    // A node's classes are stored as one space-separated string, chosen from the stylesheet's
    // class names.
    rows.add (new MultiListPropertyComponent (node.getPropertyAsValue ("class", undoManager, true), "class",
                                              builder.getStylesheet().listClassNames(), " "));

    properties.addSection ("Node", rows, false);
}

void PropertiesEditor::addDecoratorSection()
{
    // The caption placement choices are the names in the justification table.
    const auto justification = listJustificationNames (makeJustificationTable());
    // These helpers bind the current node, so each row edits the node being shown.
    auto text   = [this] (const char* p) { return new StyleTextPropertyComponent (builder, p, node); };
    auto colour = [this] (const char* p) { return new StyleColourPropertyComponent (builder, p, node); };
    auto choice = [this] (const char* p, const juce::StringArray& list) { return new StyleChoicePropertyComponent (builder, p, node, list); };

    Rows rows;
    rows.add (new StyleChoicePropertyComponent (builder, "visibility", node, builder.makePropertyChoicesFiller()));
    rows.add (text ("caption"));
    rows.add (text ("caption-size"));
    rows.add (colour ("caption-color"));
    rows.add (choice ("caption-placement", justification));
    rows.add (text ("tooltip"));
    rows.add (text ("title"));
    rows.add (new StyleBoolPropertyComponent (builder, "accessibility", node));
    rows.add (text ("description"));
    rows.add (text ("help-text"));
    rows.add (text ("focus-order"));
    rows.add (text ("margin"));
    rows.add (text ("padding"));
    rows.add (text ("border"));
    rows.add (text ("radius"));
    rows.add (colour ("border-color"));
    rows.add (colour ("background-color"));
    rows.add (text ("tab-caption"));
    rows.add (colour ("tab-color"));
    rows.add (choice ("lookAndFeel", builder.getStylesheet().listLookAndFeelNames()));
    rows.add (choice ("background-image", listEmbeddedResourceNames()));
    rows.add (choice ("image-placement", { "centred", "fill", "stretch" }));
    rows.add (text ("background-alpha"));
    rows.add (new StyleGradientPropertyComponent (builder, "background-gradient", node));
    rows.add (text ("backgroundimage-corner"));

    properties.addSection ("Decorator", rows, false);
}

void PropertiesEditor::addItemSection()
{
    Rows rows;

    for (auto* name : { "pos-x", "pos-y", "pos-width", "pos-height", "width", "height", "min-width", "min-height",
                        "max-width", "max-height", "flex-grow", "flex-shrink", "flex-order" })
        rows.add (new StyleTextPropertyComponent (builder, name, node));

    // flex-align-self is the only choice row in the Item section; all the others are text rows.
    rows.add (new StyleChoicePropertyComponent (builder, "flex-align-self", node,
                                                juce::StringArray { "stretch", "start", "end", "center", "auto" }));

    properties.addSection ("Item", rows, false);
}

void PropertiesEditor::addContainerSection()
{
    auto choice = [this] (const char* p, const juce::StringArray& list) { return new StyleChoicePropertyComponent (builder, p, node, list); };

    Rows rows;
    rows.add (choice ("display", { "contents", "flexbox", "tabbed" }));
    rows.add (new StyleTextPropertyComponent (builder, "repaint-hz", node));
    rows.add (choice ("scroll-mode", { "no-scroll", "scroll-horizontal", "scroll-vertical", "scroll" }));
    rows.add (choice ("flex-direction", { "row", "row-reverse", "column", "column-reverse" }));
    rows.add (choice ("flex-wrap", { "nowrap", "wrap", "wrap-reverse" }));
    rows.add (choice ("flex-align-content", { "stretch", "start", "end", "center", "space-around", "space-between" }));
    rows.add (choice ("flex-align-items", { "stretch", "start", "end", "center" }));
    rows.add (choice ("flex-justify-content", { "start", "end", "center", "space-around", "space-between" }));
    rows.add (choice ("focus-container", { "focus-none", "focus-container", "focus-keyboard-container" }));
    // The orientation choices are stored exactly as the strings listed here.
    rows.add (choice ("tabbed-orientation", { "tabs-left", "tabs-top", "tabs-right", "tabs-botton" }));
    rows.add (new StyleTextPropertyComponent (builder, "tabbed-removedistance", node));
    rows.add (new StyleChoicePropertyComponent (builder, "select-change", node, builder.makeTriggerChoicesFiller()));

    properties.addSection ("Container", rows, false);
}

void PropertiesEditor::addTypeSection (const juce::String& typeName)
{
    Rows rows;

    if (typeName.isNotEmpty())
    {
        // A temporary item is built from a bare node of the type only to ask for its editable
        // properties and colour names. If no item is made, the section stays empty.
        if (auto item = builder.makeItemForNode (juce::ValueTree (typeName)))
        {
            for (const auto& property : item->editableProperties())
                if (auto row = makeStylePropertyComponent (builder, property, node))
                    rows.add (row.release());

            juce::StringArray colourNames;

            // Several colour translation entries can share one style name; duplicates are removed
            // so each colour gets a single row.
            for (const auto& entry : item->getColourTranslation())
                colourNames.addIfNotAlreadyThere (entry.styleName.toString());

            for (const auto& name : colourNames)
                rows.add (new StyleColourPropertyComponent (builder, name, node));
        }
    }

    // The section is added even when it has no rows.
    properties.addSection (typeName, rows, false);
}

//==============================================================================
void PropertiesEditor::showNewClassDialog()
{
    // The member owns the dialog, so it outlives this call. Opening a new dialog replaces the
    // previous one.
    newClassDialog = std::make_unique<juce::AlertWindow> (juce::translate ("New style class"),
                                                          juce::translate ("Enter a name:"),
                                                          juce::MessageBoxIconType::QuestionIcon, this);
    newClassDialog->addTextEditor ("styleClass", "class");
    newClassDialog->addButton (juce::translate ("Cancel"), 0);
    newClassDialog->addButton (juce::translate ("Ok"), 1);

    if (auto* top = getTopLevelComponent())
        newClassDialog->centreAroundComponent (top, 350, 200);
    else
        newClassDialog->setSize (350, 200);

    juce::Component::SafePointer<PropertiesEditor> safe (this);
    // The final false leaves deletion to the member and not to the modal manager. The callback
    // does nothing if the editor is gone.
    newClassDialog->enterModalState (true, juce::ModalCallbackFunction::create ([safe] (int result)
    {
        if (safe != nullptr)
            safe->newClassDialogClosed (result);
    }), false);
}

void PropertiesEditor::newClassDialogClosed (int result)
{
    // Button result 1 is Ok and 0 is Cancel, so only Ok creates a class.
    if (result > 0 && newClassDialog != nullptr && style.isValid())
    {
        const auto name = makeStyleName (newClassDialog->getTextEditorContents ("styleClass"));

        // An empty name would make a tree type no layout can hold.
        if (name.isNotEmpty())
        {
            auto classes = style.getOrCreateChildWithName (classesId, undoManager);
            // Entering an existing name selects that class instead of adding a duplicate.
            auto created = classes.getOrCreateChildWithName (name, undoManager);
            refreshStyleMenu();
            // The new class's id is 3000 plus its index. The async notification then runs
            // styleMenuChanged, which shows that class.
            styleMenu.setSelectedId (3000 + classes.indexOf (created), juce::sendNotificationAsync);
        }
    }

    // The dialog is still inside its own modal callback: it goes once that has returned.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PropertiesEditor> (this),
                                      dialog = juce::Component::SafePointer<juce::AlertWindow> (newClassDialog.get())]
    {
        // The dialog is reset only if it is still the editor's current dialog, so a newer one
        // opened in the meantime is kept.
        if (safe != nullptr && dialog != nullptr && safe->newClassDialog.get() == dialog.getComponent())
            safe->newClassDialog.reset();
    });
}

void PropertiesEditor::deleteClass (const juce::String& name)
{
    // Removes the definition and then removes the name from the layout tree starting at the root
    // "View", both through the undo manager.
    builder.getStylesheet().removeClassDefinition (name, undoManager);
    builder.removeClassFromTree (builder.getRootViewNode(), name);
    refreshStyleMenu();
}

void PropertiesEditor::addPaletteColourFromField()
{
    // The field text is mapped to a style name; if that leaves nothing, no colour is added.
    const auto name = makeStyleName (newColourName.getText());

    if (name.isEmpty())
        return;

    // The new colour starts as opaque grey. Showing the current palette afterwards makes its row
    // appear.
    builder.getStylesheet().addPaletteColour (name, juce::Colour (0xffc0c0c0));
    showNode (builder.getStylesheet().getCurrentPalette());
}

//==============================================================================
void PropertiesEditor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    // Any child added under the style changes what the menu can list, so the menu is rebuilt.
    refreshStyleMenu();
}

void PropertiesEditor::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    // When the shown node is removed, the panel switches to "Nothing selected".
    if (child == node)
        showNode ({});
}

void PropertiesEditor::paint (juce::Graphics& g)
{
    g.setColour (EditorColours::outline);
    g.drawRect (getLocalBounds(), 1);
}

void PropertiesEditor::resized()
{
    auto area = getLocalBounds().reduced (1);
    // Heights are capped by the space left, so a small editor never gets negative sizes: a height
    // of 30 leaves 28, the menu takes 24 and the strip takes 4.
    styleMenu.setBounds (area.removeFromTop (juce::jmin (24, area.getHeight())));

    auto strip = area.removeFromBottom (juce::jmin (24, area.getHeight()));
    // The add button is a square of at most 24 pixels at the right of the strip.
    addButton.setBounds (strip.removeFromRight (juce::jmin (24, strip.getWidth())));
    newColourName.setBounds (strip);

    // The panel fills the rest, with 2 pixels of space above and below.
    properties.setBounds (area.reduced (0, 2));
}

} // namespace tavrin
