/*
 * Exercises the layout editor's tool box through an EditedWindow fixture. It covers saving and
 * loading layout files, the last location and the autosave copy kept beside it, keyboard editing,
 * docking beside the parent window, the stored placement, the pixel layout of buttons and panes,
 * and the file dialogs shown over the edited window. Each test builds its own window, and file
 * tests work inside a TempFolder that is removed when the test ends. Loads are checked against a
 * copy of the builder's GUI tree taken earlier and by looking items up by id, so both the tree and
 * the built items are covered.
 */
#include "EditorFixture.h"

#include "layout/editor/ColourPropertyComponents.h"
#include "layout/editor/FileBrowserDialog.h"
#include "layout/engine/EditorProperties.h"

namespace tavrin::test
{
namespace
{

// A scratch directory for one test: the constructor creates a directory at a temporary file name,
// and the destructor deletes it with everything written inside.
struct TempFolder
{
    TempFolder()   { folder.createDirectory(); }
    ~TempFolder()  { folder.deleteRecursively(); }

    // createTempFile only picks an unused name under the system temp folder; the constructor is
    // what turns that name into a directory.
    juce::File folder { juce::File::createTempFile ("toolbox-files") };
};

// Parses a file written by the tool box back into a tree. A missing or unparsable file gives an
// invalid ValueTree, which fails any equivalence check against a real layout.
juce::ValueTree readLayoutFile (const juce::File& file)
{
    if (auto xml = juce::parseXML (file.loadFileAsString()))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

//==============================================================================
TEST (ToolBoxFiles, ASavedLayoutLoadsBackAsTheSameTree)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("panel.xml");
    juce::ValueTree saved;

    {
        // The window lives in its own scope, so the saved tree is copied before the window and its
        // builder are destroyed.
        EditedWindow<> w;
        // A caption with multi-byte UTF-8 text checks that the save and load round trip keeps
        // non-ASCII characters.
        w.node ("gain").setProperty (IDs::caption, juce::String::fromUTF8 ("Gain \xe5\xa2\x9e\xe7\x9b\x8a"), nullptr);
        ASSERT_TRUE (w.toolBox->saveGUI (file));
        saved = w.builder.getGuiTree().createCopy();
    }

    // The framework's default text form, UTF-8, closed by one zero byte.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The length leaves out the final byte, so the terminating zero checked below is not read into
    // the string.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize() - 1);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);

    // The second window starts from a different one-view layout, so the load must replace it
    // rather than merge: the old id must disappear and the saved one appear.
    EditedWindow<> other ("<layout><View id=\"other\"/></layout>");
    other.toolBox->loadGUI (file);

    EXPECT_TRUE (other.builder.getGuiTree().isEquivalentTo (saved));
    EXPECT_EQ (other.builder.findItemById ("other"), nullptr);
    ASSERT_NE (other.builder.findItemById ("gain"), nullptr);
    // After loading, the root item's config node, the builder's root view and the tree pane all
    // refer to the same node of the new tree.
    EXPECT_EQ (other.builder.getRootItem()->getConfigNode(), other.builder.getRootViewNode());
    EXPECT_EQ (other.toolBox->getTreeEditor().getShownTree(), other.builder.getRootViewNode());
    EXPECT_EQ (other.toolBox->getLastLocation(), file);
    // The autosave name is the saved file's name with .sav inserted before the extension, in the
    // same folder: panel.xml gives panel.sav.xml.
    EXPECT_EQ (other.toolBox->getAutosaveFile(), temp.folder.getChildFile ("panel.sav.xml"));
}

// After a load the properties editor edits the loaded document: its Style, and no node
// of the replaced one (neither the selected node nor a style entry shown from the menu).
TEST (ToolBoxFiles, TheViewsEditTheLoadedDocument)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("labels.xml");
    file.replaceWithText (R"(<layout><Styles><Style name="labels"><Types><Label/></Types></Style></Styles>)"
                          R"(<View id="loaded"><Label id="fresh"/></View></layout>)");

    EditedWindow<> w;
    auto& properties = w.toolBox->getPropertiesEditor();
    const auto oldStyle = w.builder.getStylesheet().getCurrentStyle();

