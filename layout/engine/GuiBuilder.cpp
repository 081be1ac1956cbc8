#include "layout/engine/GuiBuilder.h"

#include "layout/engine/StandardLookAndFeels.h"

namespace tavrin
{

namespace
{
    const juce::NamedValueSet& builtInDefaults()
    {
        static const juce::NamedValueSet defaults = []
        {
            juce::NamedValueSet table;
            table.set (IDs::flexDirection,      Values::row);
            table.set (IDs::flexWrap,           Values::nowrap);
            table.set (IDs::flexAlignContent,   Values::stretch);
            table.set (IDs::flexAlignItems,     Values::stretch);
            table.set (IDs::flexJustifyContent, Values::start);
            table.set (IDs::flexAlignSelf,      Values::stretch);
            table.set (IDs::flexOrder,          0);
            table.set (IDs::flexGrow,           1.0);
            table.set (IDs::flexShrink,         1.0);
            table.set (IDs::minWidth,           0.0);
            table.set (IDs::minHeight,          0.0);
            table.set (IDs::display,            Values::flexbox);
            table.set (IDs::captionPlacement,   "centred-top");
            table.set (IDs::lookAndFeel,        Values::defaultLookAndFeel);
            table.set (IDs::fontSize,           12.0);
            return table;
        }();

        return defaults;
    }
}

//==============================================================================
GuiBuilder::GuiBuilder (GuiState& state)
    : guiState (state)
{
    refreshStyle();
}

GuiBuilder::~GuiBuilder() = default;

//==============================================================================
void GuiBuilder::registerStandardLookAndFeels()
{
    for (const auto& name : listStandardLookAndFeelNames())
        stylesheet.registerLookAndFeel (name, makeStandardLookAndFeel (name));
}

//==============================================================================
void GuiBuilder::refreshStyle()
{
    auto guiTree = guiState.getGuiTree();
    auto styles = guiTree.getOrCreateChildWithName (IDs::styles, &undoManager);

    if (styles.getNumChildren() == 0)
        styles.appendChild (Stylesheet::makeBuiltInStyle(), &undoManager);

    juce::ValueTree style;
    const auto selected = styles[IDs::selected].toString();

    if (selected.isEmpty())
    {
        style = styles.getChild (0);
    }
    else
    {
        for (const auto& candidate : styles)
        {
            if (candidate[IDs::name].toString() == selected)
            {
                style = candidate;
                break;
            }
        }
    }

    stylesheet.setStyle (style);
    stylesheet.updateStyleClasses();
    stylesheet.updateValidRanges();
}

juce::var GuiBuilder::getStyleProperty (const juce::Identifier& name, const juce::ValueTree& node) const
{
    return stylesheet.resolveProperty (name, node);
}

juce::var GuiBuilder::builtInDefault (const juce::Identifier& name) const
{
    if (auto* value = builtInDefaults().getVarPointer (name))
        return *value;

    return {};
}

void GuiBuilder::setLayoutSize (int width, int height)
{
    if (stylesheet.setWindowSize (width, height))
        return;

    stylesheet.updateValidRanges();
    reconfigureTree();
}

//==============================================================================
juce::ValueTree GuiBuilder::getRootViewNode()
{
    auto guiTree = guiState.getGuiTree();
    auto rootView = guiTree.getChildWithName (IDs::view);

    if (! rootView.isValid())
    {
        rootView = juce::ValueTree (IDs::view);
        guiTree.appendChild (rootView, &undoManager);
    }

    return rootView;
}

//==============================================================================
void GuiBuilder::refreshColours()
{
    // Re-applying colours is the item tree's work: its root item hooks in here. The
    // builder itself holds no colours.
}

void GuiBuilder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    reconfigureTree();
}

void GuiBuilder::reconfigureTree()
{
    // Configuring the item tree again and laying it out to its parent is the work of the
    // tree's root item, which hooks in here; observers hear of every reconfiguration.
    if (onStyleStateChanged != nullptr)
        onStyleStateChanged();
}

} // namespace tavrin
