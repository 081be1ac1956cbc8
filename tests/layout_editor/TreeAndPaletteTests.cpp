/*
 * Checks the tool box's palette of node types and its tree pane over the GUI tree, working on the
 * rows as the editor builds them. The palette lists View first and then the builder's registered
 * types. Each entry's drag description is the XML of an empty node of that type, which a View row
 * accepts on drop. Tree rows show type, id and caption, and they are rebuilt on changes with open
 * rows and the selection kept. A row's selection is passed on to the builder, and a "selected"
 * drag dropped on a View row moves the builder's selected node.
 */
#include "EditorFixture.h"

#include "layout/editor/GUITreeEditor.h"
#include "layout/editor/Palette.h"

namespace tavrin::test
{
namespace
{

using Row = GUITreeEditor::GuiTreeItem;

/** The row of a node, opening the rows above it. */
Row* rowFor (GUITreeEditor& editor, const juce::ValueTree& node)
{
    // Selecting through the editor opens the rows on the node's path. The result is null when
    // nothing ends up selected or the row is not a GuiTreeItem.
    editor.selectNode (node);
    return dynamic_cast<Row*> (editor.getTreeView().getSelectedItem (0));
}

Row* rootRow (GUITreeEditor& editor)
{
    // The root row stands for the builder's root View node.
    return dynamic_cast<Row*> (editor.getTreeView().getRootItem());
}

//==============================================================================
TEST (Palette, ListsViewAndEveryRegisteredType)
{
    EditedWindow<> w;
    auto& palette = w.toolBox->getPalette();
    auto* model = dynamic_cast<Palette::PaletteListModel*> (palette.getListBox().getModel());
    ASSERT_NE (model, nullptr);

    // 17 rows: View plus the types the builder already has registered, with names holding them in
    // row order.
    ASSERT_EQ (model->getNumRows(), 17);
    EXPECT_EQ (model->names[0], "View");
    EXPECT_EQ (model->names[1], "ComboBox");
    EXPECT_EQ (model->names[16], "XYDragComponent");

    // A type registered later shows after the next refresh.
    w.builder.registerFactory ("Zzz", [] (GuiBuilder&, const juce::ValueTree&) -> std::unique_ptr<GuiItem> { return {}; });
    // The model keeps its names until refreshAfterReload rebuilds them, so the count goes from 17
    // to 18 only after the refresh.
    EXPECT_EQ (model->getNumRows(), 17);
    w.toolBox->refreshAfterReload();
    EXPECT_EQ (model->getNumRows(), 18);

    juce::SparseSet<int> rows;
    // The range 12 to 13 is half-open, so it selects row 12 alone, which is Slider.
    rows.addRange ({ 12, 13 });
    EXPECT_EQ (model->names[12], "Slider");
    auto xml = juce::parseXML (model->getDragSourceDescription (rows).toString());
    ASSERT_NE (xml, nullptr);
    const auto tree = juce::ValueTree::fromXml (*xml);
    EXPECT_TRUE (tree.hasType ("Slider"));
    // The dragged node is empty: it has the type only, with no properties or children.
    EXPECT_EQ (tree.getNumProperties(), 0);
    EXPECT_EQ (tree.getNumChildren(), 0);

    // With no row selected, the description falls back to a View node.
    EXPECT_TRUE (juce::ValueTree::fromXml (*juce::parseXML (model->getDragSourceDescription ({}).toString())).hasType ("View"));
}

TEST (Palette, ADroppedEntryInsertsAnEmptyNodeAndUndoRemovesIt)
{
    EditedWindow<> w;
    auto& editor = w.toolBox->getTreeEditor();
    auto* model = dynamic_cast<Palette::PaletteListModel*> (w.toolBox->getPalette().getListBox().getModel());
    juce::SparseSet<int> sliderRow;
    sliderRow.addRange ({ 12, 13 });
    const auto description = model->getDragSourceDescription (sliderRow).toString();

    auto* innerRow = rowFor (editor, w.node ("inner"));
    ASSERT_NE (innerRow, nullptr);
    ASSERT_TRUE (innerRow->isInterestedInDragSource (dragOf (description)));
    // Dropping at insert index 0 puts the new Slider before inner's only child, deep, giving 2
    // children. One undo removes it again.
    innerRow->itemDropped (dragOf (description), 0);

    auto inner = w.node ("inner");
    ASSERT_EQ (inner.getNumChildren(), 2);
    EXPECT_TRUE (inner.getChild (0).hasType ("Slider"));
    EXPECT_EQ (inner.getChild (0).getNumProperties(), 0);

    ASSERT_TRUE (w.builder.getUndoManager().undo());
    EXPECT_EQ (inner.getNumChildren(), 1);
    EXPECT_EQ (inner.getChild (0)[IDs::id].toString(), "deep");
}

//==============================================================================
TEST (GuiTree, RowsShowNamesIdsAndCaptions)
{
    EditedWindow<> w;
    auto& editor = w.toolBox->getTreeEditor();

    auto* root = rootRow (editor);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getUniqueName(), "View(0)");   // "Styles" comes after the view

