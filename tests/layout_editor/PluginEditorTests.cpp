#include "StyleEditorFixture.h"

#include "layout/editor/ColourPropertyComponents.h"
#include "layout/editor/PluginEditor.h"
#include "layout/editor/ToolBox.h"
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/EqComponentItem.h"
#include "layout/items/ImageButtonItem.h"
#include "layout/items/JuceLookAndFeels.h"
#include "layout/items/LabelItem.h"
#include "layout/items/LevelMeterItem.h"
#include "layout/items/ListBoxItem.h"
#include "layout/items/MidiItems.h"
#include "layout/items/PlotItem.h"
#include "layout/items/PlotSources.h"
#include "layout/items/ProgressBarItem.h"
#include "layout/items/Skeuomorphic.h"
#include "layout/items/SliderItem.h"
#include "layout/items/TabAndTextEditorLooks.h"
#include "layout/items/TavrinLookAndFeel.h"
#include "layout/items/TextButtonItem.h"
#include "layout/items/ToggleButtonItem.h"
#include "layout/items/XYDraggerItem.h"

#include <thread>
#include <typeinfo>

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

// A plug-in written the plain way, with the default builder set-up and nothing else:
// its editor's builder makes the item classes and looks of the standard tables.
TEST (PluginEditor, TheDefaultBuilderHasTheStandardItemsAndLooks)
{
    TestPlugin plugin;
    HostedEditor host (plugin);
    ASSERT_NE (host.editor, nullptr);
    auto& builder = host.editor->getBuilder();

    // The default layout's controls: a slider for "gain", a toggle for "bypass".
    const auto parameters = rootView (plugin).getChild (0);
    auto* gain = dynamic_cast<SliderItem*> (builder.findItemForNode (parameters.getChild (0)));
    ASSERT_NE (gain, nullptr);
    EXPECT_NE (dynamic_cast<ToggleButtonItem*> (builder.findItemForNode (parameters.getChild (1))), nullptr);
    EXPECT_EQ (typeid (gain->getLookAndFeel()), typeid (tavrin::LookAndFeel));

    // Every element name of the table gives its own class. (The web view's item is left
    // to its own suite, which has a display for the browser it starts.)
    const struct { const juce::Identifier& name; const std::type_info& type; } items[] =
    {
        { IDs::slider,            typeid (SliderItem) },
        { IDs::comboBox,          typeid (ComboBoxItem) },
        { IDs::textButton,        typeid (TextButtonItem) },
        { IDs::toggleButton,      typeid (ToggleButtonItem) },
        { IDs::label,             typeid (LabelItem) },
        { IDs::plot,              typeid (PlotItem) },
        { IDs::xyDragComponent,   typeid (XYDraggerItem) },
        { IDs::keyboardComponent, typeid (KeyboardItem) },
        { IDs::drumpadComponent,  typeid (DrumpadItem) },
        { IDs::meter,             typeid (LevelMeterItem) },
        { IDs::midiLearn,         typeid (MidiLearnItem) },
        { IDs::listBox,           typeid (ListBoxItem) },
        { IDs::imageButton,       typeid (ImageButtonItem) },
        { IDs::progressBar,       typeid (ProgressBarItem) },
        { IDs::eqComponent,       typeid (EqComponentItem) },
    };

    for (const auto& c : items)
    {
        auto item = builder.makeItemForNode (juce::ValueTree (c.name));
        ASSERT_NE (item, nullptr) << c.name.toString();
        EXPECT_EQ (typeid (*item), c.type) << c.name.toString();
    }

   #if JUCE_WEB_BROWSER
    EXPECT_TRUE (builder.listItemTypeNames().contains ("WebBrowserComponent"));
   #endif

    // Every look name gives its own class, the exact one.
    const struct { const char* name; const std::type_info& type; } looks[] =
    {
        { "LookAndFeel_V1",                      typeid (juce::LookAndFeel_V1) },
        { "LookAndFeel_V2",                      typeid (JuceLookAndFeel_V2) },
        { "LookAndFeel_V3",                      typeid (JuceLookAndFeel_V3) },
        { "LookAndFeel_V4",                      typeid (JuceLookAndFeel_V4) },
        { "TavrinCrest",                         typeid (tavrin::LookAndFeel) },
        { "Skeuomorphic",                        typeid (Skeuomorphic) },
        { "CustomBarLookAndFeel",                typeid (CustomBarLookAndFeel) },
        { "CustomSliderLookAndFeel",             typeid (CustomSliderLookAndFeel) },
        { "CustomProgressLookAndFeel",           typeid (CustomProgressLookAndFeel) },
        { "CustomSliderLookAndFeel_NoForeImage", typeid (CustomSliderLookAndFeel_NoForeImage) },
        { "CustomTextEditor",                    typeid (CustomTextEditor) },
    };

    EXPECT_EQ (builder.getStylesheet().listLookAndFeelNames().size(), (int) std::size (looks));

    for (const auto& c : looks)
    {
        juce::ValueTree node (IDs::label);
        node.setProperty (IDs::lookAndFeel, c.name, nullptr);
        auto* look = builder.getStylesheet().lookAndFeelForNode (node);
        ASSERT_NE (look, nullptr) << c.name;
        EXPECT_EQ (typeid (*look), c.type) << c.name;
    }
}

