/*
 * Builds one layout element from a node of the layout document and keeps it in step with that
 * node. The constructor registers the item with its builder and listens to the node. configureItem
 * then re-reads everything through the stylesheet in a fixed order: look-and-feel, decoration,
 * widget settings and visibility binding, flex item, relative position, colours, the item type's
 * own properties and the edit flag. A property edit on the node reconfigures the nearest parent
 * item, or this item when there is none, while child changes rebuild the children. In edit mode
 * the item takes the mouse from its widget to select, move, resize and accept drops, writing
 * positions back into the node under the builder's undo manager.
 */
#include "layout/engine/GuiItem.h"

#include "layout/engine/Container.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/ProcessorState.h"
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    // Shared by a drag of the item and a drag of its resize frame. Each press opens one
    // transaction, so all position writes of one gesture undo as a single step.
    const juce::String dragPositionTransaction ("Drag component position");
}

//==============================================================================
GuiItem::GuiItem (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : builder (builderToUse),
      configNode (node),
      flexItem (*this)
{
    // This only lasts until configureFlexItem replaces the whole flex item.
    flexItem.flexGrow = 1.0f;
    // An item whose style names no visibility path keeps this value, so it stays shown.
    visibility = true;

    setOpaque (false);
    // Outside edit mode the item lets clicks through to its children; setEditing reverses this.
    setInterceptsMouseClicks (false, true);

    configNode.addListener (this);

    // The destructor removes the item from the builder before it stops listening, so the builder
    // never keeps a destroyed item.
    builder.addLiveItem (*this);
}

GuiItem::~GuiItem()
{
    builder.removeLiveItem (*this);
    configNode.removeListener (this);
    visibility.removeListener (this);
}

//==============================================================================
void GuiItem::configureItem()
{
    auto& stylesheet = builder.getStylesheet();

    // A null look-and-feel from the stylesheet leaves the current one in place instead of
    // reverting the item to its parent's.
    if (auto* look = stylesheet.lookAndFeelForNode (configNode); look != nullptr && look != &getLookAndFeel())
        setLookAndFeel (look);

    // The decoration goes first because applyColours updates its colours and getClientBounds takes
    // the widget area from it.
    decoration.configure (builder, configNode);
    configureComponent();
    configureFlexItem();
    configurePosition();
    applyColours();
    // The item type's own properties are read last, after every common setting is in place.
    applyProperties();
    setEditing (builder.isEditModeOn());
    // The decoration and colours may change without any size change, which would not cause a
    // repaint on its own.
    repaint();
}

void GuiItem::configureComponent()
{
    auto* widget = innerComponent();

    // Items without a widget, such as containers, skip both the widget settings and the visibility
    // binding.
    if (widget == nullptr)
        return;

    configureWidget (*widget);
    bindVisibility();
}

void GuiItem::configureWidget (juce::Component& widget)
{
    // The id is read from the node itself, not through the stylesheet, so a style class cannot
    // give several widgets the same id.
    widget.setComponentID (configNode.getProperty (IDs::id).toString());

    // Empty text leaves any earlier tooltip in place, and widgets that cannot hold a tooltip are
    // skipped.
    if (const auto tip = getProperty (IDs::tooltip).toString(); tip.isNotEmpty())
        if (auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (&widget))
            tooltipClient->setTooltip (tip);

    widget.setAccessible (readBoolean (getProperty (IDs::accessibility)));
    widget.setTitle (getProperty (IDs::title).toString());
    widget.setDescription (getProperty (IDs::description).toString());
    widget.setHelpText (getProperty (IDs::helpText).toString());
    widget.setExplicitFocusOrder ((int) readInteger (getProperty (IDs::focusOrder)));
}

void GuiItem::bindVisibility()
{
    // The item listens to its own value, so valueChanged shows or hides it whenever the bound
    // state property changes.
    bindToPropertyPath (visibility, IDs::visibility, this);
}

bool GuiItem::bindToPropertyPath (juce::Value& value, const juce::Identifier& property,
                                  juce::Value::Listener* listener)
{
    const auto path = getProperty (property);

    // With no path the value keeps whatever source it had and no listener is added.
    if (path.isVoid())
        return false;

    // The listener is registered before referTo, so the change of source already reaches it.
    if (listener != nullptr)
        value.addListener (listener);   // a second add changes nothing

    // A fresh source every time: the binding notifies at once and the item follows it.
    value.referTo (getGuiState().valueForPropertyPath (path.toString()));
    return true;
}

void GuiItem::configureFlexItem()
{
    // Starting from a fresh FlexItem means a property removed from the style falls back to the
    // FlexItem default instead of keeping its old value.
    flexItem = juce::FlexItem (*this);

    // Only properties that are set overwrite a field, so unset ones keep the fresh item's
    // defaults.
    const auto read = [this] (const juce::Identifier& name, float& target)
    {
        if (const auto v = getProperty (name); ! v.isVoid())
            target = (float) readNumber (v);
    };

    read (IDs::minWidth, flexItem.minWidth);
    read (IDs::maxWidth, flexItem.maxWidth);
    read (IDs::minHeight, flexItem.minHeight);
    read (IDs::maxHeight, flexItem.maxHeight);
    read (IDs::width, flexItem.width);
    read (IDs::height, flexItem.height);
    read (IDs::flexGrow, flexItem.flexGrow);
    read (IDs::flexShrink, flexItem.flexShrink);

    if (const auto v = getProperty (IDs::flexOrder); ! v.isVoid())
        flexItem.order = (int) readInteger (v);

    if (const auto v = getProperty (IDs::flexAlignSelf); ! v.isVoid())
    {
        const auto text = v.toString();

        // Any text that matches none of the names, for example a misspelt value, gives stretch.
        if (text == Values::start) flexItem.alignSelf = juce::FlexItem::AlignSelf::flexStart;
        else if (text == Values::end) flexItem.alignSelf = juce::FlexItem::AlignSelf::flexEnd;
        else if (text == Values::center) flexItem.alignSelf = juce::FlexItem::AlignSelf::center;
        else if (text == Values::autoAlign) flexItem.alignSelf = juce::FlexItem::AlignSelf::autoAlign;
        else                        flexItem.alignSelf = juce::FlexItem::AlignSelf::stretch;
    }
}

void GuiItem::configurePosition()
{
    // An unset property takes the second argument, so an item with no position properties gets the
    // defaults 0, 0, 100 and 100.
    position.x      = parseRelativePosition (getProperty (IDs::posX), 0.0);
    position.y      = parseRelativePosition (getProperty (IDs::posY), 0.0);
    position.width  = parseRelativePosition (getProperty (IDs::posWidth), 100.0);
    position.height = parseRelativePosition (getProperty (IDs::posHeight), 100.0);
}

juce::Rectangle<int> GuiItem::positionInArea (juce::Rectangle<int> reference) const
{
    return position.inArea (reference);
}

//==============================================================================
void GuiItem::applyColours()
{
    decoration.updateColours (builder, configNode);

    auto* widget = innerComponent();

    if (widget == nullptr)
        return;

    auto& stylesheet = builder.getStylesheet();

    // colourTranslation and colourPropertyNames have the same length and order
    // (setColourTranslation keeps them so), so index i pairs a style name with its colour id.
    // Empty text leaves that widget colour unchanged.
    for (size_t i = 0; i < colourTranslation.size(); ++i)
    {
        const auto text = getProperty (colourPropertyNames[i]).toString();

        if (text.isNotEmpty())
            widget->setColour (colourTranslation[i].colourId, stylesheet.resolveColour (text));
    }
}

void GuiItem::setColourTranslation (std::vector<ColourNameEntry> entries)
{
    // The parallel list of identifiers is rebuilt here, so applyColours does not build them again
    // on every pass.
    colourTranslation = std::move (entries);
    colourPropertyNames.clear();
    colourPropertyNames.reserve (colourTranslation.size());

    for (const auto& entry : colourTranslation)
        colourPropertyNames.emplace_back (entry.styleName);
}

juce::StringArray GuiItem::listColourPropertyNames() const
{
    juce::StringArray names;

    // Entries sharing a style name give one name; for example {text,1}, {text,2}, {bg,3} list as
    // "text", "bg".
    for (const auto& entry : colourTranslation)
        names.addIfNotAlreadyThere (entry.styleName.toString());

    return names;
}

std::vector<EditableProperty> GuiItem::editableProperties()   { return {}; }
juce::String GuiItem::boundParameterId()                        { return {}; }
bool GuiItem::isContainerItem() const                           { return false; }
void GuiItem::createChildItems()                                {}
// A widget item has no children, so laying out means re-running resized, which places the widget.
void GuiItem::layoutChildren()                                  { resized(); }

GuiItem* GuiItem::findItemById (const juce::String& id)
{
    // This compares the node's raw id, not a stylesheet value.
    return configNode.getProperty (IDs::id).toString() == id ? this : nullptr;
}

GuiItem* GuiItem::findItemForNode (const juce::ValueTree& node)
{
    // ValueTree equality means the same shared tree, so a copy with equal contents does not match.
    return configNode == node ? this : nullptr;
}

void GuiItem::setEditing (bool shouldEdit)
{
    // In edit mode the item takes the clicks and its widget with its children gets none; outside
    // edit mode it is the other way round.
    setInterceptsMouseClicks (shouldEdit, true);

    if (auto* widget = innerComponent())
        widget->setInterceptsMouseClicks (! shouldEdit, ! shouldEdit);
}

//==============================================================================
void GuiItem::paint (juce::Graphics& g)
{
    decoration.paint (g, getLocalBounds());
}

void GuiItem::paintOverChildren (juce::Graphics& g)
{
    // The isValid test keeps an invalid selection from matching an item whose node is also
    // invalid, since two invalid trees compare equal.
    if (builder.isEditModeOn() && builder.getSelectedNode() == configNode && configNode.isValid())
    {
        g.setColour (juce::Colours::orange.withAlpha (0.5f));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }

    // highlightText is set while a controller drag hovers over the item; it shows the parameter
    // name in up to three lines.
    if (highlightText.isNotEmpty())
    {
        g.setColour (juce::Colours::red);
        g.drawFittedText (highlightText, getLocalBounds(), juce::Justification::centred, 3);
    }
}

void GuiItem::resized()
{
    // The resize frame always covers the whole item, so it follows every size change.
    if (borderDragger != nullptr)
        borderDragger->setBounds (getLocalBounds());

    placeInnerComponent();
}

void GuiItem::placeInnerComponent()
{
    auto* widget = innerComponent();

    if (widget == nullptr)
        return;

    const auto area = getClientBounds();
    widget->setBounds (area);

    // For example, a client area of 2 by 40 hides the widget; when it grows to 3 by 40 the widget
    // comes back, but only if the size rule had hidden it.
    const auto bigEnough = area.getWidth() >= 3 && area.getHeight() >= 3;

    if (! bigEnough)
    {
        // A widget already hidden by the program is not marked, so growing the item will not show
        // it.
        if (widget->isVisible())
        {
            widget->setVisible (false);
            widgetHiddenForSize = true;
        }
    }
    else if (widgetHiddenForSize)
    {
        // Only what the size rule hid comes back: a widget the program hid stays hidden.
        widgetHiddenForSize = false;
        widget->setVisible (true);
    }
}

juce::Rectangle<int> GuiItem::getClientBounds() const
{
    return decoration.getClientBounds (getLocalBounds()).content;
}

//==============================================================================
juce::var GuiItem::getProperty (const juce::Identifier& name) const
{
    return builder.getStylesheet().resolveProperty (name, configNode, true);
}

GuiState& GuiItem::getGuiState() const
{
    return builder.getGuiState();
}

juce::String GuiItem::getTabCaption (const juce::String& defaultText) const
{
    return decoration.getTabCaption (defaultText);
}

juce::Colour GuiItem::getTabColour() const
{
    return decoration.getTabColour();
}

int GuiItem::getParentLayoutMode() const
{
    // This searches every ancestor, not only the direct parent, and gives 0 when no Container is
    // found.
    if (auto* container = findParentComponentOfClass<Container>())
        return container->getLayoutMode();

    return 0;
}

GuiItem* GuiItem::findParentItem() const
{
    return findParentComponentOfClass<GuiItem>();
}

//==============================================================================
void GuiItem::valueChanged (juce::Value& value)
{
    // Only a change of the visibility source shows or hides the item; other values are ignored.
    if (value.refersToSameSourceAs (visibility))
        setVisible (readBoolean (visibility.getValue()));
}

void GuiItem::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // Edits of a style class reach the item through its builder.
    if (tree != configNode)
        return;

    // The nearest ancestor item is searched, so a reconfiguration runs there when one exists and
    // on this item otherwise.
    if (auto* parent = findParentItem())
        parent->configureItem();
    else
        configureItem();
}

