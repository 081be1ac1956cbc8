/*
 * Property rows for a style's colour and gradient values. Each row shows the value's text in an
 * editable label. Pressing the mouse on the label opens a panel in a call-out box, and change
 * messages from the panel's colour selector come back to the row, which writes new text with
 * writeValue and then refreshes. The colour row also has a palette menu that writes a "$name"
 * reference. The gradient row keeps a StyleGradient parsed from the label's text, and its panel
 * edits that same object by reference through a type menu, an angle slider and a bar for picking,
 * dragging, adding and removing stops. SwatchColourSelector loads its swatches from the user
 * settings when built and saves them when destroyed.
 */
#include "layout/editor/ColourPropertyComponents.h"

#include "layout/editor/EditorColours.h"
#include "layout/engine/EditorProperties.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/StyleValues.h"

namespace tavrin
{

namespace
{
    // Edits start on a single click, and losing focus keeps the typed text instead of discarding
    // it.
    std::unique_ptr<juce::Label> makeValueLabel()
    {
        auto label = std::make_unique<juce::Label>();
        label->setEditable (true, false, false);
        label->setColour (juce::Label::textColourId, EditorColours::text);
        return label;
    }

    // Used by both panels' close buttons; it does nothing when the component is not inside a
    // call-out box.
    void dismissCallOutBox (juce::Component& inside)
    {
        if (auto* box = inside.findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    }

    int nearest (double x)    { return juce::roundToInt (x); }

    // Steps through the stops in the order getStops holds them. Each caller checks that the index
    // is within 0 to the number of stops minus one before calling.
    std::pair<float, juce::Colour> stopAt (const StyleGradient& gradient, int index)
    {
        auto it = gradient.getStops().begin();
        std::advance (it, index);
        return *it;
    }

    // The index of the stop at exactly this position. For a position with no stop, find gives the
    // end, so the result is the number of stops.
    int indexOfPosition (const StyleGradient& gradient, float position)
    {
        const auto& stops = gradient.getStops();
        return (int) std::distance (stops.begin(), stops.find (position));
    }
}

//==============================================================================
SwatchColourSelector::SwatchColourSelector()
    : juce::ColourSelector (juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop
                              | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace, 4, 7),
      swatches ((size_t) numSwatches, juce::Colours::transparentBlack)
{
    // The storage parameters must be set before loadSwatches asks for the user settings file.
    properties.setStorageParameters (EditorProperties::makeOptions());
    loadSwatches();
}

SwatchColourSelector::~SwatchColourSelector()
{
    saveSwatches();
}

juce::Colour SwatchColourSelector::getSwatchColour (int index) const
{
    // An index out of range gives a default-constructed Colour instead of touching the vector.
    return juce::isPositiveAndBelow (index, (int) swatches.size()) ? swatches[(size_t) index] : juce::Colour();
}

void SwatchColourSelector::setSwatchColour (int index, const juce::Colour& colour)
{
    if (juce::isPositiveAndBelow (index, (int) swatches.size()))
        swatches[(size_t) index] = colour;
}

void SwatchColourSelector::loadSwatches()
{
    auto* file = properties.getUserSettings();

    if (file == nullptr || ! file->containsKey (EditorProperties::swatchesKey))
        return;

    // At most numSwatches stored colours are taken. If fewer are stored, the remaining swatches
    // keep the transparent black they were built with.
    const auto stored = EditorProperties::readSwatches (*file);

    for (int i = 0; i < numSwatches && i < stored.size(); ++i)
        swatches[(size_t) i] = stored[i];
}

void SwatchColourSelector::saveSwatches()
{
    auto* file = properties.getUserSettings();

    if (file == nullptr)
        return;

    // Another store of the same file (the tool box's) may have saved since this one was
    // loaded: take its keys first, so that only the swatches change.
    file->reload();

    juce::Array<juce::Colour> list;

    for (auto colour : swatches)
        list.add (colour);

    // All numSwatches colours are written, including unset ones that are still transparent black.
    EditorProperties::writeSwatches (*file, list);
    file->saveIfNeeded();
}

//==============================================================================
StyleColourPropertyComponent::ColourPanel::ColourPanel (juce::Colour startColour)
{
    addAndMakeVisible (closeButton);
    addAndMakeVisible (selector);

    // Without a notification: opening the panel is no edit.
    selector.setCurrentColour (startColour, juce::dontSendNotification);
    closeButton.onClick = [this] { dismissCallOutBox (*this); };
}

void StyleColourPropertyComponent::ColourPanel::resized()
{
    // The close button is a 20 by 20 square at the top right, and the selector fills everything
    // below it. A panel less than 20 high gives its whole height to the button and none to the
    // selector.
    const int buttonHeight = juce::jmin (20, getHeight());
    closeButton.setBounds (getWidth() - 20, 0, 20, buttonHeight);
    selector.setBounds (0, buttonHeight, getWidth(), getHeight() - buttonHeight);
}

//==============================================================================
StyleColourPropertyComponent::StyleColourPropertyComponent (GuiBuilder& b, const juce::Identifier& prop, const juce::ValueTree& n)
    : StylePropertyComponent (b, prop, n)
{
    // The listener and the mouse hook attach while the label is still held here. The pointer stays
    // valid after the move because `editor` then owns the same object.
    auto label = makeValueLabel();
    label->getTextValue().addListener (this);
    label->onTextChange = [this] { labelEdited(); };
    addAndMakeVisible (*label);

    mouseHook.attachTo (label.get());
    mouseHook.onMouseDown = [this] (const juce::MouseEvent&) { openColourPanel(); };
    editor = std::move (label);

    paletteButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    paletteButton.onClick = [this] { showPaletteMenu(); };
    addAndMakeVisible (paletteButton);
}

StyleColourPropertyComponent::~StyleColourPropertyComponent()
{
    // The panel belongs to its call-out box and can outlive this row, so it must stop sending
    // change messages here first.
    if (auto* panel = getOpenPanel())
        panel->selector.removeChangeListener (this);

    mouseHook.attachTo (nullptr);

    if (auto* label = getLabel())
        label->getTextValue().removeListener (this);
}

void StyleColourPropertyComponent::resized()
{
    auto area = getValueArea();
    // From the right, the remove button and then the palette button each take a square of the
    // row's height. The label gets what is left. For a value area 200 wide and 22 high: remove
    // 178-200, palette 156-178, label 0-156.
    removeButton.setBounds (area.removeFromRight (juce::jmin (area.getWidth(), getHeight())));
    paletteButton.setBounds (area.removeFromRight (juce::jmin (area.getWidth(), getHeight())));

    if (editor != nullptr)
        editor->setBounds (area);
}

void StyleColourPropertyComponent::refresh()
{
    if (auto* label = getLabel())
    {
        bindEditorValue (label->getTextValue(),
                         [label] (const juce::var& v) { label->setText (v.toString(), juce::dontSendNotification); });
        // The text may just have been replaced from the value, so the label's colours are worked
        // out again.
        showColourInLabel();
    }
}

void StyleColourPropertyComponent::labelEdited()
{
    // Text set while the row is refreshing is not a user edit and is not written back.
    if (isRefreshing())
        return;

    if (auto* label = getLabel())
        writeValue (label->getText());

    refresh();
}

void StyleColourPropertyComponent::valueChanged (juce::Value&)
{
    // Every change to the label's text, whether typed, chosen from the palette or bound from the
    // value, recolours the label.
    showColourInLabel();
}

void StyleColourPropertyComponent::showColourInLabel()
{
    auto* label = getLabel();

    if (label == nullptr)
        return;

    const auto colour = builder.getStylesheet().resolveColour (label->getText());

    // A fully transparent result, whatever text produced it, falls back to the editor's own
    // colours, so the text stays readable.
    if (colour.getAlpha() > 0)
    {
        label->setColour (juce::Label::backgroundColourId, colour);
        label->setColour (juce::Label::textColourId, colour.contrasting (1.0f));
    }
    else
    {
        label->setColour (juce::Label::backgroundColourId, EditorColours::background);
        label->setColour (juce::Label::textColourId, EditorColours::text);
    }

    label->repaint();
}

juce::PopupMenu StyleColourPropertyComponent::makePaletteMenu()
{
    juce::PopupMenu menu;

    for (const auto& name : builder.getStylesheet().listPaletteColourNames())
        menu.addItem (name, [label = juce::Component::SafePointer<juce::Label> (getLabel()), name]
                            {
                                if (label != nullptr)
                                    label->setText ("$" + name, juce::sendNotification);
                            });

    return menu;
}

void StyleColourPropertyComponent::showPaletteMenu()
{
    if (auto* label = getLabel())
        makePaletteMenu().showMenuAsync (juce::PopupMenu::Options()
                                            .withTargetComponent (label)
                                            .withTargetScreenArea (label->getScreenBounds()));
}

void StyleColourPropertyComponent::openColourPanel()
{
    auto* label = getLabel();

    if (label == nullptr)
        return;

    const auto text = label->getText();
    // Empty text opens the panel at opaque black and does not resolve it.
    const auto start = text.isEmpty() ? juce::Colour (0xff000000)
                                       : builder.getStylesheet().resolveColour (text);

    auto panel = std::make_unique<ColourPanel> (start);
    panel->selector.addChangeListener (this);
    panel->setSize (300, 500);
    // The call-out box takes ownership of the panel. This raw pointer is only a way for the row to
    // reach it while it is open.
    openPanel = panel.get();

    juce::CallOutBox::launchAsynchronously (std::move (panel), getScreenBounds(), nullptr);
}

void StyleColourPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    colourPicked();
}

void StyleColourPropertyComponent::colourPicked()
{
    if (auto* panel = getOpenPanel())
    {
        // All eight digits, alpha first, in the upper case the framework writes them in:
        // the alpha comes back as it was picked.
        writeValue (panel->selector.getCurrentColour().toDisplayString (true));
        refresh();
    }
}

//==============================================================================
StyleGradientPropertyComponent::GradientPanel::GradientPanel (StyleGradient& g)
    : gradient (g)
{
    addAndMakeVisible (closeButton);
    addAndMakeVisible (typeMenu);
    addAndMakeVisible (angleSlider);
    addAndMakeVisible (selector);
    addAndMakeVisible (stopBar);

    typeMenu.addItem ("None", 1);
    typeMenu.addItem ("linear", 2);
    typeMenu.addItem ("radial", 3);
    // Item ids 1 to 3 follow the order of the menu. Any other id sets the type to none.
    typeMenu.setSelectedId ((int) gradient.getType() + 1, juce::dontSendNotification);
    typeMenu.onChange = [this]
    {
        const int id = typeMenu.getSelectedId();
        gradient.setType (id == 2 ? StyleGradient::linear : id == 3 ? StyleGradient::radial : StyleGradient::none);
        // The row listens only to the selector, so type and angle changes are passed on as
        // selector change messages and reach gradientEdited just as colour picks do.
        selector.sendChangeMessage();
    };

    angleSlider.setRange (0.0, 360.0, 1.0);
    angleSlider.setTextValueSuffix (juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")));
    // The gradient keeps its angle in radians and the slider shows degrees (57.295776 is about
    // 180/π, and 0.017453292 below is about π/180), so 1.5708 rad shows as 90°. The async
    // notification arrives after onValueChange is set below, so that handler runs once after the
    // panel opens.
    angleSlider.setValue ((double) gradient.getAngle() * 57.295776, juce::sendNotificationAsync);
    angleSlider.onValueChange = [this]
    {
        gradient.setAngle ((float) angleSlider.getValue() * 0.017453292f);
        selector.sendChangeMessage();
    };

    if (! gradient.getStops().empty())
        selector.setCurrentColour (gradient.getStops().begin()->second, juce::dontSendNotification);

    closeButton.onClick = [this] { dismissCallOutBox (*this); };
}

void StyleGradientPropertyComponent::GradientPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffc0c0c0));
    // The caption sits in the left fifth of the slider's row, to the left of the slider.
    g.drawText (juce::translate ("angle:"), 0, 24, nearest (0.2 * getWidth()), 24, juce::Justification::centredRight, false);
}

