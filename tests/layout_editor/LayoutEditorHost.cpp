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
#include "layout/items/LayoutItems.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace
{

// Without a window manager some of the framework's property queries fail; Xlib's
// default handler would end the process for that.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

juce::String rectText (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
}

juce::String screenRect (juce::Component& c, juce::Rectangle<int> local)
{
    return rectText (c.localAreaToGlobal (local));
}

juce::String screenRect (juce::Component& c)
{
    return screenRect (c, c.getLocalBounds());
}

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
/** Counts the pointer events the host's windows have handled: the last position (on the
    screen) and the button releases. A listener on each window rather than a global one:
    the framework's global listeners also hear moves it makes up from polling the pointer. */
class HostPointerWatch  : private juce::MouseListener
{
public:
    ~HostPointerWatch() override
    {
        for (auto& window : windows)
            if (window != nullptr)
                window->removeMouseListener (this);

        masterReference.clear();
    }

    void watch (juce::Component& window)
    {
        window.addMouseListener (this, true);
        windows.add (&window);
    }

    juce::String getPosition() const    { return seen ? juce::String (position.x) + "," + juce::String (position.y) : juce::String(); }
    int getReleases() const noexcept    { return releases; }

private:
    void mouseEnter (const juce::MouseEvent& e) override   { handled (e, false); }
    void mouseMove (const juce::MouseEvent& e) override    { handled (e, false); }
    void mouseDown (const juce::MouseEvent& e) override    { handled (e, false); }
    void mouseDrag (const juce::MouseEvent& e) override    { handled (e, false); }
    void mouseUp (const juce::MouseEvent& e) override      { handled (e, true); }

    void handled (const juce::MouseEvent& e, bool release)
    {
        // Counted once the event's handling has ended (other listeners hear it after this one).
        // The source's position is the event's own: the event's component may have moved
        // under the pointer already (an item dragged in edit mode).
        juce::MessageManager::callAsync ([self = juce::WeakReference<HostPointerWatch> (this),
                                          where = e.source.getScreenPosition().roundToInt(), release]
        {
            if (auto* watch = self.get())
            {
                watch->position = where;
                watch->seen = true;
                watch->releases += release ? 1 : 0;
            }
        });
    }

    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    juce::Point<int> position;
    bool seen = false;
    int releases = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HostPointerWatch)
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
        pointerWatch.watch (*getTopLevelComponent());

        if (auto* toolBox = dynamic_cast<HostToolBox*> (builder.getEditor()))
            pointerWatch.watch (*toolBox);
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
        lines.add ("pointer=" + pointerWatch.getPosition());
        lines.add ("pointerReleases=" + juce::String (pointerWatch.getReleases()));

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

        const auto text = lines.joinIntoString ("\n") + "\n";

        if (text != lastWritten)
        {
            // Whole files only: the reader never sees half of one.
            juce::TemporaryFile temporary (stateFile);

            if (temporary.getFile().replaceWithText (text) && temporary.overwriteTargetFileWithTemporary())
                lastWritten = text;
        }
    }

    void addItems (tavrin::GuiItem& item, juce::StringArray& lines)
    {
        const auto node = item.getConfigNode();
        const auto id = node.getProperty ("id").toString();

        if (id.isNotEmpty() && item.isShowing())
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
    HostPointerWatch pointerWatch;
};

//==============================================================================
class HostWindow  : public juce::DocumentWindow
{
public:
    HostWindow (const juce::String& layoutText, const juce::File& stateFile)
        : juce::DocumentWindow ("Layout host", juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (false);
        auto* content = new HostContent (layoutText, stateFile);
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

class LayoutEditorHost  : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override     { return "Layout host"; }
    const juce::String getApplicationVersion() override  { return "1.0"; }
    bool moreThanOneInstanceAllowed() override           { return true; }

    void initialise (const juce::String&) override
    {
        XSetErrorHandler (ignoreXError);
        tavrin::installLayoutItems();

        const auto args = getCommandLineParameterArray();

        if (args.size() < 2)
        {
            std::fprintf (stderr, "usage: layout_editor_host <layout file> <state file>\n");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        window = std::make_unique<HostWindow> (juce::File (args[0]).loadFileAsString(), juce::File (args[1]));
    }

    void shutdown() override
    {
        window.reset();
    }

private:
    std::unique_ptr<HostWindow> window;
};

} // namespace

START_JUCE_APPLICATION (LayoutEditorHost)
