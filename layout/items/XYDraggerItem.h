#pragma once

#include "layout/engine/GuiItem.h"
#include "layout/engine/ParameterBindings.h"

namespace tavrin
{

//==============================================================================
/**
    A two-dimensional pad: a round handle whose horizontal place shows and sets one
    parameter and whose vertical place (upwards) shows and sets another, with guide lines
    through the handle that drag one axis only, and optionally a right-click menu that
    sets a third parameter to one of its value texts.

    Without parameters the two values live in the attachments, so the handle still
    follows the mouse.

    Only the handle and the lines take clicks, unless jump-to-click is on: then a click
    anywhere moves the handle there. A pad told to take no clicks on itself
    (setInterceptsMouseClicks, as edit mode does) takes none at all.

    @see XYDraggerItem, ParameterAttachment
*/
class XYDragComponent  : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    enum ColourIds
    {
        dragHandleColourId      = 0x2002000,
        dragHandleOverColourId  = 0x2002001,
        horizontalColourId      = 0x2002002,   // the vertical line, which drags x
        horizontalOverColourId  = 0x2002003,
        verticalColourId        = 0x2002004,   // the horizontal line, which drags y
        verticalOverColourId    = 0x2002005
    };

    XYDragComponent();
    ~XYDragComponent() override;

    //==============================================================================
    ParameterAttachment<float>& getXAttachment() noexcept    { return xAttachment; }
    ParameterAttachment<float>& getYAttachment() noexcept    { return yAttachment; }

    /** The parameter whose value texts the right-click menu offers; null for none. */
    void setRightClickParameter (juce::RangedAudioParameter* parameter)   { rightClickParameter = parameter; }
    juce::RangedAudioParameter* getRightClickParameter() const noexcept   { return rightClickParameter; }

    /** Which guide lines show: the vertical one drags x, the horizontal one drags y. */
    void setCrosshair (bool showVertical, bool showHorizontal);
    bool isVerticalLineShown() const noexcept               { return showVerticalLine; }
    bool isHorizontalLineShown() const noexcept             { return showHorizontalLine; }

    void setRadius (float newRadius);
    float getRadius() const noexcept                        { return radius; }

    void setSenseFactor (float factor)                      { senseFactor = factor; }
    float getSenseFactor() const noexcept                   { return senseFactor; }

    void setJumpToClick (bool shouldJump)                   { jumpToClick = shouldJump; }
    bool getJumpToClick() const noexcept                    { return jumpToClick; }

    /** The handle's centre: width x the x value, height x (1 - the y value), rounded. */
    int getHandleX() const;
    int getHandleY() const;

    bool isOverHandle() const noexcept                      { return overHandle; }
    bool isOverVerticalLine() const noexcept                { return overVerticalLine; }
    bool isOverHorizontalLine() const noexcept              { return overHorizontalLine; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void updateHover (juce::Point<int> mouse);
    bool nearHandle (juce::Point<int> p) const;
    bool nearVerticalLine (juce::Point<int> p) const;
    bool nearHorizontalLine (juce::Point<int> p) const;
    void showRightClickMenu();

    bool overHandle = false, overVerticalLine = false, overHorizontalLine = false;
    bool showVerticalLine = true, showHorizontalLine = true;

    ParameterAttachment<float> xAttachment, yAttachment;
    juce::RangedAudioParameter* rightClickParameter = nullptr;   // not owned

    bool jumpToClick = false;
    float radius = 4.0f;
    float senseFactor = 2.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYDragComponent)
};

//==============================================================================
/**
    The layout element "XYDragComponent": an XYDragComponent bound to the GUI state's
    parameters.

    Own attributes (no stylesheet): "parameter-x", "parameter-y" and "right-click", each a
    parameter id. Through the stylesheet: "xy-crosshair" ("no-crosshair", "vertical" for
    the line that drags y only, "horizontal" for the line that drags x only, anything else
    both), "xy-radius", "xy-sense-factor", "xy-jump-to-click", and the colours
    "xy-drag-handle", "xy-drag-handle-over", "xy-horizontal", "xy-horizontal-over",
    "xy-vertical", "xy-vertical-over".

    @see XYDragComponent
*/
class XYDraggerItem  : public GuiItem
{
public:
    XYDraggerItem (GuiBuilder& builder, const juce::ValueTree& node);
    ~XYDraggerItem() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;
    std::vector<EditableProperty> editableProperties() override;

    XYDragComponent& getDragger() noexcept                  { return dragger; }

private:
    XYDragComponent dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYDraggerItem)
};

} // namespace tavrin
