/*
 * Implements the XY pad and its layout element. XYDragComponent stores no handle position: it
 * reads it from the two attachments' normalised values on every paint and hit test, and writes new
 * values back from mouse positions. The hover flags that mouseDown sets decide which axes the
 * following drag moves and which gestures mouseUp ends, so the three calls must stay in step.
 * XYDraggerItem maps the stylesheet's colour names to the pad's colour ids. Its applyProperties
 * attaches both axes to parameters looked up in the GUI state and copies the crosshair, radius,
 * sense and jump settings onto the pad.
 */
#include "layout/items/XYDraggerItem.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/StyleValues.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/ItemProperties.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tavrin
{

//==============================================================================
XYDragComponent::XYDragComponent()
{
    const auto orange = juce::Colour (0xffffa500);
    const auto darkOrange = juce::Colour (0xffb67500);   // orange with each channel / 1.4

    // Resting colours use the darker shade and hover colours the brighter one, so whatever is
    // under the mouse lights up.
    setColour (dragHandleColourId,     darkOrange);
    setColour (dragHandleOverColourId, orange);
    setColour (horizontalColourId,     darkOrange);
    setColour (horizontalOverColourId, orange);
    setColour (verticalColourId,       darkOrange);
    setColour (verticalOverColourId,   orange);

    // Repainting is enough to move the handle after an outside change, because paint reads the
    // position from the attachments.
    xAttachment.onParameterChangedAsync = [this] { repaint(); };
    yAttachment.onParameterChangedAsync = [this] { repaint(); };

    setOpaque (false);
}

XYDragComponent::~XYDragComponent() = default;

void XYDragComponent::setCrosshair (bool showVertical, bool showHorizontal)
{
    showVerticalLine = showVertical;
    showHorizontalLine = showHorizontal;
    repaint();
}

void XYDragComponent::setRadius (float newRadius)
{
    radius = newRadius;
    repaint();
}

int XYDragComponent::getHandleX() const
{
    // Example: width 200 and x value 0.5 give 100.
    return juce::roundToInt ((float) getWidth() * xAttachment.getNormalisedValue());
}

int XYDragComponent::getHandleY() const
{
    // Inverted so that value 1 is at the top. Example: height 200 and y value 0.25 give 200 * 0.75
    // = 150.
    return juce::roundToInt ((float) getHeight() * (1.0f - yAttachment.getNormalisedValue()));
}

bool XYDragComponent::nearHandle (juce::Point<int> p) const
{
    // With the default radius 4 and senseFactor 2, a point is near the handle when it is less than
    // 8 pixels from the centre.
    return p.toFloat().getDistanceFrom ({ (float) getHandleX(), (float) getHandleY() }) < radius * senseFactor;
}

bool XYDragComponent::nearVerticalLine (juce::Point<int> p) const
{
    // A hidden line never counts. With the default senseFactor 2, the test |dx| < 3 accepts points
    // up to 2 pixels to either side.
    return showVerticalLine && (float) std::abs (p.x - getHandleX()) < senseFactor + 1.0f;
}

bool XYDragComponent::nearHorizontalLine (juce::Point<int> p) const
{
    return showHorizontalLine && (float) std::abs (p.y - getHandleY()) < senseFactor + 1.0f;
}

void XYDragComponent::updateHover (juce::Point<int> mouse)
{
    overHandle = nearHandle (mouse);
    overVerticalLine = nearVerticalLine (mouse);
    overHorizontalLine = nearHorizontalLine (mouse);
    repaint();
}

bool XYDragComponent::hitTest (int x, int y)
{
    // The framework reads the intercept flags in the test this one replaces: without
    // asking it first, a pad told to take no clicks (edit mode) would take them anyway.
    if (! juce::Component::hitTest (x, y))
        return false;

    // Any point counts here, since a click anywhere moves the handle.
    if (jumpToClick)
        return true;

    const juce::Point<int> p (x, y);
    return nearHandle (p) || nearVerticalLine (p) || nearHorizontalLine (p);
}

//==============================================================================
void XYDragComponent::paint (juce::Graphics& g)
{
    // Lines stop 1.8 radii short of the centre on each side, 7.2 pixels at radius 4. Each segment
    // is drawn only when that leaves it a positive length.
    const auto gap = 1.8f * radius;
    const auto hx = (float) getHandleX();
    const auto hy = (float) getHandleY();
    const auto right = (float) getWidth();
    const auto bottom = (float) getHeight();

    if (showHorizontalLine)
    {
        // The horizontal line drags y, so it takes the vertical colour ids, as the enum's notes
        // pair them.
        g.setColour (findColour (overHorizontalLine ? verticalOverColourId : verticalColourId));

        if (hx > gap)
            g.fillRect (juce::Rectangle<float> (0.0f, hy - 1.0f, hx - gap, 2.0f));

        if (hx < right - gap)
            g.fillRect (juce::Rectangle<float> (hx + gap, hy - 1.0f, right - (hx + gap), 2.0f));
    }

    if (showVerticalLine)
    {
        g.setColour (findColour (overVerticalLine ? horizontalOverColourId : horizontalColourId));

        if (hy > gap)
            g.fillRect (juce::Rectangle<float> (hx - 1.0f, 0.0f, 2.0f, hy - gap));

        if (hy < bottom - gap)
            g.fillRect (juce::Rectangle<float> (hx - 1.0f, hy + gap, 2.0f, bottom - (hy + gap)));
    }

    // The handle is drawn last, over both lines.
    g.setColour (findColour (overHandle ? dragHandleOverColourId : dragHandleColourId));
    g.fillEllipse (hx - radius, hy - radius, 2.0f * radius, 2.0f * radius);
}

//==============================================================================
void XYDragComponent::mouseEnter (const juce::MouseEvent& e)   { updateHover (e.getPosition()); }
void XYDragComponent::mouseMove (const juce::MouseEvent& e)    { updateHover (e.getPosition()); }

void XYDragComponent::mouseExit (const juce::MouseEvent&)
{
    overHandle = overVerticalLine = overHorizontalLine = false;
    repaint();
}

void XYDragComponent::mouseDown (const juce::MouseEvent& e)
{
    // A right press with a menu parameter opens the menu and moves nothing. mouseUp repeats this
    // test, so it ends no gesture here.
    if (rightClickParameter != nullptr && e.mods.isRightButtonDown())
    {
        showRightClickMenu();
        return;
    }

    if (jumpToClick)
    {
        // All three flags are set so that the drag moves both axes and mouseUp ends both gestures
        // begun here.
        overHandle = overVerticalLine = overHorizontalLine = true;
        xAttachment.beginGesture();
        yAttachment.beginGesture();
        // Example: a click at (50, 150) in a 200 x 200 pad sets x to 0.25 and y to 1 - 0.75 =
        // 0.25.
        xAttachment.setNormalisedValue ((float) e.x / (float) getWidth());
        yAttachment.setNormalisedValue (1.0f - (float) e.y / (float) getHeight());
        repaint();
        return;
    }

    // Hover is recomputed at the press point. A press on the handle begins both gestures; a press
    // on one line begins only the gesture for the axis that line drags.
    updateHover (e.getPosition());

    if (overVerticalLine || overHandle)
        xAttachment.beginGesture();

    if (overHorizontalLine || overHandle)
        yAttachment.beginGesture();
}

void XYDragComponent::mouseDrag (const juce::MouseEvent& e)
{
    // Unclamped: a drag past the edge gives values beyond 0..1, which the parameter clamps.
    if (overVerticalLine || overHandle)
        xAttachment.setNormalisedValue ((float) e.x / (float) getWidth());

    if (overHorizontalLine || overHandle)
        yAttachment.setNormalisedValue (1.0f - (float) e.y / (float) getHeight());
}

void XYDragComponent::mouseUp (const juce::MouseEvent& e)
{
    if (rightClickParameter != nullptr && e.mods.isRightButtonDown())
        return;

    if (overVerticalLine || overHandle)
        xAttachment.endGesture();

    if (overHorizontalLine || overHandle)
        yAttachment.endGesture();
}

void XYDragComponent::showRightClickMenu()
{
    // Items are numbered from 1 in the order of getAllValueStrings, and the current text gets a
    // tick. Id 0 stays free, since a menu closed without a choice reports 0.
    auto* parameter = rightClickParameter;
    const auto current = parameter->getCurrentValueAsText();

    juce::PopupMenu menu;
    int itemId = 0;

    for (const auto& text : parameter->getAllValueStrings())
    {
        ++itemId;
        menu.addItem (itemId, text, true, text == current);
    }

    // The menu opens at the mouse's screen position, given as a 1 x 1 target area.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    const auto options = juce::PopupMenu::Options().withTargetComponent (this)
                                                   .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 });

    menu.showMenuAsync (options, [safeThis = SafePointer<XYDragComponent> (this)] (int result)
    {
        // The menu is asynchronous: by the time it returns, the pad may be gone or its parameter
        // cleared.
        if (safeThis == nullptr || result < 1 || safeThis->rightClickParameter == nullptr)
            return;

        auto& target = *safeThis->rightClickParameter;
        const auto& range = target.getNormalisableRange();
        // The item number maps back through the range. Example: start 0, interval 1 and the third
        // item give 2, which is then snapped and converted to 0..1.
        const auto value = range.start + (float) (result - 1) * range.interval;
        const auto normalised = target.convertTo0to1 (range.snapToLegalValue (value));

        // The gesture brackets the value change and the listener notification so that they form
        // one edit.
        target.beginChangeGesture();
        target.setValue (normalised);
        target.sendValueChangedMessageToListeners (normalised);
        target.endChangeGesture();
    });
}

