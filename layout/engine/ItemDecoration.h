#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "layout/engine/StyleGradient.h"
#include "layout/engine/StyleValues.h"

namespace tavrin
{

class GuiBuilder;

//==============================================================================
/**
    The frame drawn around one item's widget: margin, padding, border, corner radius,
    background (colour, gradient or a stored image, optionally drawn in nine parts) and an
    optional caption.

    The item reads the decoration's properties through the stylesheet with configure() and
    updateColours(), asks getClientBounds() where its widget and caption go, and calls
    paint() before its children are drawn. A tabbed container reads each child's tab caption
    and tab colour from here too.

    @see GuiItem, Container
*/
class ItemDecoration
{
public:
    //==============================================================================
    ItemDecoration();

    /** Reads every property but the colours through the stylesheet. Properties that
        nothing sets keep their current value, except the caption texts, the caption
        placement, the background image and the gradient, which fall back to their defaults.
    */
    void configure (GuiBuilder& builder, const juce::ValueTree& node);

    /** Reads "background-color", "border-color" and "caption-color"; unset ones keep their value. */
    void updateColours (GuiBuilder& builder, const juce::ValueTree& node);

    //==============================================================================
    /** Where the widget and the caption go inside an item's bounds. */
    struct ClientBounds
    {
        juce::Rectangle<int> content;
        juce::Rectangle<int> caption;
    };

    /** Splits a rectangle into the content area (inside margin and padding, less the
        caption's strip) and the caption area (empty without a caption).
    */
    ClientBounds getClientBounds (juce::Rectangle<int> bounds) const;

    /** The rectangle inside the margin, as painting uses it. */
    juce::Rectangle<float> getMarginBox (juce::Rectangle<float> bounds) const;

    /** Paints background, background image, border and caption of an item's local bounds. */
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds);

    //==============================================================================
    /** The tab text: the tab caption, else the caption, else the given default. */
    juce::String getTabCaption (const juce::String& defaultText) const;
    juce::Colour getTabColour() const noexcept                   { return tabColour; }

    juce::Colour getBackgroundColour() const noexcept            { return backgroundColour; }
    juce::Colour getBorderColour() const noexcept                { return borderColour; }
    juce::Colour getCaptionColour() const noexcept               { return captionColour; }
    const BoxValues<float>& getMargin() const noexcept           { return margin; }
    const BoxValues<float>& getPadding() const noexcept          { return padding; }
    float getBorder() const noexcept                             { return border; }
    float getRadius() const noexcept                             { return radius; }
    const juce::String& getCaption() const noexcept              { return caption; }
    int getCaptionPlacement() const noexcept                     { return captionPlacement.getFlags(); }
    float getCaptionSize() const noexcept                        { return captionSize; }
    const juce::Image& getBackgroundImage() const noexcept       { return backgroundImage; }
    float getBackgroundAlpha() const noexcept                    { return backgroundAlpha; }
    const StyleGradient& getBackgroundGradient() const noexcept  { return backgroundGradient; }

    /** True when paint() covers every pixel of the bounds with an opaque colour, so a
        component drawing this decoration may call itself opaque.
    */
    bool paintsOpaque() const noexcept;

private:
    //==============================================================================
    void paintBackgroundImage (juce::Graphics& g, juce::Rectangle<float> area) const;

    juce::Colour backgroundColour { juce::Colours::transparentBlack };
    juce::Colour borderColour { juce::Colours::silver };
    BoxValues<float> margin;
    BoxValues<float> padding;
    float border = 0.0f;
    float radius = 0.0f;
    juce::String caption;
    juce::Justification captionPlacement { juce::Justification::centredTop };
    float captionSize = 20.0f;
    juce::Colour captionColour { juce::Colours::silver };
    juce::String tabCaption;
    juce::Colour tabColour { juce::Colours::transparentBlack };
    juce::Image backgroundImage;
    float backgroundAlpha = 1.0f;
    juce::RectanglePlacement imagePlacement { juce::RectanglePlacement::centred };
    StyleGradient backgroundGradient;
    BoxValues<float> backgroundImageCorner;

    JUCE_LEAK_DETECTOR (ItemDecoration)
};

} // namespace tavrin