// The default layout shows the state's plot sources above the parameters; a state with
// objects but no plot source among them gets the parameters alone.
TEST (PluginEditor, TheDefaultLayoutPlotsThePlotSourcesAboveTheParameters)
{
    {
        TestPlugin plugin;
        auto scope = std::make_unique<OscilloscopeSource>();
        auto* source = scope.get();
        plugin.getProcessorState().setObject ("scope", std::move (scope));
        HostedEditor host (plugin);
        ASSERT_NE (host.editor, nullptr);

        const auto view = rootView (plugin);
        ASSERT_EQ (view.getNumChildren(), 2);

        const auto plotView = view.getChild (0);
        EXPECT_TRUE (plotView.hasType (IDs::view));
        EXPECT_EQ (plotView[IDs::id].toString(), "plot-view");
        ASSERT_EQ (plotView.getNumChildren(), 1);
        EXPECT_TRUE (plotView.getChild (0).hasType (IDs::plot));
        EXPECT_EQ (plotView.getChild (0)[IDs::source].toString(), "scope");
        EXPECT_EQ (view.getChild (1)[IDs::className].toString(), "parameters nomargin");

        // The plot the editor built draws that source.
        auto* plot = dynamic_cast<PlotItem*> (host.editor->getBuilder().findItemForNode (plotView.getChild (0)));
        ASSERT_NE (plot, nullptr);
        EXPECT_EQ (plot->getPlotComponent().getPlotSource(), source);
    }
    {
        TestPlugin plugin;
        plugin.getProcessorState().setObject ("other", std::make_unique<GuiState::ObjectBase>());
        HostedEditor host (plugin);

        const auto view = rootView (plugin);
        ASSERT_EQ (view.getNumChildren(), 1);
        EXPECT_EQ (view.getChild (0)[IDs::className].toString(), "parameters nomargin");
    }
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
namespace
{
    /** Whether a pixel is the colour, each channel within the tolerance. */
    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 0)
    {
        const auto actual = image.getPixelAt (x, y);
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

        if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
             && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                             << ", not " << expected.toDisplayString (true);
    }

    /** The brightest pixel of an area. */
    juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Colour brightest;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getPerceivedBrightness() > brightest.getPerceivedBrightness())
                    brightest = c;

        return brightest;
    }
}