    // Two kinds of shown node are tested. One sits inside the root view and is reached through the
    // tool box's selection. The other is a style's Types entry, which is not under the root view
    // and so is shown directly in the properties editor.
    const juce::ValueTree oldShown[] = { w.node ("gain"), oldStyle.getChildWithName ("Types").getChild (0) };

    for (const auto& shown : oldShown)
    {
        ASSERT_TRUE (shown.isValid());

        if (shown.isAChildOf (w.builder.getRootViewNode()))
            w.toolBox->setSelectedNode (shown);
        else
            properties.showNode (shown);

        ASSERT_EQ (properties.getShownNode(), shown);
        // On the second pass the same file is loaded again over the already loaded document, and
        // it must still clear what is shown.
        w.toolBox->loadGUI (file);

        const auto style = w.builder.getStylesheet().getCurrentStyle();
        EXPECT_EQ (style["name"].toString(), "labels");
        EXPECT_EQ (properties.getStyle(), style);
        // The node's type is streamed so that a failure says which of the two cases left a stale
        // node shown.
        EXPECT_FALSE (properties.getShownNode().isValid()) << shown.getType().toString();
        EXPECT_FALSE (w.builder.getSelectedNode().isValid());
        EXPECT_EQ (properties.getStyleMenu().getText(), "Nothing selected");
        EXPECT_NE (w.builder.findItemById ("fresh"), nullptr);
    }
}

TEST (ToolBoxFiles, AFileThatIsNoLayoutOnlyBecomesTheLastLocation)
{
    TempFolder temp;
    // Three files that are not layouts: a Styles-only document, an unclosed element, and a path
    // that is never written.
    const struct { const char* name; const char* content; } cases[] = {
        { "styles.xml",  "<Styles><Style name=\"x\"/></Styles>" },
        { "broken.xml",  "<layout><View>" },
        { "missing.xml", nullptr },
    };

    for (const auto& c : cases)
    {
        EditedWindow<> w;
        const auto before = w.builder.getGuiTree().createCopy();
        const auto file = temp.folder.getChildFile (c.name);

        // A null content leaves the file absent, so loadGUI is given a path that does not exist.
        if (c.content != nullptr)
            file.replaceWithText (c.content);

        w.toolBox->loadGUI (file);

        // A load that cannot use the file leaves the tree as it was, yet the last location and the
        // autosave folder still move to the chosen file.
        EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before)) << c.name;
        EXPECT_NE (w.builder.findItemById ("gain"), nullptr) << c.name;
        EXPECT_EQ (w.toolBox->getLastLocation(), file) << c.name;
        EXPECT_EQ (w.toolBox->getAutosaveFile().getParentDirectory(), temp.folder) << c.name;
    }
}

TEST (ToolBoxFiles, TheAutosaveFileSitsBesideTheLastLocation)
{
    TempFolder temp;
    EditedWindow<> w;
    const auto& folder = temp.folder;

    // An empty File is stored as it is, with no default name added.
    w.toolBox->setLastLocation (juce::File());
    EXPECT_EQ (w.toolBox->getLastLocation(), juce::File());

    // A directory becomes a file inside it named layout.xml, and its autosave is layout.sav.xml.
    w.toolBox->setLastLocation (folder);
    EXPECT_EQ (w.toolBox->getLastLocation(), folder.getChildFile ("layout.xml"));
    EXPECT_EQ (w.toolBox->getAutosaveFile(), folder.getChildFile ("layout.sav.xml"));

    // panel.sav.xml is already taken by a file the tool box did not write, so the autosave name
    // gets a (2) suffix instead of overwriting it.
    folder.getChildFile ("panel.sav.xml").replaceWithText ("taken");
    w.toolBox->setLastLocation (folder.getChildFile ("panel.xml"));
    EXPECT_EQ (w.toolBox->getAutosaveFile(), folder.getChildFile ("panel.sav(2).xml"));

    w.toolBox->autosave();
    EXPECT_TRUE (readLayoutFile (w.toolBox->getAutosaveFile()).isEquivalentTo (w.builder.getGuiTree()));

    // Choosing another location drops the old copy.
    const auto oldCopy = w.toolBox->getAutosaveFile();
    // Moving the location deletes the tool box's own copy, panel.sav(2).xml, but leaves the
    // unrelated panel.sav.xml in place.
    w.toolBox->setLastLocation (folder.getChildFile ("other.xml"));
    EXPECT_FALSE (oldCopy.exists());
    EXPECT_TRUE (folder.getChildFile ("panel.sav.xml").exists());
}

