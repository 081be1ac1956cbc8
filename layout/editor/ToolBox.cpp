/*
 * A floating window of the layout editor that stacks the tree editor, the properties editor and
 * the palette, with dividers, under the File, View, Undo and Edit buttons. When docked, it follows
 * a parent component by polling the parent's screen bounds on a timer. When detached, it is
 * dragged by the mouse and can be resized. The placement and the always-on-top flag are read from
 * user settings and written back to them. It loads and saves the builder's GUI tree as XML,
 * remembers the last location and autosaves to a ".sav" copy beside it on a second timer. Keys
 * pressed on the window, or forwarded from the parent, delete, copy, paste, undo and redo.
 */
#include "layout/editor/ToolBox.h"

#include "layout/editor/EditorColours.h"
#include "layout/editor/FileBrowserDialog.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    // Width in pixels of the docked window, used by followParent.
    constexpr int dockedWidth = 280;
    // Milliseconds between polls of the parent's bounds while docked.
    constexpr int placementInterval = 100;
    // Milliseconds between autosaves once a location is known.
    constexpr int autosaveInterval = 10000;
}

//==============================================================================
ToolBox::ToolBox (juce::Component* parentComponent, GuiBuilder& builderToUse)
    : parent (parentComponent),
      builder (builderToUse),
      undo (builderToUse.getUndoManager()),
      fileButton (juce::translate ("File...")),
      viewButton (juce::translate ("View...")),
      undoButton (juce::translate ("Undo")),
      editButton (juce::translate ("Edit")),
      treeEditor (builderToUse),
      propertiesEditor (builderToUse),
      palette (builderToUse)
{
    // Storage parameters must be set before getUserSettings can return the file.
    properties.setStorageParameters (makePropertiesOptions());

    // Stored values are read only from a valid settings file; otherwise the member defaults stand.
    if (auto* settings = properties.getUserSettings(); settings != nullptr && settings->isValidFile())
    {
        placement = EditorProperties::readPlacement (*settings);
        setAlwaysOnTop (EditorProperties::readAlwaysOnTop (*settings));
    }

    // The editor's colours are derived from the look-and-feel's window background, before any
    // child paints with them.
    EditorColours::fill (findColour (juce::ResizableWindow::backgroundColourId));

    setOpaque (true);
    setWantsKeyboardFocus (true);

    for (auto* button : { &fileButton, &viewButton, &undoButton, &editButton })
    {
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        addAndMakeVisible (*button);
    }

    fileButton.onClick = [this] { showFileMenu(); };
    viewButton.onClick = [this] { showViewMenu(); };
    undoButton.onClick = [this] { undo.undo(); };

    editButton.setClickingTogglesState (true);
    editButton.setColour (juce::TextButton::buttonOnColourId, EditorColours::selectedBackground);
    // onStateChange fires on hover and press too, so the edit mode is set only when the toggle
    // disagrees with the builder.
    editButton.onStateChange = [this]
    {
        if (editButton.getToggleState() != builder.isEditModeOn())
            builder.setEditMode (editButton.getToggleState());
    };

    addAndMakeVisible (treeEditor);
    addAndMakeVisible (divider1);
    addAndMakeVisible (propertiesEditor);
    addAndMakeVisible (divider3);
    addAndMakeVisible (palette);

    // Negative sizes are proportions: the tree editor prefers 40% of the height and the properties
    // editor and the palette 30% each, with fixed 6-pixel dividers between them and at least 1
    // pixel per panel.
    layout.setItemLayout (0, 1, -1.0, -0.4);
    layout.setItemLayout (1, 6, 6, 6);
    layout.setItemLayout (2, 1, -1.0, -0.3);
    layout.setItemLayout (3, 6, 6, 6);
    layout.setItemLayout (4, 1, -1.0, -0.3);

    // Added hidden; setToolboxPosition shows it only while detached.
    addChildComponent (resizeCorner);
    resizeCorner.setAlwaysOnTop (true);

    setBounds (100, 100, 300, 700);
    // Bounds are given first, so the window opens at them on the desktop with the look-and-feel's
    // menu window flags.
    addToDesktop (getLookAndFeel().getMenuWindowFlags());
    startTimer (placementTimer, placementInterval);
    setVisible (true);

    // Makes the views show the tree and Style the builder already holds.
    refreshAfterReload();

    if (auto* p = parent.get())
        p->addKeyListener (this);
}

