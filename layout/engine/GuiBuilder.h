#pragma once

#include "layout/engine/GuiState.h"
#include "layout/engine/Stylesheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tavrin
{

//==============================================================================
/**
    The building side of one layout-engine instance: it owns the stylesheet and the undo
    manager through which every change to the GUI tree goes, keeps the engine's tables
    (the look-and-feels; the built-in property defaults that end every stylesheet lookup)
    and chooses the Style that the stylesheet reads.

    A panel owns a GuiState and a GuiBuilder made from it, the builder declared after the
    state so that it is destroyed first:

    @code
    tavrin::GuiState state;
    tavrin::GuiBuilder builder { state };

    builder.registerStandardLookAndFeels();
    state.setTriggerAction ("gain_change", [this] { gainChanged(); });
    state.loadGuiXml (layoutText);
    @endcode

    The builder listens to the style classes: when a class's "active" value changes, it
    configures the item tree again (asynchronously, once per delivered change message).
    When the layout size leaves the stylesheet's valid range, a media class may have
    changed state, and it does the same.

    Message thread only.

    @see GuiState, Stylesheet
*/
class GuiBuilder : public juce::ChangeListener,
                   public StylesheetOwner
{
public:
    /** Makes the stylesheet and chooses the Style once, which adds a "Styles" child with
        the built-in Style to the GUI tree when it has none. The state must outlive the
        builder. */
    explicit GuiBuilder (GuiState& state);

    ~GuiBuilder() override;

    //==============================================================================
    /** Registers the eleven standard look-and-feels with the stylesheet, one new object
        per name (see listStandardLookAndFeelNames). A name already registered keeps its
        first object. */
    void registerStandardLookAndFeels();

    //==============================================================================
    /** Chooses the current Style: the GUI tree's "Styles" child (created when missing,
        and given the built-in Style when empty), then the child its "selected" names,
        or its first child. The stylesheet then re-reads its palette, rebuilds its style
        classes and recomputes its valid size range. Undoable. */
    void refreshStyle();

    /** The stylesheet's value of a property for a node (the node itself first). */
    juce::var getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const;

    /** The built-in default of a property: "flex-direction" "row", "flex-wrap" "nowrap",
        "flex-align-content", "flex-align-items" and "flex-align-self" "stretch",
        "flex-justify-content" "start", "flex-order" 0, "flex-grow" and "flex-shrink"
        1.0, "min-width" and "min-height" 0.0, "display" "flexbox", "caption-placement"
        "centred-top", "lookAndFeel" "TavrinCrest", "font-size" 12.0; void otherwise. */
    juce::var builtInDefault (const juce::Identifier& name) const override;

    /** Tells the stylesheet the size the layout is laid out at. When the size leaves the
        valid range, the range is recomputed and the item tree is configured again, so
        media classes are re-evaluated; inside the range nothing else happens.

        Laying the tree out to its parent calls this with the parent's size, and so does
        the build, before it configures the first item: media classes are judged at the
        size the layout is built at, not at 0 x 0. */
    void setLayoutSize (int width, int height);

    /** Called after each change of the style in force that makes the builder configure
        the item tree again: a media limit crossed, a style class's "active" value
        changed. It is called whether or not a tree has been built yet, after the tree
        (when there is one) has been configured and laid out again. */
    std::function<void()> onStyleStateChanged;

    //==============================================================================
    GuiState& getGuiState() override                     { return guiState; }
    juce::ValueTree getGuiTree() const                    { return guiState.getGuiTree(); }
    Stylesheet& getStylesheet() noexcept                  { return stylesheet; }
    const Stylesheet& getStylesheet() const noexcept      { return stylesheet; }
    juce::UndoManager& getUndoManager() override          { return undoManager; }

    /** The GUI tree's first "View" child, appended (undoably) when there is none. */
    juce::ValueTree getRootViewNode();

    //==============================================================================
    /** The item tree re-applies its colours (after a palette change). */
    void refreshColours() override;

    /** A style class's "active" value changed: the tree is configured again. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    juce::ChangeListener& getStyleClassListener() override     { return *this; }

    void reconfigureTree();

    juce::UndoManager undoManager;
    Stylesheet stylesheet { *this };
    GuiState& guiState;

    // The building side joins here: the parent component, the root item and overlay,
    // the item factory table, the edit mode and selection of the layout editor.

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiBuilder)
};

} // namespace tavrin