TEST (ToolBoxFiles, AFailedSaveKeepsTheAutosaveCopy)
{
    TempFolder temp;
    EditedWindow<> w;
    w.toolBox->setLastLocation (temp.folder.getChildFile ("panel.xml"));
    w.node ("gain").setProperty (IDs::caption, "edited", &w.builder.getUndoManager());
    // autosave writes the current tree beside panel.xml, so a copy exists before the save into a
    // missing folder is attempted.
    w.toolBox->autosave();

    const auto copy = w.toolBox->getAutosaveFile();
    ASSERT_TRUE (copy.existsAsFile());

    const auto unwritable = temp.folder.getChildFile ("no such folder").getChildFile ("panel.xml");
    // saveGUI reports failure because the parent folder does not exist. saveAndRemember then
    // records the path as the last location anyway.
    EXPECT_FALSE (w.toolBox->saveGUI (unwritable));
    w.toolBox->saveAndRemember (unwritable);

    EXPECT_FALSE (unwritable.exists());
    EXPECT_EQ (w.toolBox->getLastLocation(), unwritable);
    // After the failed save, the old autosave file is kept and stays in use, rather than being
    // replaced by one beside the unwritable path.
    EXPECT_TRUE (copy.existsAsFile());
    EXPECT_EQ (w.toolBox->getAutosaveFile(), copy);

    // It goes on being written, with the later edits.
    w.node ("gain").setProperty (IDs::caption, "edited again", &w.builder.getUndoManager());
    w.toolBox->autosave();
    // The copy is read back, and the caption is found by taking the first child at each of three
    // levels.
    EXPECT_EQ (readLayoutFile (copy).getChild (0).getChild (0).getChild (0)[IDs::caption].toString(), "edited again");

    // A save that works drops the copy for one beside the saved file.
    const auto saved = temp.folder.getChildFile ("saved.xml");
    // A save that succeeds deletes the previous copy and moves the autosave name beside the new
    // file: saved.xml gives saved.sav.xml.
    w.toolBox->saveAndRemember (saved);
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (copy.exists());
    EXPECT_EQ (w.toolBox->getAutosaveFile(), temp.folder.getChildFile ("saved.sav.xml"));
}

TEST (ToolBoxFiles, ClosingDeletesOnlyAnAutosaveThatHoldsNothingNew)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("panel.xml");
    juce::File copy;

    {
        // First case: the copy is autosaved right after a save, with no edits in between, so
        // destroying the window deletes it.
        EditedWindow<> w;
        w.toolBox->saveAndRemember (file);
        w.toolBox->autosave();
        copy = w.toolBox->getAutosaveFile();
        ASSERT_TRUE (copy.existsAsFile());
    }

    EXPECT_FALSE (copy.exists());

    {
        // Second case: an edit after the save means the copy holds something the saved file lacks,
        // so it survives the window's destruction.
        EditedWindow<> w;
        w.toolBox->saveAndRemember (file);
        w.node ("gain").setProperty (IDs::caption, "unsaved", &w.builder.getUndoManager());
        w.toolBox->autosave();
        copy = w.toolBox->getAutosaveFile();
    }

    EXPECT_TRUE (copy.existsAsFile());
}

TEST (ToolBoxFiles, ClearEmptiesTheRootViewUndoably)
{
    EditedWindow<> w;
    const auto before = w.builder.getGuiTree().createCopy();
    // clearLayout removes the root view's children and properties as one undoable step, so a
    // single undo restores the whole tree and its built items.
    w.toolBox->clearLayout();

    EXPECT_EQ (w.builder.getRootViewNode().getNumChildren(), 0);
    EXPECT_EQ (w.builder.getRootViewNode().getNumProperties(), 0);
    EXPECT_EQ (w.builder.findItemById ("gain"), nullptr);

    w.builder.getUndoManager().undo();
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
    EXPECT_NE (w.builder.findItemById ("gain"), nullptr);
}