ToolBox::~ToolBox()
{
    if (auto* p = parent.get())
        p->removeKeyListener (this);

    stopTimer (placementTimer);
    stopTimer (autosaveTimer);

    // An autosave copy that holds nothing but what was saved is of no more use.
    if (autoSaveFile.existsAsFile() && autoSaveFile.hasIdenticalContentTo (lastLocation))
        autoSaveFile.deleteFile();
}

juce::PropertiesFile::Options ToolBox::makePropertiesOptions()
{
    return EditorProperties::makeOptions();
}

//==============================================================================
void ToolBox::refreshAfterReload()
{
    // The builder goes first: it chooses the Style of the GUI tree it now holds (a loaded
    // document brings its own) and lets go of the items and the selection of a replaced
    // tree. The views then show what it holds, not what it held. (Without a parent it
    // builds nothing, but the Style must still be the document's.)
    builder.refreshComponents();

    // Without a parent refreshComponents builds nothing, so the Style is picked here.
    if (builder.getParentComponent() == nullptr)
        builder.refreshStyle();

    treeEditor.updateTree();
    propertiesEditor.setStyle (builder.getStylesheet().getCurrentStyle());

    // An entry of a replaced document's Style (shown from the style menu) is no longer
    // part of anything that is shown or saved: edits there would be lost.
    if (const auto shown = propertiesEditor.getShownNode(); shown.isValid() && ! shown.isAChildOf (builder.getGuiTree()))
        propertiesEditor.showNode ({});

    // The palette goes last because it shows the Style that was just set.
    palette.update();
}

void ToolBox::showSelectedNode (const juce::ValueTree& node)
{
    // The tree selection follows even when the properties editor keeps its rows.
    treeEditor.selectNode (node);

    // Building the rows takes a while; a press on the row already shown (the start of a
    // drag) must not hold the mouse events up.
    if (node != propertiesEditor.getShownNode() || ! node.isValid())
        propertiesEditor.showNode (node);
}

void ToolBox::setSelectedNode (const juce::ValueTree& node)
{
    showSelectedNode (node);
    // The views update before the builder is told of the selection.
    builder.selectNode (node);
}

void ToolBox::setNodeToEdit (const juce::ValueTree& node)
{
    propertiesEditor.showNode (node);
}

//==============================================================================
void ToolBox::setToolboxPosition (Placement newPlacement)
{
    placement = newPlacement;

    if (auto* settings = properties.getUserSettings(); settings != nullptr && settings->isValidFile())
    {
        // The colour panels save their swatches into the same file through stores of
        // their own: take what they saved before writing, and save at once, so that
        // neither copy overwrites the other with stale keys.
        settings->reload();
        // Written between a reload and an immediate save, as the comment above explains.
        EditorProperties::writePlacement (*settings, placement);
        settings->saveIfNeeded();
    }

    resizeCorner.setVisible (placement == Placement::detached);

    // Docked placements poll the parent; a detached window stays where it is dragged.
    if (placement == Placement::detached)
        stopTimer (placementTimer);
    else
        startTimer (placementTimer, placementInterval);
}

void ToolBox::setAlwaysOnTopAndStore (bool onTop)
{
    setAlwaysOnTop (onTop);

    if (auto* settings = properties.getUserSettings(); settings != nullptr && settings->isValidFile())
    {
        settings->reload();
        EditorProperties::writeAlwaysOnTop (*settings, onTop);
        settings->saveIfNeeded();
    }
}

void ToolBox::followParent()
{
    auto* p = parent.get();

    if (p == nullptr || placement == Placement::detached)
        return;

    const auto area = p->getScreenBounds();
    // A parent at x 500, y 100, 800 wide and 600 high gives a window at x 1300 on the right or x
    // 220 on the left, y 100, 280 wide and 540 high.
    const auto x = placement == Placement::right ? area.getRight() : area.getX() - dockedWidth;
    const juce::Rectangle<int> bounds (x, area.getY(), dockedWidth, juce::roundToInt (area.getHeight() * 0.9));

    // Skips setBounds when nothing moved, since this runs every 100 ms.
    if (getBounds() != bounds)
        setBounds (bounds);
}

//==============================================================================
void ToolBox::setLastLocation (juce::File file)
{
    rememberLocation (std::move (file), false);
}

