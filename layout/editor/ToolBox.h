#pragma once

#include "layout/editor/GUITreeEditor.h"
#include "layout/editor/Palette.h"
#include "layout/editor/PropertiesEditor.h"
#include "layout/engine/EditorProperties.h"
#include "layout/engine/GuiBuilder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

//==============================================================================
/**
    The window of the layout editor: a small top-level window beside the window that shows
    a layout, with a row of buttons (file menu, view menu, undo, edit switch) over the GUI
    tree, the properties editor and the palette, stacked with draggable dividers.

    It loads and saves layout files, keeps an autosave copy beside the last location,
    follows its parent window while docked on its left or right, and switches the
    builder's edit mode. Keys pressed in the parent window reach it too (delete, copy,
    paste, undo, redo).

    The builder owns it once attached:

    @code
    builder.attachEditor (std::make_unique<tavrin::ToolBox> (topLevelWindow, builder));
    @endcode

    Message thread only.

    @see GUITreeEditor, Palette, PropertiesEditor, FileBrowserDialog, GuiBuilder
*/
class ToolBox  : public juce::Component,
                 public juce::DragAndDropContainer,
                 public juce::KeyListener,
                 public juce::MultiTimer,
                 public GuiBuilder::Editor
{
public:
    using Placement = EditorProperties::Placement;

    enum TimerIds
    {
        placementTimer = 1,
        autosaveTimer  = 2
    };

    ToolBox (juce::Component* parent, GuiBuilder& builder);
    ~ToolBox() override;

    /** The storage parameters of the editor's properties file. */
    static juce::PropertiesFile::Options makePropertiesOptions();

    //==============================================================================
    /** The builder's components follow the GUI tree (a replaced one is built anew, and
        its selection dropped), then the views: tree, properties editor's Style (a node
        of a replaced document is no longer shown), palette. */
    void refreshAfterReload() override;

    /** The tree shows the node's row and the properties editor the node. */
    void showSelectedNode (const juce::ValueTree& node) override;

    void setToolboxPosition (Placement placement);
    Placement getToolboxPosition() const noexcept       { return placement; }

    /** Where the next dialog opens and the autosave copy goes (a folder means its
        "layout.xml"); an empty path changes nothing. */
    void setLastLocation (juce::File file);
    juce::File getLastLocation() const                  { return lastLocation; }
    juce::File getAutosaveFile() const                  { return autoSaveFile; }

    /** Reads a layout file; one whose root is not "layout" is ignored. Either way the
        file becomes the last location. */
    void loadGUI (const juce::File& file);

    /** Writes the GUI tree to a file (through a temporary file beside it); false leaves
        the file as it was. */
    bool saveGUI (const juce::File& file);

    /** Saves to a file, which becomes the last location. A save that fails keeps the
        autosave copy where it is and goes on writing it: it is then the only copy of
        the edits. */
    void saveAndRemember (const juce::File& file);

    /** Writes the autosave copy (what timer 2 does every 10 seconds). */
    void autosave();

    /** Selects a node everywhere: its tree row, the properties editor, the builder. */
    void setSelectedNode (const juce::ValueTree& node);
    void setNodeToEdit (const juce::ValueTree& node);

    /** Empties the root "View" (undoably) and rebuilds. */
    void clearLayout();

    void openLoadDialog();
    void openSaveDialog();
    void openFileDialog (const juce::String& actionText, int browserFlags, void (ToolBox::*useChosenFile) (const juce::File&));

    //==============================================================================
    GUITreeEditor& getTreeEditor() noexcept             { return treeEditor; }
    PropertiesEditor& getPropertiesEditor() noexcept    { return propertiesEditor; }
    Palette& getPalette() noexcept                      { return palette; }
    juce::TextButton& getFileButton() noexcept          { return fileButton; }
    juce::TextButton& getViewButton() noexcept          { return viewButton; }
    juce::TextButton& getUndoButton() noexcept          { return undoButton; }
    juce::TextButton& getEditButton() noexcept          { return editButton; }
    juce::ResizableCornerComponent& getResizeCorner() noexcept   { return resizeCorner; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    void timerCallback (int timerId) override;

private:
    //==============================================================================
    void showFileMenu();
    void showViewMenu();
    void setAlwaysOnTopAndStore (bool onTop);
    void followParent();
    void rememberLocation (juce::File file, bool keepAutosave);

    juce::WeakReference<juce::Component> parent;
    GuiBuilder& builder;
    juce::UndoManager& undo;
    juce::ApplicationProperties properties;

    juce::TextButton fileButton, viewButton, undoButton, editButton;
    Placement placement = Placement::left;

    GUITreeEditor treeEditor;
    PropertiesEditor propertiesEditor;
    Palette palette;

    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar divider1 { &layout, 1, false };
    juce::StretchableLayoutResizerBar divider3 { &layout, 3, false };

    juce::File lastLocation;
    juce::File autoSaveFile;

    juce::ResizableCornerComponent resizeCorner { this, nullptr };
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolBox)
};

} // namespace tavrin
