// A small plug-in host for the tests: it shows the plug-in editor of a tavrin::ProcessorBase
// subclass in a window, with the tool box the editor opens beside it.
//
//     plugin_editor_host <layout file> <state file> <command file>
//
// What the user sees goes to the state file as "key=value" lines (as layout_editor_host
// writes them, plus the properties editor's section headers and rows and an open colour
// panel). Lines appended to the command file close the editor ("close"), open a new one
// ("open"), save the processor's state next to the state file ("save") or give that saved
// state to a new processor and open its editor ("restore").

#include "layout/editor/ColourPropertyComponents.h"
#include "layout/editor/PluginEditor.h"
#include "layout/editor/ToolBox.h"
#include "layout/engine/Container.h"

#include "HostReport.h"     // last: it brings in Xlib, whose macros clash with the framework's names

namespace
{

using hostreport::screenRect;

class TestPlugin  : public tavrin::ProcessorBase
{
public:
    TestPlugin()
    {
        addParameter (new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f));
    }

    const juce::String getName() const override                               { return "TestPlugin"; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

//==============================================================================
class HostWindow  : public juce::DocumentWindow,
                    private juce::Timer
{
public:
    static constexpr const char* name = "Plug-in host";
    static constexpr const char* usage = "plugin_editor_host <layout file> <state file> <command file>";
    static constexpr int numArguments = 3;

    explicit HostWindow (const juce::StringArray& args)
        : juce::DocumentWindow (name, juce::Colours::darkgrey, juce::DocumentWindow::closeButton),
          stateFile (args[1]), commandFile (args[2])
    {
        setUsingNativeTitleBar (false);
        plugin->getProcessorState().loadGuiXml (juce::File (args[0]).loadFileAsString().toRawUTF8());
        setTopLeftPosition (400, 100);
        openEditor();
        setVisible (true);
        startTimer (40);
    }

    ~HostWindow() override
    {
        stopTimer();
        closeEditor();
    }

    void closeButtonPressed() override    { juce::JUCEApplication::quit(); }

private:
    void openEditor()
    {
        if (auto* editor = plugin->createEditorIfNeeded())
            setContentNonOwned (editor, true);
    }

    void closeEditor()
    {
        if (auto* editor = plugin->getActiveEditor())
        {
            clearContentComponent();
            plugin->editorBeingDeleted (editor);
            delete editor;
        }
    }

    void runCommands()
    {
        juce::StringArray lines;
        lines.addLines (commandFile.loadFileAsString());
        lines.removeEmptyStrings();

        for (; commandsDone < lines.size(); ++commandsDone)
        {
            const auto command = lines[commandsDone].trim();

            if (command == "close")
                closeEditor();
            else if (command == "open")
                openEditor();
            else if (command == "restore")
            {
                // A new processor, as a host makes one for a saved session, given the saved state.
                closeEditor();
                plugin = std::make_unique<TestPlugin>();
                const auto saved = stateFile.getSiblingFile ("plugin-state.bin");
                juce::MemoryBlock block;
                saved.loadFileAsData (block);
                plugin->setStateInformation (block.getData(), (int) block.getSize());
                ++restores;
                openEditor();
            }
            else if (command == "save")
            {
                juce::MemoryBlock block;
                plugin->getStateInformation (block);
                stateFile.getSiblingFile ("plugin-state.bin").replaceWithData (block.getData(), block.getSize());
            }
        }
    }

    void timerCallback() override
    {
        runCommands();

        juce::StringArray lines;
        auto* editor = dynamic_cast<tavrin::PluginEditor*> (plugin->getActiveEditor());
        lines.add ("editor=" + juce::String (editor != nullptr ? 1 : 0));
        lines.add ("restores=" + juce::String (restores));
        inputWatch.watchWindows();
        inputWatch.addLines (lines);

        if (auto view = plugin->getProcessorState().getGuiTree().getChildWithName ("View"); view.isValid())
            if (auto xml = view.createXml())
                lines.add ("layout=" + xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

        if (editor != nullptr)
        {
            lines.add ("window=" + screenRect (*this));

            if (auto* root = editor->getBuilder().getRootItem())
                addItems (*root, lines);

            if (auto* toolBox = dynamic_cast<tavrin::ToolBox*> (editor->getBuilder().getEditor()))
                addToolBox (*toolBox, lines);
        }

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                for (auto* child : box->getChildren())
                    if (auto* panel = dynamic_cast<tavrin::StyleColourPropertyComponent::ColourPanel*> (child))
                    {
                        lines.add ("colourpanel=" + screenRect (panel->selector));
                        lines.add ("colourpanel.close=" + screenRect (panel->closeButton));
                    }

        hostreport::writeState (stateFile, lines, lastWritten);
    }

    void addItems (tavrin::GuiItem& item, juce::StringArray& lines)
    {
        const auto id = item.getConfigNode().getProperty ("id").toString();

        if (id.isNotEmpty() && hostreport::shows (item))
            lines.add ("item." + id + "=" + screenRect (item));

        if (auto* container = dynamic_cast<tavrin::Container*> (&item))
            for (auto& child : *container)
                addItems (*child, lines);
    }

    void addToolBox (tavrin::ToolBox& toolBox, juce::StringArray& lines)
    {
        lines.add ("toolbox=" + screenRect (toolBox));
        lines.add ("button.Edit=" + screenRect (toolBox.getEditButton()));
        lines.add ("edit=" + juce::String (toolBox.getEditButton().getToggleState() ? 1 : 0));

        auto& tree = toolBox.getTreeEditor().getTreeView();

        for (int i = 0; i < tree.getNumRowsInTree(); ++i)
            if (auto* row = dynamic_cast<tavrin::GUITreeEditor::GuiTreeItem*> (tree.getItemOnRow (i)))
            {
                const auto id = row->getNode().getProperty ("id").toString();

                if (id.isNotEmpty())
                    lines.add ("row." + id + "=" + screenRect (tree, row->getItemPosition (true).withHeight (row->getItemHeight())));
            }

        auto& properties = toolBox.getPropertiesEditor();
        lines.add ("shown=" + properties.getShownNode().getProperty ("id").toString());

        auto& panel = properties.getPropertyPanel();
        const auto sections = panel.getSectionNames();
        auto panelArea = panel.getScreenBounds();

        // Only what can be seen: a row of a closed section, or one scrolled out of the
        // panel, lies outside one of its parents.
        std::function<void (juce::Component&, juce::Rectangle<int>)> walk = [&] (juce::Component& c, juce::Rectangle<int> visible)
        {
            for (auto* child : c.getChildren())
            {
                const auto area = child->getScreenBounds();
                const auto childVisible = visible.getIntersection (area);

                if (hostreport::shows (*child) && area.getHeight() > 0 && visible.contains (area.getCentre()))
                {
                    if (auto* row = dynamic_cast<juce::PropertyComponent*> (child))
                        lines.add ("prop." + row->getName() + "=" + screenRect (*row, row->getLocalBounds().withTrimmedLeft (row->getWidth() / 2)));
                    else if (sections.contains (child->getName()))
                        lines.add ("section." + child->getName() + "=" + screenRect (*child, child->getLocalBounds().withHeight (22)));
                }

                if (! childVisible.isEmpty())
                    walk (*child, childVisible);
            }
        };
        walk (panel, panelArea);
    }

    std::unique_ptr<TestPlugin> plugin = std::make_unique<TestPlugin>();
    int restores = 0;
    juce::File stateFile, commandFile;
    int commandsDone = 0;
    juce::String lastWritten;
    hostreport::InputWatch inputWatch;
};

} // namespace

START_JUCE_APPLICATION (hostreport::HostApplication<HostWindow>)