//==============================================================================
TEST (ToolBoxKeys, DeleteCopyPasteUndoAndRedo)
{
    EditedWindow<> w;
    auto& box = *w.toolBox;
    // commandModifier is the platform's shortcut modifier, so these presses stand for the usual
    // copy, paste, undo and redo shortcuts.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto before = w.builder.getGuiTree().createCopy();

    // Without a selection delete and copy do nothing, but are handled.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
    // A plain c and a shift-Z carry no command modifier, so the tool box leaves them unhandled and
    // returns false.
    EXPECT_FALSE (box.keyPressed (juce::KeyPress ('c', {}, 'c')));
    EXPECT_FALSE (box.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z')));

    // Copy a node, paste it before the selected one.
    w.builder.selectNode (w.node ("pixels"));
    EXPECT_TRUE (box.keyPressed (juce::KeyPress ('C', ctrl, 0)));
    w.builder.selectNode (w.node ("gain"));
    // Paste inserts the copy before the selected node. gain was the panel's first child, so the
    // panel goes from 3 to 4 children with pixels at index 0.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress ('V', ctrl, 0)));
    auto panel = w.node ("panel");
    ASSERT_EQ (panel.getNumChildren(), 4);
    EXPECT_EQ (panel.getChild (0)[IDs::id].toString(), "pixels");

    // Command-Z undoes the paste and command-shift-Z redoes it, each checked by counting the
    // panel's children.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress ('Z', ctrl, 0)));
    EXPECT_EQ (panel.getNumChildren(), 3);
    EXPECT_TRUE (box.keyPressed (juce::KeyPress ('Z', ctrl | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (panel.getNumChildren(), 4);

    // Keys pressed in the edited window reach the tool box.
    w.builder.getUndoManager().undo();
    w.builder.selectNode (w.builder.getRootViewNode());
    auto rootView = w.builder.getRootViewNode();
    w.toolBox->setSelectedNode (w.node ("deep"));   // opens the rows down to it
    // The row count with deep's path open is kept so the test can check that undo reopens the same
    // rows.
    const auto rowsBefore = w.toolBox->getTreeEditor().getTreeView().getNumRowsInTree();
    ASSERT_GT (rowsBefore, 3);
    w.builder.selectNode (rootView);
    // Backspace is passed with the edited window as its origin. With the root view selected, it
    // deletes the whole View from the GUI tree, leaving the tree pane with no root item.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), &w.window));
    EXPECT_FALSE (w.builder.getGuiTree().getChildWithName (IDs::view).isValid());

    auto& tree = w.toolBox->getTreeEditor().getTreeView();
    EXPECT_EQ (tree.getRootItem(), nullptr);

    // The tree pane shows the View again, with its rows open as they were.
    w.builder.getUndoManager().undo();
    // Comparing ValueTrees compares the shared object, so this checks that undo puts back the very
    // same View node, not an equal copy.
    EXPECT_EQ (w.builder.getGuiTree().getChildWithName (IDs::view), rootView);
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
    EXPECT_EQ (w.toolBox->getTreeEditor().getShownTree(), rootView);
    ASSERT_NE (tree.getRootItem(), nullptr);
    EXPECT_EQ (tree.getNumRowsInTree(), rowsBefore);
    // After undo, the selected row is still the deep label, so the selection survives the delete
    // and the undo.
    auto* selectedRow = dynamic_cast<GUITreeEditor::GuiTreeItem*> (tree.getSelectedItem (0));
    ASSERT_NE (selectedRow, nullptr);
    EXPECT_EQ (selectedRow->getNode()[IDs::id].toString(), "deep");
}

//==============================================================================
TEST (ToolBoxPlacement, DockedBesideTheParentWindow)
{
    EditedWindow<> w;
    w.window.setBounds (300, 200, 800, 600);

    // The window is at x 300 with width 800. Docked right, the box starts at the window's right
    // edge, 300 + 800 = 1100. Docked left, it ends at the window's left edge, 300 − 280 = 20. Both
    // cases keep the window's top, 200, and a 280 by 540 size.
    const struct { ToolBox::Placement placement; juce::Rectangle<int> expected; } cases[] = {
        { ToolBox::Placement::right, { 1100, 200, 280, 540 } },
        { ToolBox::Placement::left,  {   20, 200, 280, 540 } },
    };

    for (const auto& c : cases)
    {
        w.toolBox->setToolboxPosition (c.placement);
        // The placement timer is fired directly, so the docking is applied at once within the
        // test.
        w.toolBox->timerCallback (ToolBox::placementTimer);
        EXPECT_EQ (w.toolBox->getBounds(), c.expected);
        EXPECT_FALSE (w.toolBox->getResizeCorner().isVisible());
    }

    // Detached it stays where it is, and can be resized.
    w.toolBox->setToolboxPosition (ToolBox::Placement::detached);
    // The window moves to the origin, but the detached box keeps the last docked bounds (the left
    // case) and shows its resize corner.
    w.window.setBounds (0, 0, 400, 300);
    w.toolBox->timerCallback (ToolBox::placementTimer);
    EXPECT_EQ (w.toolBox->getBounds(), cases[1].expected);
    EXPECT_TRUE (w.toolBox->getResizeCorner().isVisible());
}

// The tool box read the settings file before a colour panel saved its swatches there:
// storing its placement afterwards keeps them.
TEST (ToolBoxPlacement, StoringThePlacementKeepsTheSwatchesAPanelSaved)
{
    EditedWindow<> w;
    w.toolBox->setToolboxPosition (ToolBox::Placement::left);

    {
        SwatchColourSelector selector;
        // The colour panel writes swatch 5 into the settings file after the tool box has already
        // read that file.
        selector.setSwatchColour (5, juce::Colour (0x40123456));
    }

    // The test checks that storing the placement does not write the tool box's older reading back
    // over the new swatch.
    w.toolBox->setToolboxPosition (ToolBox::Placement::right);

    SwatchColourSelector reopened;
    EXPECT_EQ (reopened.getSwatchColour (5), juce::Colour (0x40123456));
    // Puts left back as the stored placement, because later windows read the stored value.
    w.toolBox->setToolboxPosition (ToolBox::Placement::left);
}

TEST (ToolBoxPlacement, TheStoredPlacementIsReadBackWithoutShowingTheCorner)
{
    {
        EditedWindow<> w;
        // The placement is stored and outlives this window.
        w.toolBox->setToolboxPosition (ToolBox::Placement::detached);
    }

    EditedWindow<> w;
    EXPECT_EQ (w.toolBox->getToolboxPosition(), ToolBox::Placement::detached);
    // Read back from storage, the box is detached, but the corner stays hidden until the placement
    // is set explicitly.
    EXPECT_FALSE (w.toolBox->getResizeCorner().isVisible());

    w.toolBox->setToolboxPosition (ToolBox::Placement::detached);
    EXPECT_TRUE (w.toolBox->getResizeCorner().isVisible());
    // Puts left back as the stored placement for the windows that follow.
    w.toolBox->setToolboxPosition (ToolBox::Placement::left);
}

TEST (ToolBoxLayout, ButtonsAndPanesFollowTheSize)
{
    EditedWindow<> w;
    auto& box = *w.toolBox;
    box.setSize (300, 700);

    // w = 296: four buttons of 59 from x 2, the last fifth empty.
    EXPECT_EQ (box.getFileButton().getBounds(), juce::Rectangle<int> (2, 24, 59, 24));
    // The edit button is the fourth: x = 2 + 3 × 59 = 179.
    EXPECT_EQ (box.getEditButton().getBounds(), juce::Rectangle<int> (2 + 3 * 59, 24, 59, 24));

    const auto tree = box.getTreeEditor().getBounds();
    const auto props = box.getPropertiesEditor().getBounds();
    const auto palette = box.getPalette().getBounds();
    // The panes stack below the button row, which ends at y 48, with a 6-pixel gap between each
    // pane.
    EXPECT_EQ (tree.getY(), 48);
    EXPECT_EQ (props.getY(), tree.getBottom() + 6);
    EXPECT_EQ (palette.getY(), props.getBottom() + 6);
    EXPECT_NEAR (palette.getBottom(), 698, 1);   // the layout manager's rounding
    // The tree pane is given more height than the properties pane.
    EXPECT_GT (tree.getHeight(), props.getHeight());
    // The resize corner is the 20 by 20 square at the bottom right: 300 − 20 = 280 and 700 − 20 =
    // 680.
    EXPECT_EQ (box.getResizeCorner().getBounds(), juce::Rectangle<int> (280, 680, 20, 20));
}

} // namespace
} // namespace tavrin::test

namespace tavrin::test
{
namespace
{

// Returns the first direct child of the window that is a FileBrowserDialog, or null when none is
// there. The dialogs are found among the edited window's children.
FileBrowserDialog* shownDialog (juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* dialog = dynamic_cast<FileBrowserDialog*> (child))
            return dialog;

    return nullptr;
}

TEST (ToolBoxDialogs, SaveAndLoadThroughTheDialogsOverTheLayout)
{
    TempFolder temp;
    EditedWindow<> w;
    w.toolBox->setLastLocation (temp.folder.getChildFile ("first.xml"));

    w.toolBox->openSaveDialog();
    auto* dialog = shownDialog (w.window);
    ASSERT_NE (dialog, nullptr);
    // The dialog covers the whole window, and its box sits inside it.
    EXPECT_EQ (dialog->getBounds(), w.window.getLocalBounds());
    EXPECT_EQ (dialog->getAcceptButton().getButtonText(), "Save");

    // The box: x 80, y 75, 240 by 150; the buttons in its bottom row, inset by 20.
    EXPECT_EQ (dialog->getAcceptButton().getBounds(), juce::Rectangle<int> (200, 199, 100, 26));
    // Accept's right edge is 80 + 240 − 20 = 300. Both buttons end at the box's bottom, 199 + 26 =
    // 225 = 75 + 150. Cancel ends 10 pixels left of accept.
    EXPECT_EQ (dialog->getCancelButton().getBounds(), juce::Rectangle<int> (100, 199, 90, 26));
    // The browser fills the box above the buttons, ending at 75 + 114 = 189, which is 10 pixels
    // above the button row.
    EXPECT_EQ (dialog->getBrowser().getBounds(), juce::Rectangle<int> (80, 75, 240, 114));

    dialog->getBrowser().setFileName ("saved.xml");
    dialog->getAcceptButton().triggerClick();
    // Pending messages are delivered before the checks, so anything the click queued has run.
    dispatchPendingMessages();

    const auto saved = temp.folder.getChildFile ("saved.xml");
    EXPECT_EQ (shownDialog (w.window), nullptr);
    EXPECT_TRUE (readLayoutFile (saved).isEquivalentTo (w.builder.getGuiTree()));
    EXPECT_EQ (w.toolBox->getLastLocation(), saved);

    // Loading replaces the tree and the items; cancel closes the dialog and does nothing.
    w.toolBox->clearLayout();
    w.toolBox->openLoadDialog();
    ASSERT_NE (shownDialog (w.window), nullptr);
    shownDialog (w.window)->getCancelButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (shownDialog (w.window), nullptr);
    // Cancelling leaves the cleared layout in place: gain is still absent.
    EXPECT_EQ (w.builder.findItemById ("gain"), nullptr);

    w.toolBox->openLoadDialog();
    dialog = shownDialog (w.window);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getAcceptButton().getButtonText(), "Load");
    dialog->getBrowser().setFileName ("saved.xml");
    dialog->getAcceptButton().triggerClick();
    dispatchPendingMessages();

    EXPECT_EQ (shownDialog (w.window), nullptr);
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (readLayoutFile (saved)));
    EXPECT_NE (w.builder.findItemById ("gain"), nullptr);
}

} // namespace
} // namespace tavrin::test