//==============================================================================
XYDraggerItem::XYDraggerItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node)
{
    // Lets the stylesheet's colour names set the pad's colour ids.
    setColourTranslation ({
        { IDs::xyDragHandle.toString(),     XYDragComponent::dragHandleColourId },
        { IDs::xyDragHandleOver.toString(), XYDragComponent::dragHandleOverColourId },
        { IDs::xyHorizontal.toString(),     XYDragComponent::horizontalColourId },
        { IDs::xyHorizontalOver.toString(), XYDragComponent::horizontalOverColourId },
        { IDs::xyVertical.toString(),       XYDragComponent::verticalColourId },
        { IDs::xyVerticalOver.toString(),   XYDragComponent::verticalOverColourId },
    });

    addAndMakeVisible (dragger);
}

XYDraggerItem::~XYDraggerItem() = default;

juce::Component* XYDraggerItem::innerComponent()
{
    return &dragger;
}

void XYDraggerItem::applyProperties()
{
    auto& state = getGuiState();

    // An empty id attaches to no parameter, and the attachment then holds the value itself.
    const auto attach = [&] (ParameterAttachment<float>& attachment, const juce::Identifier& property)
    {
        const auto id = configNode.getProperty (property).toString();
        attachment.attachToParameter (id.isNotEmpty() ? state.findParameter (id) : nullptr);
    };

    attach (dragger.getXAttachment(), IDs::parameterX);
    attach (dragger.getYAttachment(), IDs::parameterY);

    // An empty id leaves any earlier right-click parameter in place.
    if (const auto id = configNode.getProperty (IDs::rightClick).toString(); id.isNotEmpty())
        dragger.setRightClickParameter (state.findParameter (id));

    const auto crosshair = getProperty (IDs::xyCrosshair).toString();
    // Example: "vertical" gives (false, true), showing only the horizontal line, which drags y.
    // "no-crosshair" hides both lines.
    dragger.setCrosshair (crosshair != "no-crosshair" && crosshair != "vertical",
                          crosshair != "no-crosshair" && crosshair != "horizontal");

    // Void properties leave the pad's current setting; on a fresh pad that is radius 4,
    // senseFactor 2 and no jump.
    if (const auto value = getProperty (IDs::xyRadius); ! value.isVoid())
        dragger.setRadius ((float) readNumber (value));

    if (const auto value = getProperty (IDs::xySenseFactor); ! value.isVoid())
        dragger.setSenseFactor ((float) readNumber (value));

    if (const auto value = getProperty (IDs::xyJumpToClick); ! value.isVoid())
        dragger.setJumpToClick (readBoolean (value));
}

std::vector<EditableProperty> XYDraggerItem::editableProperties()
{
    // The three parameter rows offer the builder's parameter ids as choices, and the crosshair row
    // offers Values::crosshairModes.
    return {
        editableRow (*this, IDs::parameterX,    EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::parameterY,    EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::rightClick,    EditableProperty::choice, {}, builder.makeParameterChoicesFiller()),
        editableRow (*this, IDs::xyCrosshair,   EditableProperty::choice, {}, makeChoicesFiller (Values::crosshairModes)),
        editableRow (*this, IDs::xyRadius,      EditableProperty::number),
        editableRow (*this, IDs::xySenseFactor, EditableProperty::number),
        editableRow (*this, IDs::xyJumpToClick, EditableProperty::toggle),
    };
}

} // namespace tavrin