void StyleGradientPropertyComponent::GradientPanel::resized()
{
    // The top row holds the type menu and the close button. The slider runs from 20% to 92% of the
    // width. The stop bar takes up to 30 px at the bottom, inset by 5 px, and the selector fills
    // the rest. At 360 by 600: close 336-360, slider x 72 width 259 at y 24, bar y 570 height 30,
    // selector y 48 height 522.
    const int w = getWidth(), h = getHeight();
    const int closeWidth = juce::jmin (w, 24);
    const int top = juce::jmin (h, 24);

    closeButton.setBounds (w - closeWidth, 0, closeWidth, top);
    typeMenu.setBounds (0, 0, w - closeWidth, top);

    const int sliderHeight = juce::jmin (24, h - top);
    angleSlider.setBounds (nearest (0.2 * w), top, juce::jmax (0, nearest (0.72 * w)), sliderHeight);

    const int belowSlider = top + sliderHeight;
    const int barHeight = juce::jmax (0, juce::jmin (30, h - belowSlider));
    stopBar.setBounds (5, h - barHeight, juce::jmax (0, w - 10), barHeight);
    selector.setBounds (0, belowSlider, w, juce::jmax (0, h - barHeight - belowSlider));
}

//==============================================================================
int StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::findStopAt (float x) const
{
    int index = 0;

    // Returns the first stop whose pixel x (width × position) is within 3 px of `x`. With a width
    // of 350, a stop at 0.5 lies at 175, so a press at 177 hits it.
    for (const auto& [position, colour] : panel.gradient.getStops())
    {
        if (std::abs ((float) getWidth() * position - x) < 3.0f)
            return index;

        ++index;
    }

    return -1;
}

float StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::positionAt (float x) const
{
    // Clamped to 0 through 1, so dragging past either end puts the stop at that end. A zero width
    // gives 0 and avoids a division.
    return getWidth() > 0 ? juce::jlimit (0.0f, 1.0f, x / (float) getWidth()) : 0.0f;
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::selectStop (int index)
{
    selectedStop = index;

    // selectedStop is stored even when the index is out of range. The selector is updated without
    // a notification, so selecting a stop is not an edit.
    if (juce::isPositiveAndBelow (index, (int) panel.gradient.getStops().size()))
        panel.selector.setCurrentColour (stopAt (panel.gradient, index).second, juce::dontSendNotification);
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (findStopAt (e.position.x) >= 0 ? juce::MouseCursor::LeftRightResizeCursor
                                                   : juce::MouseCursor::NormalCursor);
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::mouseDown (const juce::MouseEvent& e)
{
    // A press away from any stop clears the drag but keeps the current selection.
    draggedStop = findStopAt (e.position.x);

    if (draggedStop >= 0)
        selectStop (draggedStop);

    repaint();
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::mouseDrag (const juce::MouseEvent& e)
{
    auto& gradient = panel.gradient;

    // The first stop stays where it is; the last one may move.
    if (draggedStop < 1 || draggedStop >= (int) gradient.getStops().size())
        return;

    const auto [oldPosition, colour] = stopAt (gradient, draggedStop);
    const auto newPosition = positionAt (e.position.x);

    // Stops are looked up by position, so moving one means removing it and adding it again. Its
    // index can change as it passes other stops, so the index is looked up again after the move.
    gradient.removeStop (oldPosition);
    gradient.setStop (newPosition, colour);

    draggedStop = selectedStop = indexOfPosition (gradient, newPosition);
    // The change message makes the row write the gradient's new text.
    panel.selector.sendChangeMessage();
    repaint();
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::mouseUp (const juce::MouseEvent&)
{
    draggedStop = -1;
    repaint();
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto& gradient = panel.gradient;
    const int hit = findStopAt (e.position.x);
    const int count = (int) gradient.getStops().size();

    // Double-clicking an empty spot adds an opaque red stop there and selects it. Double-clicking
    // an inner stop removes it and selects the first stop. The first and last stops can't be
    // removed, and nothing is sent for them.
    if (hit < 0)
    {
        const auto position = positionAt (e.position.x);
        gradient.setStop (position, juce::Colour (0xffff0000));
        selectStop (indexOfPosition (gradient, position));
    }
    else if (hit > 0 && hit < count - 1)
    {
        gradient.removeStop (stopAt (gradient, hit).first);
        selectStop (0);
    }
    else
    {
        return;
    }

    panel.selector.sendChangeMessage();
    repaint();
}

void StyleGradientPropertyComponent::GradientPanel::GradientStopSelect::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto& gradient = panel.gradient;

    if (gradient.getStops().size() >= 2)
    {
        // Only a copy is forced to linear at 3π/2 radians (270°), so the preview never changes the
        // edited gradient. It is painted below the top 5 px.
        StyleGradient preview = gradient;
        preview.setType (StyleGradient::linear);
        preview.setAngle (4.712389f);

        const juce::Rectangle<float> area (0.0f, 5.0f, (float) w, (float) (h - 5));
        juce::Path path;
        path.addRectangle (area);
        preview.fillPath (g, area, path);
    }

    int index = 0;

    for (const auto& [position, colour] : gradient.getStops())
    {
        // A stop past either end (a position the text gave) is drawn at or past it; far
        // past it, it must still come to a whole pixel.
        const int x = juce::jmin (w - 1, nearest (juce::jlimit (-1.0, 2.0, (double) position) * w));
        const auto marker = colour.withAlpha ((juce::uint8) 255);
        // The outline uses each channel scaled to five sevenths, drawn around the stop's colour at
        // full alpha.
        const auto darker = juce::Colour::fromFloatRGBA (marker.getFloatRed() * 0.71428573f,
                                                         marker.getFloatGreen() * 0.71428573f,
                                                         marker.getFloatBlue() * 0.71428573f, 1.0f);

        // The selected stop is drawn 5 px wide with a 2 px core. Other stops are 3 px wide with a
        // 1 px core.
        if (index == selectedStop)
        {
            g.setColour (darker);
            g.fillRect (x - 2, 0, 5, h);
            g.setColour (marker);
            g.fillRect (x, 0, 2, h);
        }
        else
        {
            g.setColour (darker);
            g.fillRect (x - 1, 0, 3, h);
            g.setColour (marker);
            g.fillRect (x, 0, 1, h);
        }

        ++index;
    }
}

//==============================================================================
StyleGradientPropertyComponent::StyleGradientPropertyComponent (GuiBuilder& b, const juce::Identifier& prop, const juce::ValueTree& n)
    : StylePropertyComponent (b, prop, n)
{
    auto label = makeValueLabel();
    label->getTextValue().addListener (this);
    label->onTextChange = [this] { labelEdited(); };
    addAndMakeVisible (*label);

    mouseHook.attachTo (label.get());
    mouseHook.onMouseDown = [this] (const juce::MouseEvent&) { openGradientPanel(); };
    editor = std::move (label);
}

StyleGradientPropertyComponent::~StyleGradientPropertyComponent()
{
    if (auto* panel = getOpenPanel())
    {
        panel->selector.removeChangeListener (this);

        // The panel edits this row's gradient, but it belongs to its call-out box, which
        // the modal manager deletes a little later. Until then the panel is taken out of
        // the box (a repaint already queued for the box's window would still paint it, and
        // hiding it is not enough for that) and its controls no longer reach the gradient.
        panel->angleSlider.onValueChange = nullptr;
        panel->typeMenu.onChange = nullptr;
        panel->setVisible (false);

        if (auto* box = panel->findParentComponentOfClass<juce::CallOutBox>())
        {
            box->removeChildComponent (panel);
            box->setVisible (false);
            // Leaving the modal state lets the modal manager delete the box, hidden and without
            // the panel.
            box->exitModalState (0);
        }
    }

    mouseHook.attachTo (nullptr);

    if (auto* label = getLabel())
        label->getTextValue().removeListener (this);
}

void StyleGradientPropertyComponent::refresh()
{
    if (auto* label = getLabel())
    {
        bindEditorValue (label->getTextValue(),
                         [label] (const juce::var& v) { label->setText (v.toString(), juce::dontSendNotification); });
        // The row's gradient is parsed again from whatever text the label now holds.
        gradient.parse (label->getText(), builder.getStylesheet());
    }
}

void StyleGradientPropertyComponent::labelEdited()
{
    if (isRefreshing())
        return;

    if (auto* label = getLabel())
        writeValue (label->getText());

    refresh();
}

void StyleGradientPropertyComponent::valueChanged (juce::Value&)
{
    // While a panel is open the row's gradient is the panel's: it was written from it.
    if (getOpenPanel() == nullptr)
        if (auto* label = getLabel())
            gradient.parse (label->getText(), builder.getStylesheet());
}

void StyleGradientPropertyComponent::openGradientPanel()
{
    // The panel keeps a reference to this row's `gradient` member, which is why the destructor
    // cuts the panel off from it.
    auto panel = std::make_unique<GradientPanel> (gradient);
    panel->selector.addChangeListener (this);
    panel->setSize (360, 600);
    openPanel = panel.get();

    juce::CallOutBox::launchAsynchronously (std::move (panel), getScreenBounds(), nullptr);
}

void StyleGradientPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    gradientEdited();
}

void StyleGradientPropertyComponent::gradientEdited()
{
    if (auto* panel = getOpenPanel())
    {
        // The selector's colour is applied to the selected stop. For type and angle changes that
        // colour is the one selectStop last loaded, so the stop keeps its colour unless the user
        // changed it.
        const int index = panel->stopBar.selectedStop;

        if (juce::isPositiveAndBelow (index, (int) gradient.getStops().size()))
            gradient.setStop (stopAt (gradient, index).first, panel->selector.getCurrentColour());

        panel->stopBar.repaint();
    }

    // The whole gradient is turned back into text and written, so every panel edit becomes one new
    // value.
    writeValue (gradient.toString());
    refresh();
}

} // namespace tavrin
