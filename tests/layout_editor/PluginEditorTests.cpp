#include "StyleEditorFixture.h"

#include "layout/editor/ColourPropertyComponents.h"
#include "layout/editor/PluginEditor.h"
#include "layout/editor/ToolBox.h"

#include <thread>

using namespace tavrin;
using namespace tavrin::test;

namespace
{
    class TestPlugin  : public ProcessorBase
    {
    public:
        TestPlugin()
        {
            addParameter (new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f));
            addParameter (new juce::AudioParameterBool ({ "bypass", 1 }, "Bypass", false));
        }

        const juce::String getName() const override                               { return "TestPlugin"; }
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

        void stateRestored() override                                             { ++restores; }
        int restores = 0;
    };

    /** The editor as a host holds it: made through the processor, told before it goes. */
    struct HostedEditor
    {
        explicit HostedEditor (TestPlugin& p)
            : processor (p), editor (dynamic_cast<PluginEditor*> (p.createEditorIfNeeded()))
        {
        }

        ~HostedEditor()
        {
            processor.editorBeingDeleted (editor);
            delete editor;
        }

        TestPlugin& processor;
        PluginEditor* editor;
    };

    juce::ValueTree rootView (TestPlugin& p)
    {
        return p.getProcessorState().getGuiTree().getChildWithName ("View");
    }
}

//==============================================================================
TEST (PluginEditor, OpensTheDefaultLayoutWithTheToolBox)
{
    TestPlugin plugin;
    HostedEditor host (plugin);
    ASSERT_NE (host.editor, nullptr);

    const auto view = rootView (plugin);
    EXPECT_EQ (view["id"].toString(), "root");
    EXPECT_EQ (view.getChild (0)["class"].toString(), "parameters nomargin");
    EXPECT_EQ (view.getChild (0).getNumChildren(), 2);
    EXPECT_TRUE ((bool) view["resizable"]);
    EXPECT_TRUE ((bool) view["resize-corner"]);
    EXPECT_TRUE (host.editor->isResizable());
    EXPECT_EQ (host.editor->getBounds(), juce::Rectangle<int> (0, 0, 600, 400));

    EXPECT_TRUE (runUntil ([&] { return dynamic_cast<ToolBox*> (host.editor->getBuilder().getEditor()) != nullptr; }));

    // Setting the two flags is one undoable step of the editor's builder.
    auto& undo = host.editor->getBuilder().getUndoManager();
    while (undo.canUndo() && view.hasProperty ("resizable"))
        undo.undo();
    EXPECT_FALSE (view.hasProperty ("resizable"));
    EXPECT_FALSE (view.hasProperty ("resize-corner"));
}

TEST (PluginEditor, SizeSettingsOfTheRootView)
{
    {
        // Not resizable: the stored size does not count, "width" does.
        TestPlugin plugin;
        plugin.getProcessorState().loadGuiXml (R"(<layout><View id="root" resizable="0" width="300"/></layout>)");
        plugin.getProcessorState().storeLastEditorSize (800, 500);
        HostedEditor host (plugin);
        EXPECT_FALSE (host.editor->isResizable());
        EXPECT_EQ (host.editor->getWidth(), 300);
        EXPECT_EQ (host.editor->getHeight(), 400);
        EXPECT_EQ (rootView (plugin)["width"].toString(), "300");   // the tree is kept
    }
    {
        TestPlugin plugin;
        plugin.getProcessorState().loadGuiXml (R"(<layout><View id="root" aspect="1.5" min-width="300" width="450" height="300"/></layout>)");
        HostedEditor host (plugin);
        auto* constrainer = host.editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.5);
        EXPECT_EQ (constrainer->getMinimumWidth(), 300);
        EXPECT_NE (host.editor->resizableCorner.get(), nullptr);
    }
}

// A resize is stored in the state; the state saved and restored elsewhere opens the
// next editor at that size, and a restore on another thread sizes the open editor on
// the message thread.
TEST (PluginEditor, SizeRoundTripsThroughTheState)
{
    juce::MemoryBlock saved;
    {
        TestPlugin plugin;
        HostedEditor host (plugin);
        host.editor->setSize (800, 500);

        int width = 0, height = 0;
        ASSERT_TRUE (plugin.getProcessorState().readLastEditorSize (width, height));
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (800, 500));
        plugin.getStateInformation (saved);
    }

    TestPlugin plugin;
    plugin.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (plugin.restores, 1);
    {
        HostedEditor host (plugin);
        EXPECT_EQ (host.editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 500));

        host.editor->setSize (640, 480);
        std::thread hostThread ([&] { plugin.setStateInformation (saved.getData(), (int) saved.getSize()); });
        hostThread.join();
        EXPECT_EQ (host.editor->getWidth(), 640);   // not touched off the message thread
        EXPECT_TRUE (runUntil ([&] { return host.editor->getWidth() == 800 && host.editor->getHeight() == 500; }));
    }
}

//==============================================================================
// Pictures of what the designer sees, kept in test-artifacts: the tool box beside the
// plug-in editor with the properties editor showing an item, and the two panels.
TEST (PluginEditor, PicturesOfTheEditor)
{
    const auto folder = juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("layout_editor");
    folder.createDirectory();
    auto save = [&] (juce::Component& c, const char* name)
    {
        juce::FileOutputStream out (folder.getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (c.createComponentSnapshot (c.getLocalBounds()), out);
    };

    TestPlugin plugin;
    HostedEditor host (plugin);
    ASSERT_TRUE (runUntil ([&] { return dynamic_cast<ToolBox*> (host.editor->getBuilder().getEditor()) != nullptr; }));
    auto* toolBox = dynamic_cast<ToolBox*> (host.editor->getBuilder().getEditor());
    toolBox->setSize (300, 900);

    auto slider = rootView (plugin).getChild (0).getChild (0);
    slider.setProperty ("background-color", "80ff8c00", nullptr);
    toolBox->setSelectedNode (slider);
    auto& properties = toolBox->getPropertiesEditor();
    properties.getPropertyPanel().setSectionOpen (1, true);
    dispatchPending();
    save (*toolBox, "toolbox.png");
    save (*host.editor, "plugin-editor.png");

    StyleColourPropertyComponent::ColourPanel colourPanel (juce::Colour (0x80ff8c00));
    colourPanel.setSize (300, 500);
    save (colourPanel, "colour-panel.png");

    StyleGradient gradient;
    gradient.parse ("linear-gradient(90,0% ff000000,40% ffff0000,100% ffffffff)", host.editor->getBuilder().getStylesheet());
    StyleGradientPropertyComponent::GradientPanel gradientPanel (gradient);
    gradientPanel.setSize (360, 600);
    gradientPanel.stopBar.selectedStop = 1;
    save (gradientPanel, "gradient-panel.png");

    EXPECT_TRUE (folder.getChildFile ("toolbox.png").existsAsFile());
}