// Pictures of what the designer sees, kept in test-artifacts (the tool box beside the
// plug-in editor with the properties editor showing an item, and the two panels over
// the editor's background, as their call-out boxes show them), and the pixels of them
// that are this editor's own drawing.
TEST (PluginEditor, PicturesOfTheEditor)
{
    const auto folder = juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("layout_editor");
    folder.createDirectory();
    auto picture = [&] (juce::Component& c, const char* name)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        {
            juce::Graphics g (image);
            g.fillAll (EditorColours::background);
            g.drawImageAt (c.createComponentSnapshot (c.getLocalBounds()), 0, 0);
        }
        juce::FileOutputStream out (folder.getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
        return image;
    };

    TestPlugin plugin;
    HostedEditor host (plugin);
    ASSERT_TRUE (runUntil ([&] { return dynamic_cast<ToolBox*> (host.editor->getBuilder().getEditor()) != nullptr; }));
    auto* toolBox = dynamic_cast<ToolBox*> (host.editor->getBuilder().getEditor());

    // Docked, it would take its parent's height at the next placement tick.
    toolBox->stopTimer (ToolBox::placementTimer);
    toolBox->setSize (300, 900);

    auto slider = rootView (plugin).getChild (0).getChild (0);
    slider.setProperty ("background-color", "80ff8c00", nullptr);
    toolBox->setSelectedNode (slider);
    auto& properties = toolBox->getPropertiesEditor();
    properties.getPropertyPanel().setSectionOpen (1, true);
    dispatchPending();

    // The tool box: its fill, its 2-pixel frame, the white title, the selected row of the
    // tree in the selected colour at half alpha over what lies below the rows.
    const auto box = picture (*toolBox, "toolbox.png");
    EXPECT_TRUE (pixelIs (box, 10, 12, EditorColours::background));

    for (const auto& [x, y] : { std::pair { 0, 450 }, { 1, 450 }, { 299, 450 }, { 298, 450 }, { 150, 0 }, { 150, 899 } })
        EXPECT_TRUE (pixelIs (box, x, y, juce::Colour (0xffc0c0c0)));

    EXPECT_GE (brightestIn (box, { 100, 2, 100, 20 }).getPerceivedBrightness(), 0.95f);

    auto& tree = toolBox->getTreeEditor().getTreeView();
    ASSERT_EQ (tree.getNumRowsInTree(), 4);   // View (root), View, Slider: Gain, ToggleButton: Bypass
    ASSERT_TRUE (tree.getItemOnRow (2)->isSelected());
    const auto rowPoint = [&] (int row)
    {
        const auto area = tree.getItemOnRow (row)->getItemPosition (true);
        return toolBox->getLocalPoint (&tree, juce::Point<int> (area.getRight() - 5, area.getCentreY()));
    };
    const auto selectedRow = rowPoint (2);
    const auto belowRows = rowPoint (3) + juce::Point<int> (0, 40);
    const auto underRows = box.getPixelAt (belowRows.x, belowRows.y)
                               .overlaidWith (tree.findColour (juce::TreeView::selectedItemBackgroundColourId));
    EXPECT_TRUE (pixelIs (box, selectedRow.x, selectedRow.y,
                          underRows.overlaidWith (EditorColours::selectedBackground.withAlpha ((juce::uint8) 0x80)), 1));

    // The plug-in editor fills itself black; the slider's half-transparent orange
    // background lies over that. (A toggle button without pictures draws nothing.)
    const auto editor = picture (*host.editor, "plugin-editor.png");
    EXPECT_TRUE (pixelIs (editor, 450, 200, juce::Colour (0xff000000)));
    EXPECT_TRUE (pixelIs (editor, 20, 330, juce::Colour (0xff000000).overlaidWith (juce::Colour (0x80ff8c00)), 2));

    // The colour panel: the selector below the close button starts at the colour given,
    // shown over its checkerboard.
    StyleColourPropertyComponent::ColourPanel colourPanel (juce::Colour (0x80ff8c00));
    colourPanel.setSize (300, 500);
    const auto colours = picture (colourPanel, "colour-panel.png");
    EXPECT_EQ (colourPanel.closeButton.getBounds(), juce::Rectangle<int> (280, 0, 20, 20));
    const auto preview = colours.getPixelAt (8, 28);
    EXPECT_TRUE (pixelIs (colours, 8, 28, juce::Colour (0xffdddddd).overlaidWith (juce::Colour (0x80ff8c00)), 2)
                 || pixelIs (colours, 8, 28, juce::Colour (0xffffffff).overlaidWith (juce::Colour (0x80ff8c00)), 2))
        << preview.toDisplayString (true);

    // The gradient panel's stop bar (350 by 30 at (5, 570)): the preview runs left to
    // right through the stops (black at 0, red at 40 %, white at 100 %); the selected
    // red stop's marker is 2 pixels of red inside a darker frame, the others 1 pixel.
    StyleGradient gradient;
    gradient.parse ("linear-gradient(90,0% ff000000,40% ffff0000,100% ffffffff)", host.editor->getBuilder().getStylesheet());
    StyleGradientPropertyComponent::GradientPanel gradientPanel (gradient);
    gradientPanel.setSize (360, 600);
    gradientPanel.stopBar.selectedStop = 1;
    const auto stops = picture (gradientPanel, "gradient-panel.png");
    ASSERT_EQ (gradientPanel.stopBar.getBounds(), juce::Rectangle<int> (5, 570, 350, 30));

    const auto darkRed = juce::Colour (0xffb60000), darkWhite = juce::Colour (0xffb6b6b6);

    for (const auto y : { 572, 590 })
    {
        EXPECT_TRUE (pixelIs (stops, 5 + 138, y, darkRed, 1));
        EXPECT_TRUE (pixelIs (stops, 5 + 139, y, darkRed, 1));
        EXPECT_TRUE (pixelIs (stops, 5 + 140, y, juce::Colour (0xffff0000)));
        EXPECT_TRUE (pixelIs (stops, 5 + 141, y, juce::Colour (0xffff0000)));
        EXPECT_TRUE (pixelIs (stops, 5 + 142, y, darkRed, 1));
        EXPECT_TRUE (pixelIs (stops, 5 + 348, y, darkWhite, 1));
        EXPECT_TRUE (pixelIs (stops, 5 + 349, y, juce::Colour (0xffffffff)));
    }

    EXPECT_TRUE (pixelIs (stops, 5 + 70, 590, juce::Colour (0xff800000), 3));     // halfway from black to red
    EXPECT_TRUE (pixelIs (stops, 5 + 245, 590, juce::Colour (0xffff8080), 3));    // halfway from red to white
    EXPECT_TRUE (pixelIs (stops, 5 + 70, 572, EditorColours::background));        // above the preview: nothing drawn
}