void ToolBox::rememberLocation (juce::File file, bool keepAutosave)
{
    // An empty path leaves the remembered location and the autosave as they are.
    if (file.getFullPathName().isEmpty())
        return;

    // A chosen folder stands for a "layout.xml" inside it.
    if (file.isDirectory())
        file = file.getChildFile ("layout.xml");

    lastLocation = file;

    // The autosave copy is replaced unless the caller keeps it and one exists; "layout.xml" gets
    // "layout.sav.xml" beside it, or a numbered variant when that name is taken.
    if (! keepAutosave || autoSaveFile == juce::File())
    {
        autoSaveFile.deleteFile();
        autoSaveFile = lastLocation.getParentDirectory()
                           .getNonexistentChildFile (lastLocation.getFileNameWithoutExtension() + ".sav", ".xml", true);
    }

    // Starting the timer again restarts the autosave countdown.
    startTimer (autosaveTimer, autosaveInterval);
}

void ToolBox::loadGUI (const juce::File& file)
{
    if (auto xml = juce::parseXML (file.loadFileAsString()))
    {
        // Only XML whose root is a layout replaces the tree; any other file leaves it untouched,
        // yet its location is still remembered below.
        if (auto tree = juce::ValueTree::fromXml (*xml); tree.isValid() && tree.hasType (IDs::layout))
        {
            builder.getGuiState().setGuiTree (tree);
            refreshAfterReload();
        }
    }

    setLastLocation (file);
}

