// A window that shows a layout, with the layout editor's tool box beside it: the host of
// the tests that drive the editor with real mouse input.
//
//     layout_editor_host <layout file> <state file>
//
// What the user sees is reported in the state file, "key=value" lines rewritten whenever
// they change: the edit switch, the selected node, the number of finished drags, the layout as one-line XML, and the
// screen rectangles (x y w h) of the items, the tool box buttons, the GUI tree rows and
// the palette rows in view, so a test can aim its clicks and wait on what happened. The
// pointer's last handled position (screen x,y) and the number of handled button releases
// tell a test when the host has handled its input. Also: the node the properties editor
// shows and whether it belongs to the document held, the entries of its style menu, the
// load or save dialog over the layout, open menus and alert windows.
//
// The layout file is the tool box's last location, as it would be for a designer who
// opened it: the dialogs start there.

#include "layout/editor/FileBrowserDialog.h"
#include "layout/editor/ToolBox.h"
#include "layout/engine/Container.h"

#include "HostReport.h"     // last: it brings in Xlib, whose macros clash with the framework's names

namespace
{

using hostreport::screenRect;

juce::String nodeName (const juce::ValueTree& node)
{
    if (! node.isValid())
        return {};

    const auto id = node.getProperty ("id").toString();
    return id.isNotEmpty() ? id : node.getType().toString();
}

//==============================================================================
/** The tool box, counting the drags that have ended (their drag image is gone). */
class HostToolBox  : public tavrin::ToolBox
{
public:
    using tavrin::ToolBox::ToolBox;

    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override
    {
        ++dragsEnded;
    }