void GuiItem::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    // Any add, remove or reorder under this node rebuilds all children; widget items do nothing
    // here.
    if (parent == configNode)
        createChildItems();
}

void GuiItem::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == configNode)
        createChildItems();
}

void GuiItem::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (parent == configNode)
        createChildItems();
}

void GuiItem::valueTreeParentChanged (juce::ValueTree& tree)
{
    if (tree != configNode)
        return;

    // Unlike a property change, only the direct parent component is checked here.
    if (auto* parent = dynamic_cast<GuiItem*> (getParentComponent()))
        parent->configureItem();
    else
        configureItem();
}

//==============================================================================
// Edit mode: the item receives the mouse only while the layout editor edits it.

void GuiItem::mouseDown (const juce::MouseEvent& e)
{
    // componentDragger exists only after setDraggable(true); otherwise a press does nothing here.
    if (componentDragger != nullptr)
    {
        builder.getUndoManager().beginNewTransaction (dragPositionTransaction);
        componentDragger->startDraggingComponent (this, e);
    }
}

void GuiItem::mouseDrag (const juce::MouseEvent& e)
{
    if (componentDragger != nullptr)
    {
        componentDragger->dragComponent (this, e, nullptr);
        // The position is written on every drag step, and all the writes join the transaction
        // opened on the press.
        savePosition();
    }
    else if (e.mouseWasDraggedSinceMouseDown())
    {
        // Without a dragger, a real drag movement starts a drag-and-drop of the selected node,
        // which itemDropped on another item turns into a move. A drag that is already active is
        // not restarted.
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            if (! container->isDragAndDropActive())
                container->startDragging (Values::selectedDragText, this, juce::ScaledImage(), false);
    }
}