bool ToolBox::saveGUI (const juce::File& file)
{
    auto xml = builder.getGuiTree().createXml();

    if (xml == nullptr || file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    // The text goes into a temporary file beside the target, and the target is replaced only after
    // the whole write succeeded, so a failed save leaves the previous file as it was.
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile(), 32768);

        if (! out.openedOk())
            return false;

        out.writeText (xml->toString(), false, false, nullptr);
        out.writeByte (0);
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

void ToolBox::saveAndRemember (const juce::File& file)
{
    const auto saved = saveGUI (file);
    // After a failed save the existing autosave copy is kept, since it may hold the only copy of
    // the work.
    rememberLocation (file, ! saved);
}

void ToolBox::autosave()
{
    // Nothing is autosaved until a location has been remembered.
    if (autoSaveFile != juce::File())
        saveGUI (autoSaveFile);
}

void ToolBox::clearLayout()
{
    // Clearing becomes its own undo step.
    undo.beginNewTransaction();
    builder.clearGUI();
}

//==============================================================================
void ToolBox::openLoadDialog()
{
    openFileDialog (juce::translate ("Load"),
                    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                    &ToolBox::loadGUI);
}

void ToolBox::openSaveDialog()
{
    openFileDialog (juce::translate ("Save"),
                    juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                        | juce::FileBrowserComponent::warnAboutOverwriting,
                    &ToolBox::saveAndRemember);
}

void ToolBox::openFileDialog (const juce::String& actionText, int browserFlags, void (ToolBox::*useChosenFile) (const juce::File&))
{
    auto dialog = std::make_unique<FileBrowserDialog> (juce::translate ("Cancel"), actionText, browserFlags,
                                                       lastLocation, FileBrowserDialog::makeXmlFileFilter());
    auto* d = dialog.get();
    // The dialog lives on in the builder's overlay, so the toolbox is reached through a
    // SafePointer that becomes null once the toolbox is deleted.
    juce::Component::SafePointer<ToolBox> safe (this);

    // The overlay goes after the click that closes it: the dialog's own button is still
    // busy with that click.
    const auto close = [safe]
    {
        juce::MessageManager::callAsync ([safe] { if (safe != nullptr) safe->builder.showOverlay (nullptr); });
    };

    d->setAcceptAction ([safe, d, close, useChosenFile]
    {
        // useChosenFile is loadGUI or saveAndRemember, called on the toolbox if it still exists.
        if (safe != nullptr)
            (safe.getComponent()->*useChosenFile) (d->getChosenFile());

        close();
    });
    d->setCancelAction (close);
    builder.showOverlay (std::move (dialog));
}

void ToolBox::showFileMenu()
{
    juce::PopupMenu menu;
    menu.addItem (juce::translate ("Load XML"), [this] { openLoadDialog(); });
    menu.addItem (juce::translate ("Save XML"), [this] { openSaveDialog(); });
    menu.addSeparator();
    menu.addItem (juce::translate ("Clear"), [this] { clearLayout(); });
    menu.addSeparator();
    menu.addItem (juce::translate ("Refresh"), [this] { builder.refreshComponents(); });

    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

void ToolBox::showViewMenu()
{
    juce::PopupMenu menu;
    menu.addItem (juce::translate ("Left"), true, placement == Placement::left, [this] { setToolboxPosition (Placement::left); });
    menu.addItem (juce::translate ("Right"), true, placement == Placement::right, [this] { setToolboxPosition (Placement::right); });
    menu.addItem (juce::translate ("Detached"), true, placement == Placement::detached, [this] { setToolboxPosition (Placement::detached); });
    menu.addSeparator();
    menu.addItem (juce::translate ("AlwaysOnTop"), true, isAlwaysOnTop(), [this] { setAlwaysOnTopAndStore (! isAlwaysOnTop()); });

    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

//==============================================================================
bool ToolBox::keyPressed (const juce::KeyPress& key)
{
    // Upper-casing lets "c" and "C" match alike; isCommandDown is Cmd on macOS and Ctrl elsewhere.
    const auto code = (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    const auto ctrl = key.getModifiers().isCommandDown();

    // Delete and backspace need no modifier and are always consumed; a node without a parent, such
    // as the root, is not removed.
    if (key.isKeyCode (juce::KeyPress::backspaceKey) || key.isKeyCode (juce::KeyPress::deleteKey))
    {
        auto selected = builder.getSelectedNode();

        if (auto parentNode = selected.getParent(); parentNode.isValid())
        {
            // Each removal is a separate undo step.
            undo.beginNewTransaction();
            parentNode.removeChild (selected, &undo);
        }

        return true;
    }

    if (! ctrl)
        return false;

    if (code == 'C')
    {
        // The selected node is copied as XML text, which the paste below reads back.
        if (const auto selected = builder.getSelectedNode(); selected.isValid())
            if (auto xml = selected.createXml())
                juce::SystemClipboard::copyTextToClipboard (xml->toString());

        return true;
    }

    if (code == 'V')
    {
        // Pasted text must parse as XML and make a valid tree, and a node must be selected; the
        // builder then receives the tree with the selected node as target.
        if (auto xml = juce::parseXML (juce::SystemClipboard::getTextFromClipboard()))
            if (auto pasted = juce::ValueTree::fromXml (*xml); pasted.isValid())
                if (const auto selected = builder.getSelectedNode(); selected.isValid())
                    builder.moveNodeInTree (pasted, selected, -1);

        return true;
    }

    if (code == 'Z')
    {
        // Shift with the command key redoes; without Shift it undoes.
        if (key.getModifiers().isShiftDown())
            undo.redo();
        else
            undo.undo();

        return true;
    }

    return false;
}

bool ToolBox::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Keys forwarded from the parent take the same path as the window's own.
    return keyPressed (key);
}

//==============================================================================
void ToolBox::mouseDown (const juce::MouseEvent& e)
{
    // Only a detached window can be dragged; docked it follows the parent.
    if (placement == Placement::detached)
        dragger.startDraggingComponent (this, e);
}

void ToolBox::mouseDrag (const juce::MouseEvent& e)
{
    if (placement == Placement::detached)
        dragger.dragComponent (this, e, nullptr);
}

void ToolBox::paint (juce::Graphics& g)
{
    g.fillAll (EditorColours::background);

    g.setColour (EditorColours::outline);
    g.drawRect (getLocalBounds(), 2);

    g.setColour (EditorColours::text);
    g.drawFittedText ("tavrin layout", getLocalBounds().withHeight (24), juce::Justification::centred, 1);
}

void ToolBox::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto inner = juce::jmax (0, width - 4);

    // Buttons are 24 pixels high, less in a window under 50 pixels high: a height of 30 gives 4.
    const auto rowHeight = juce::jmin (24, juce::jmax (0, height - 26));
    // Each button is a fifth of the inner width: 300 wide gives 296 inner and 59 per button, at x
    // 2, 61, 120 and 179.
    const auto buttonWidth = inner / 5;
    auto x = 2;

    for (auto* button : { &fileButton, &viewButton, &undoButton, &editButton })
    {
        button->setBounds (x, 24, buttonWidth, rowHeight);
        x += buttonWidth;
    }

    const auto top = 24 + rowHeight;
    juce::Component* stack[] = { &treeEditor, &divider1, &propertiesEditor, &divider3, &palette };
    // The five-item stack fills the rest below the buttons, vertically; a window 700 high leaves
    // 650 pixels from y 48.
    layout.layOutComponents (stack, 5, 2, top, inner, juce::jmax (0, height - 2 - top), true, true);

    resizeCorner.setBounds (width - 20, height - 20, 20, 20);
}

void ToolBox::timerCallback (int timerId)
{
    // The single timer callback routes by ID: placement polling and autosave run on separate
    // intervals.
    if (timerId == placementTimer)
        followParent();
    else if (timerId == autosaveTimer)
        autosave();
}

} // namespace tavrin