    // Row text is the type with the id in brackets, and the deep Label's row also ends with ": ".
    // The unique name joins each level's type and number with |.
    const struct { const char* id; const char* text; const char* uniqueName; } cases[] = {
        { "panel", "View (panel)",   "View(0)|View(0)" },
        { "gain",  "Slider (gain)",  "View(0)|View(0)|Slider(0)" },
        { "deep",  "Label (deep): ", "View(0)|View(0)|View(2)|Label(0)" },
    };

    for (const auto& c : cases)
    {
        auto* row = rowFor (editor, w.node (c.id));
        ASSERT_NE (row, nullptr) << c.id;
        EXPECT_EQ (row->getNode(), w.node (c.id));
        EXPECT_EQ (row->getRowText(), c.text);
        EXPECT_EQ (row->getUniqueName(), c.uniqueName);
    }

    // Selecting the deep row opened every row on its path; the root view selects nothing.
    EXPECT_TRUE (rowFor (editor, w.node ("deep"))->getParentItem()->isOpen());
    editor.getTreeView().clearSelectedItems();
    editor.selectNode (w.builder.getRootViewNode());
    EXPECT_EQ (editor.getTreeView().getNumSelectedItems(), 0);
}

TEST (GuiTree, ChangesRebuildTheTreeKeepingOpenRowsAndSelection)
{
    EditedWindow<> w;
    auto& editor = w.toolBox->getTreeEditor();
    ASSERT_NE (rowFor (editor, w.node ("deep")), nullptr);

    // Changing the id through the undo manager rebuilds the tree. The row found afterwards is a
    // new object in the same place, still selected and with its parent open.
    w.node ("deep").setProperty (IDs::id, "renamed", &w.builder.getUndoManager());

    auto* selected = dynamic_cast<Row*> (editor.getTreeView().getSelectedItem (0));
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->getRowText(), "Label (renamed): ");   // a new row in the old one's place
    EXPECT_TRUE (selected->getParentItem()->isOpen());
}

TEST (GuiTree, SelectingARowSelectsTheNodeAndItsItem)
{
    EditedWindow<> w;
    w.builder.setEditMode (true);
    auto& editor = w.toolBox->getTreeEditor();

    editor.selectNode (w.node ("gain"));
    auto* row = editor.getTreeView().getSelectedItem (0);
    ASSERT_NE (row, nullptr);
    EXPECT_NE (w.builder.getSelectedNode(), w.node ("gain"));   // showing a row selects nothing

    // Both calls notify. The row is deselected first so that the second call changes its state,
    // and only that change reaches the builder and the properties editor.
    row->setSelected (false, true);
    row->setSelected (true, true);
    EXPECT_EQ (w.builder.getSelectedNode(), w.node ("gain"));
    EXPECT_EQ (w.toolBox->getPropertiesEditor().getShownNode(), w.node ("gain"));
}

TEST (GuiTree, DraggedRowsMoveOntoViewsButNotIntoThemselves)
{
    EditedWindow<> w;
    auto& editor = w.toolBox->getTreeEditor();
    // A "selected" description stands for the builder's current selection rather than a palette
    // entry.
    const auto selected = dragOf ("selected");

    // A row is interested only when it stands for a "View".
    EXPECT_FALSE (rowFor (editor, w.node ("gain"))->isInterestedInDragSource (selected));
    EXPECT_TRUE (rowFor (editor, w.node ("flex"))->isInterestedInDragSource (selected));

    // The panel dragged onto the view inside it: nothing changes.
    const auto before = w.builder.getGuiTree().createCopy();
    w.builder.selectNode (w.node ("panel"));
    // inner lies inside panel, so dropping panel on it would put the panel into itself. The drop
    // is ignored, and the tree and items stay unchanged.
    rowFor (editor, w.node ("inner"))->itemDropped (selected, 0);
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
    EXPECT_NE (w.builder.findItemById ("deep"), nullptr);

    // The slider dragged onto the flex view, at index 0: it moves, one undoable step.
    w.builder.selectNode (w.node ("gain"));
    rowFor (editor, w.node ("flex"))->itemDropped (selected, 0);
    EXPECT_EQ (w.node ("flex").getChild (0)[IDs::id].toString(), "gain");
    // gain has left panel, whose 3 children become 2.
    EXPECT_EQ (w.node ("panel").getNumChildren(), 2);

    ASSERT_TRUE (w.builder.getUndoManager().undo());
    EXPECT_TRUE (w.builder.getGuiTree().isEquivalentTo (before));
}

} // namespace
} // namespace tavrin::test
