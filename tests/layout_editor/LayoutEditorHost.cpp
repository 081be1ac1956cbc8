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
// tell a test when the host has handled its input.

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
    HostContent (const juce::String& layoutText, const juce::File& stateFileToWrite)
        : stateFile (stateFileToWrite)
    {
        setSize (400, 500);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();
        state.loadGuiXml (layoutText.toRawUTF8());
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
        builder.attachEditor (std::make_unique<HostToolBox> (getTopLevelComponent(), builder));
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
    juce::File stateFile;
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
        auto* content = new HostContent (juce::File (args[0]).loadFileAsString(), juce::File (args[1]));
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