void GuiItem::mouseUp (const juce::MouseEvent& e)
{
    // Only a plain click selects the node, so a drag never changes the selection.
    if (! e.mouseWasDraggedSinceMouseDown())
        builder.selectNode (configNode);
}

void GuiItem::setDraggable (bool shouldBeDraggable)
{
    auto* parentContainer = findParentComponentOfClass<Container>();
    // Moving and resizing are allowed only under no container or a container in contents mode, and
    // never for the root view node.
    const auto absoluteParent = parentContainer == nullptr || parentContainer->getLayoutMode() == Container::contents;
    const auto isRoot = configNode == builder.getGuiTree().getChildWithName (IDs::view);

    if (! shouldBeDraggable || ! absoluteParent || isRoot)
    {
        borderDragger.reset();
        componentDragger.reset();
        return;
    }

    // Brought to the front without taking keyboard focus, so the frame is not covered by siblings.
    toFront (false);

    borderDragger = std::make_unique<BorderDragger> (*this);
    // Presses on the frame open the same transaction as a move, and drag steps and the release
    // save the new bounds.
    borderDragger->onMouseDown = [this] { builder.getUndoManager().beginNewTransaction (dragPositionTransaction); };
    borderDragger->onDrag      = [this] { savePosition(); };
    borderDragger->onMouseUp   = [this] { savePosition(); };
    componentDragger = std::make_unique<juce::ComponentDragger>();

    borderDragger->setBounds (getLocalBounds());
    addAndMakeVisible (*borderDragger);
}

