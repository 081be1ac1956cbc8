/*
 * Builds a plug-in editor from the processor state's GUI tree through an owned GuiBuilder, sizes
 * it from the root "View", and posts a request to open the tool box after construction. Every
 * resize writes the editor size back into the state, so a resizable editor reopens at its last
 * size. ProcessorBase owns that state, saves and restores it, and after a restore passes the
 * stored size to any open editor on the message thread. createEditor rebuilds the parameter id
 * map, prepares a builder, puts in a default layout when the state has no root "View", and only
 * then constructs the editor.
 */
#include "layout/editor/PluginEditor.h"

#include "layout/editor/ToolBox.h"
#include "layout/engine/ParameterViewTree.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Stylesheet.h"
#include "layout/items/PlotItem.h"

namespace tavrin
{

namespace
{
    const juce::Identifier viewId { "View" }, stylesId { "Styles" };

    int readIntegerOr (const juce::ValueTree& node, const juce::Identifier& name, int fallback)
    {
        // The fallback is used only when the property is absent. A property that is present always
        // goes through readInteger.
        return node.hasProperty (name) ? readInteger (node[name]) : fallback;
    }

    void openToolBox (juce::Component::SafePointer<juce::Component> window, GuiBuilder* builder)
    {
        // Both are checked because this runs later, from a posted callback, by which time the
        // window may have been deleted and the SafePointer cleared.
        if (window == nullptr || builder == nullptr)
            return;

        auto* top = window->getTopLevelComponent();
        // The tool box is created for the top-level window. Ownership then passes to the builder,
        // so a raw pointer is kept to finish setting it up after the move.
        auto toolBox = std::make_unique<ToolBox> (top, *builder);
        auto* box = toolBox.get();
        builder->attachEditor (std::move (toolBox));

        // The GUI state's stored layout location: nothing sets it here, so it is empty.
        box->setLastLocation (juce::File());
    }
}

void openToolBoxBeside (juce::Component& window, GuiBuilder& builder)
{
    // The callback runs after the constructor has returned, so the editor is fully built and
    // already inside its window. The SafePointer becomes null if the editor is deleted first.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&window), b = &builder]
    {
        // The builder lives as long as the window that owns it.
        if (safe != nullptr)
            openToolBox (safe, b);
    });
}

//==============================================================================
PluginEditor::PluginEditor (ProcessorState& s, std::unique_ptr<GuiBuilder> b)
    : juce::AudioProcessorEditor (s.getProcessor()),
      state (s), builder (std::move (b))
{
    // Callers that pass no builder get one with the standard item types and looks.
    if (builder == nullptr)
    {
        builder = std::make_unique<GuiBuilder> (state);
        builder->registerStandardFactories();
        builder->registerStandardLookAndFeels();
    }

    // If the state's tree is not valid, nothing is built, but sizing below still runs with the 600
    // by 400 defaults.
    if (state.getGuiTree().isValid())
        applyGuiTree (state.getGuiTree());

    // applyGuiTree already sizes the editor, so this call matters mainly when no tree was applied.
    applySizeSettings();
    openToolBoxBeside (*this, *builder);
}

PluginEditor::~PluginEditor()
{
    // The builder takes its items (children of this editor) and its tool box with it.
    builder.reset();
}

void PluginEditor::applyGuiTree (const juce::ValueTree& tree)
{
    auto view = tree.getChildWithName (viewId);
    auto* undoManager = &builder->getUndoManager();

    if (view.isValid())
    {
        // Missing settings are added through the undo manager, so the insertion can be undone. A
        // value that is already present, even false, is kept.
        if (! view.hasProperty ("resizable"))
            view.setProperty ("resizable", true, undoManager);

        if (! view.hasProperty ("resize-corner"))
            view.setProperty ("resize-corner", true, undoManager);
    }

    // Builds the items first, then refreshes them and the tool box, and sizes last so the layout
    // sees the final bounds.
    builder->buildUnderParent (*this);
    builder->refreshComponents();

    if (auto* toolBox = builder->getEditor())
        toolBox->refreshAfterReload();

    applySizeSettings();
}