    int dragsEnded = 0;
};

//==============================================================================
class HostContent  : public juce::Component,
                     private juce::Timer
{
public:
    HostContent (const juce::File& layoutFileToEdit, const juce::File& stateFileToWrite)
        : layoutFile (layoutFileToEdit), stateFile (stateFileToWrite)
    {
        setSize (400, 500);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (layoutFile.loadFileAsString().toRawUTF8());
        builder.buildUnderParent (*this);
        startTimer (40);
    }

    ~HostContent() override
    {
        stopTimer();
        builder.attachEditor (nullptr);
    }

    void openToolBox()
    {
        auto toolBox = std::make_unique<HostToolBox> (getTopLevelComponent(), builder);
        toolBox->setLastLocation (layoutFile);
        builder.attachEditor (std::move (toolBox));
        inputWatch.watchWindows();
    }

    void resized() override
    {
        builder.layoutToParent();
    }

private:
    void timerCallback() override
    {
        juce::StringArray lines;
        auto* toolBox = dynamic_cast<HostToolBox*> (builder.getEditor());

        lines.add ("edit=" + juce::String (builder.isEditModeOn() ? 1 : 0));
        lines.add ("selected=" + nodeName (builder.getSelectedNode()));
        lines.add ("canUndo=" + juce::String (builder.getUndoManager().canUndo() ? 1 : 0));
        lines.add ("window=" + screenRect (*getTopLevelComponent()));
        lines.add ("content=" + screenRect (*this));
        inputWatch.watchWindows();
        inputWatch.addLines (lines);
        hostreport::addPopups (lines);
        addDialog (lines);

        if (auto view = builder.getGuiTree().getChildWithName ("View"); view.isValid())
            if (auto xml = view.createXml())
                lines.add ("layout=" + xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

        if (auto* root = builder.getRootItem())
            addItems (*root, lines);

        if (toolBox != nullptr)
        {
            lines.add ("toolbox=" + screenRect (*toolBox));
            lines.add ("dragsEnded=" + juce::String (toolBox->dragsEnded));
            lines.add ("button.File=" + screenRect (toolBox->getFileButton()));
            lines.add ("button.View=" + screenRect (toolBox->getViewButton()));
            lines.add ("button.Undo=" + screenRect (toolBox->getUndoButton()));
            lines.add ("button.Edit=" + screenRect (toolBox->getEditButton()));

            auto& tree = toolBox->getTreeEditor().getTreeView();

            for (int i = 0; i < tree.getNumRowsInTree(); ++i)
                if (auto* row = dynamic_cast<tavrin::GUITreeEditor::GuiTreeItem*> (tree.getItemOnRow (i)))
                    lines.add ("row." + nodeName (row->getNode()) + "="
                                 + screenRect (tree, row->getItemPosition (true).withHeight (row->getItemHeight())));

            if (auto* row = dynamic_cast<tavrin::GUITreeEditor::GuiTreeItem*> (tree.getSelectedItem (0)))
                lines.add ("selectedRow=" + nodeName (row->getNode()));

            lines.add ("treeFocused=" + juce::String (tree.hasKeyboardFocus (true) ? 1 : 0));
            addPropertiesEditor (toolBox->getPropertiesEditor(), lines);

            auto& list = toolBox->getPalette().getListBox();

            if (auto* model = dynamic_cast<tavrin::Palette::PaletteListModel*> (list.getModel()))
            {
                lines.add ("paletteSelected=" + model->names[list.getSelectedRow()]);

                for (int i = 0; i < model->names.size(); ++i)
                    if (const auto row = list.getRowPosition (i, true); list.getLocalBounds().contains (row))
                        lines.add ("palette." + model->names[i] + "=" + screenRect (list, row));
            }
        }

        hostreport::writeState (stateFile, lines, lastWritten);
    }

    void addPropertiesEditor (tavrin::PropertiesEditor& properties, juce::StringArray& lines)
    {
        const auto& shown = properties.getShownNode();
        lines.add ("shown=" + nodeName (shown));
        lines.add ("shownInDocument=" + juce::String (shown.isAChildOf (builder.getGuiTree()) ? 1 : 0));

        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator it (*properties.getStyleMenu().getRootMenu(), true); it.next();)
            if (const auto& item = it.getItem(); item.subMenu == nullptr && item.text.isNotEmpty())
                entries.add (item.text);

        lines.add ("styleMenu=" + entries.joinIntoString ("|"));
        lines.add ("styleMenuText=" + properties.getStyleMenu().getText());
    }

    /** The load or save dialog over the layout: its buttons and its file name field. */
    void addDialog (juce::StringArray& lines)
    {
        for (auto* child : getChildren())
            if (auto* dialog = dynamic_cast<tavrin::FileBrowserDialog*> (child); dialog != nullptr && dialog->isVisible())
            {
                lines.add ("dialog=" + screenRect (*dialog));
                lines.add ("dialog.accept=" + screenRect (dialog->getAcceptButton()));
                lines.add ("dialog.cancel=" + screenRect (dialog->getCancelButton()));

                for (auto* part : dialog->getBrowser().getChildren())
                    if (auto* field = dynamic_cast<juce::TextEditor*> (part))
                        lines.add ("dialog.filename=" + screenRect (*field));
            }
    }

    void addItems (tavrin::GuiItem& item, juce::StringArray& lines)
    {
        const auto node = item.getConfigNode();
        const auto id = node.getProperty ("id").toString();

        if (id.isNotEmpty() && hostreport::shows (item))
        {
            lines.add ("item." + id + "=" + screenRect (item));

            if (auto* slider = dynamic_cast<juce::Slider*> (item.innerComponent()))
                lines.add ("value." + id + "=" + juce::String (slider->getValue()));
        }

        if (auto* container = dynamic_cast<tavrin::Container*> (&item))
            for (auto& child : *container)
                addItems (*child, lines);
    }

    tavrin::GuiState state;
    tavrin::GuiBuilder builder { state };
    juce::File layoutFile, stateFile;
    juce::String lastWritten;
    hostreport::InputWatch inputWatch;
};

//==============================================================================
class HostWindow  : public juce::DocumentWindow
{
public:
    static constexpr const char* name = "Layout host";
    static constexpr const char* usage = "layout_editor_host <layout file> <state file>";
    static constexpr int numArguments = 2;

    explicit HostWindow (const juce::StringArray& args)
        : juce::DocumentWindow (name, juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (false);
        auto* content = new HostContent (juce::File (args[0]), juce::File (args[1]));
        setContentOwned (content, true);
        setTopLeftPosition (400, 100);
        setVisible (true);
        content->openToolBox();
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::quit();
    }
};

} // namespace

START_JUCE_APPLICATION (hostreport::HostApplication<HostWindow>)
