#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

class GuiBuilder;

/**
    The top pane of the tool box: a tree view of the layout's root "View" and everything
    below it. A row shows a node's element name with its "id" and "caption"; selecting a
    row selects the node in the builder; rows dragged onto "View" rows move nodes, and
    palette entries dropped onto them insert new nodes.

    Every change of the layout rebuilds the whole tree, keeping which rows were open, the
    scroll position and the selection (by the rows' unique names, which are made of
    element names and child indices, not ids).

    @see ToolBox, Palette, GuiBuilder::moveNodeInTree
*/
class GUITreeEditor  : public juce::Component,
                       public juce::ValueTree::Listener
{
public:
    explicit GUITreeEditor (GuiBuilder& builder);
    ~GUITreeEditor() override;

    //==============================================================================
    /** Shows the builder's root "View" (an empty tree when there is none), and follows
        the GUI tree from then on: a root "View" that is taken away or comes back (a
        delete, its undo) is shown as it goes and comes. */
    void updateTree();

    /** Shows a tree, keeping the openness, scroll position and selection of the rows.
        After an empty pane the rows open as they were before it emptied; the selection
        comes back only in the same tree (in another document the row of that name
        stands for a node nobody chose). */
    void setValueTree (const juce::ValueTree& tree);

    /** Opens the rows down to a node's row and selects it, without selecting the node
        in the builder again. Nothing for the shown root itself or a node outside it. */
    void selectNode (const juce::ValueTree& node);

    juce::TreeView& getTreeView() noexcept             { return treeView; }
    const juce::ValueTree& getShownTree() const noexcept   { return shownTree; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override;

    //==============================================================================
    /** One row: one node of the layout. */
    class GuiTreeItem  : public juce::TreeViewItem
    {
    public:
        GuiTreeItem (GuiBuilder& builder, const juce::ValueTree& node);

        bool mightContainSubItems() override;
        juce::String getUniqueName() const override;
        void itemOpennessChanged (bool isNowOpen) override;
        int getItemWidth() const override;
        int getItemHeight() const override;
        bool canBeSelected() const override;
        std::unique_ptr<juce::Component> createItemComponent() override;
        void paintItem (juce::Graphics&, int width, int height) override;
        bool customComponentUsesTreeViewMouseHandler() const override;
        void itemSelectionChanged (bool isNowSelected) override;
        juce::var getDragSourceDescription() override;
        bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override;
        void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex) override;

        const juce::ValueTree& getNode() const noexcept    { return node; }

        /** The text the row shows: element name, " (id)" and ": caption". */
        juce::String getRowText() const;

    private:
        GuiBuilder& builder;
        juce::ValueTree node;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiTreeItem)
    };

private:
    /** Listens to the GUI tree for its root "View" going and coming. (The editor itself
        listens to the shown View: a listener of the GUI tree hears every change below
        it, so this one ignores all but its own children.) */
    struct GuiTreeWatch  : public juce::ValueTree::Listener
    {
        explicit GuiTreeWatch (GUITreeEditor& e) : editor (e) {}

        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
        void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;

        GUITreeEditor& editor;
    };

    GuiBuilder& builder;
    juce::UndoManager& undo;
    juce::ValueTree shownTree;
    std::unique_ptr<GuiTreeItem> rootItem;
    juce::TreeView treeView;

    juce::ValueTree guiTree;
    GuiTreeWatch guiTreeWatch { *this };

    // The rows as they were when a tree was last shown, for when one is shown again.
    std::unique_ptr<juce::XmlElement> lastOpenness;
    juce::String lastRootName;
    juce::ValueTree lastShownTree;

    /** Gives the rows of a saved openness state that were named under the root row's old
        name its new one. */
    static void renameRows (juce::XmlElement& openness, const juce::String& oldRootName, const juce::String& newRootName);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUITreeEditor)
};

} // namespace tavrin