void GuiItem::savePosition()
{
    auto* container = findParentComponentOfClass<Container>();

    // Without a container there is no reference area, so nothing is saved.
    if (container == nullptr)
        return;

    // Bounds relative to the container's client area, each written in the form (pixels or
    // percent) that its property had.
    const auto reference = container->getClientBounds();
    // The bounds are converted from the parent's coordinates into the container's before the
    // reference origin is subtracted.
    const auto inContainer = container->getLocalArea (getParentComponent(), getBounds());

    // For example, an offset of 100 in a reference 400 wide gives "100" for an absolute position
    // and "25%" otherwise. A zero reference length gives "0%".
    const auto text = [] (const RelativePosition& p, int amount, int length)
    {
        if (p.absolute)
            return juce::String (amount);

        return juce::String (length > 0 ? amount * 100.0 / length : 0.0) + "%";
    };

    auto* undo = &builder.getUndoManager();
    configNode.setProperty (IDs::posX, text (position.x, inContainer.getX() - reference.getX(), reference.getWidth()), undo);
    configNode.setProperty (IDs::posY, text (position.y, inContainer.getY() - reference.getY(), reference.getHeight()), undo);
    configNode.setProperty (IDs::posWidth, text (position.width, inContainer.getWidth(), reference.getWidth()), undo);
    configNode.setProperty (IDs::posHeight, text (position.height, inContainer.getHeight(), reference.getHeight()), undo);
}