void PluginEditor::applySizeSettings()
{
    const auto view = builder->getRootViewNode();
    const auto& sheet = builder->getStylesheet();

    int width  = readIntegerOr (view, "width", 600);
    int height = readIntegerOr (view, "height", 400);
    // These two flags are resolved through the stylesheet, so they can come from styles and not
    // only from the node itself. The size limits below read the node directly.
    const bool resizable    = readBoolean (sheet.resolveProperty ("resizable", view));
    const bool resizeCorner = readBoolean (sheet.resolveProperty ("resize-corner", view));

    if (resizable)
    {
        int storedWidth = 0, storedHeight = 0;

        // A stored size overrides the layout's width and height only when the editor is resizable.
        if (state.readLastEditorSize (storedWidth, storedHeight))
        {
            width = storedWidth;
            height = storedHeight;
        }

        // The user area of all displays together is the default maximum size.
        const auto displays = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
        const int minWidth  = readIntegerOr (view, "min-width", 10);
        const int minHeight = readIntegerOr (view, "min-height", 10);
        const int maxWidth  = readIntegerOr (view, "max-width", displays.getWidth());
        const int maxHeight = readIntegerOr (view, "max-height", displays.getHeight());
        // An aspect of 0, including when it is absent, means no fixed ratio; only a positive value
        // is applied.
        const double aspect = view.hasProperty ("aspect") ? readNumber (view["aspect"]) : 0.0;

        setResizable (true, resizeCorner);
        setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);

        if (aspect > 0.0)
            if (auto* constrainer = getConstrainer())
                constrainer->setFixedAspectRatio (aspect);
    }

    // setSize triggers resized(), which stores this size in the state.
    setSize (width, height);
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void PluginEditor::resized()
{
    // Every resize, including the first setSize, lays out the items and records the size, which
    // readLastEditorSize returns later.
    builder->layoutToParent();
    state.storeLastEditorSize (getWidth(), getHeight());
}

//==============================================================================
ProcessorBase::ProcessorBase (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
{
}

ProcessorBase::~ProcessorBase()
{
    // Cancels a size update that is still posted, so handleAsyncUpdate never runs on a processor
    // that is being destroyed.
    cancelPendingUpdate();
}

void ProcessorBase::getStateInformation (juce::MemoryBlock& block)
{
    state.saveToMemory (block);
}

void ProcessorBase::setStateInformation (const void* data, int size)
{
    // The host may call this on any thread. The editor is a component: it is found and
    // sized on the message thread only, never through a pointer taken here, which the
    // host could delete as soon as the callback lock is released.
    state.restoreFromMemory (data, (size_t) juce::jmax (0, size), nullptr);

    // On the message thread the editor is resized at once; on any other thread the resize is
    // posted.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();

    // This hook runs on the caller's thread, which can be before a posted resize has happened.
    stateRestored();
}

void ProcessorBase::handleAsyncUpdate()
{
    int width = 0, height = 0;

    // Nothing happens unless an editor is open and the state holds a stored size.
    if (auto* editor = getActiveEditor())
        if (state.readLastEditorSize (width, height))
            editor->setSize (width, height);
}

juce::AudioProcessorEditor* ProcessorBase::createEditor()
{
    // The id map is rebuilt before a builder or default layout is made from the state.
    state.getParameterIdMap().rebuild();

    auto builder = std::make_unique<GuiBuilder> (state);
    setUpBuilder (*builder);

    // Only a tree without a root "View" is replaced; an existing layout is kept.
    if (! state.getGuiTree().getChildWithName (viewId).isValid())
        state.setGuiTree (makeDefaultGuiTree());

    return new PluginEditor (state, std::move (builder));
}

void ProcessorBase::setUpBuilder (GuiBuilder& builder)
{
    builder.registerStandardFactories();
    builder.registerStandardLookAndFeels();
}

juce::ValueTree ProcessorBase::makeDefaultGuiTree()
{
    // The tree has this shape: "layout" holds "Styles" with the built-in Style, then the root
    // "View".
    juce::ValueTree layout ("layout");
    juce::ValueTree styles (stylesId);
    styles.appendChild (Stylesheet::makeBuiltInStyle(), nullptr);
    layout.appendChild (styles, nullptr);

    juce::ValueTree root (viewId);
    root.setProperty ("id", "root", nullptr);

    // The plot view is added only when there are plot sources. The parameter view always follows
    // it, so the plot appears first.
    if (auto plotView = makePlotViewTree (state); plotView.isValid())
        root.appendChild (plotView, nullptr);

    root.appendChild (makeParameterViewTree (getParameterTree()), nullptr);
    layout.appendChild (root, nullptr);
    return layout;
}

} // namespace tavrin