bool GuiItem::isInterestedInDragSource (const SourceDetails&)
{
    // Every drag is accepted; the enter and drop handlers filter by the description text.
    return true;
}

void GuiItem::itemDragEnter (const SourceDetails& details)
{
    const auto description = details.description.toString();

    // The editor shows which parameter a controller would map to. Parameters exist only
    // with a processor-side state.
    if (description.startsWith (Values::dragCCPrefix))
        if (const auto parameterId = boundParameterId(); parameterId.isNotEmpty())
            if (auto* parameter = getGuiState().findParameter (parameterId))
                highlightText = parameter->getName (64);

    repaint();
}

void GuiItem::itemDragExit (const SourceDetails&)
{
    highlightText.clear();
    repaint();
}

void GuiItem::itemDropped (const SourceDetails& details)
{
    // The highlight is cleared first, so it goes away whatever kind of drop follows.
    highlightText.clear();
    const auto description = details.description.toString();

    if (description.startsWith (Values::dragCCPrefix))
    {
        // Controller mappings live in a processor-side state; a plain GUI state has none.
        const auto controller = description.substring (Values::dragCCPrefix.length()).getIntValue();
        const auto parameterId = boundParameterId();

        if (controller > 0 && parameterId.isNotEmpty())
            if (auto* processorState = dynamic_cast<ProcessorState*> (&getGuiState()))
                processorState->mapMidiController (controller, parameterId);

        repaint();
        return;
    }

    if (description == Values::selectedDragText)
    {
        moveNodeOntoThis (builder.getSelectedNode());
        return;
    }

    // Any other description is read as XML, and text that does not parse is ignored.
    if (auto xml = juce::parseXML (description))
        moveNodeOntoThis (juce::ValueTree::fromXml (*xml));
}

void GuiItem::moveNodeOntoThis (const juce::ValueTree& node)
{
    // An invalid node, such as an empty selection, causes no move.
    if (node.isValid())
        builder.moveNodeInTree (node, configNode, -1);
}

//==============================================================================
GuiItem::BorderDragger::BorderDragger (juce::Component& componentToResize)
    : juce::ResizableBorderComponent (&componentToResize, nullptr)
{
}

void GuiItem::BorderDragger::mouseDown (const juce::MouseEvent& e)
{
    // The callback runs before the base handler, so the undo transaction is open before the resize
    // starts.
    if (onMouseDown != nullptr)
        onMouseDown();

    juce::ResizableBorderComponent::mouseDown (e);
}

void GuiItem::BorderDragger::mouseDrag (const juce::MouseEvent& e)
{
    // The base handler resizes first, so onDrag saves the new bounds.
    juce::ResizableBorderComponent::mouseDrag (e);

    if (onDrag != nullptr)
        onDrag();
}

void GuiItem::BorderDragger::mouseUp (const juce::MouseEvent& e)
{
    // The base handler finishes first, so onMouseUp saves the final bounds.
    juce::ResizableBorderComponent::mouseUp (e);

    if (onMouseUp != nullptr)
        onMouseUp();
}

} // namespace tavrin
