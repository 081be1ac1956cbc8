/*
 * A layout item that holds other items: it builds one child item per child node of its config
 * node, puts them in a content component viewed by a scroller, and places them by flexbox, by each
 * child's own position ("contents"), or as tabbed pages under a tab bar. applyProperties turns the
 * node's properties into the flexbox settings, focus type, title, layout mode, repaint rate,
 * visibility binding, tab trigger and scroll mode, and createChildItems builds the children and
 * lays them out. Which children show depends on childrenShown, layoutMode and selectedTab
 * together, all applied by showChildren. A timer at the "repaintHz" rate watches children whose
 * inner component is a LiveDataWidget and repaints the content when one has new data.
 */
#include "layout/engine/Container.h"

#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"

namespace tavrin
{

namespace
{
    // Position of text in names, compared exactly, or fallback when absent: "wrap" in {nowrap,
    // wrap, wrapReverse} gives 1, an empty text gives the fallback.
    int indexOf (const juce::String& text, std::initializer_list<juce::String> names, int fallback)
    {
        int index = 0;

        for (auto& name : names)
        {
            if (text == name)
                return index;

            ++index;
        }

        return fallback;
    }
}

//==============================================================================
Container::Container (GuiBuilder& builderToUse, const juce::ValueTree& node)
    : GuiItem (builderToUse, node),
      scroller (*this)
{
    // Children count as shown until the "visibility" binding made in applyProperties reports
    // otherwise.
    childrenVisibility = true;

    // The content is a member of this object, so the scroller must not delete it.
    scroller.setViewedComponent (&content, false);
    addAndMakeVisible (scroller);
}

Container::~Container()
{
    // The timer stops first so no callback walks plotChildren while the children it points at are
    // being destroyed; destroyChildren empties that list before the children go.
    stopTimer();
    childrenVisibility.removeListener (this);
    destroyChildren();
    dropTabBar();
}

void Container::destroyChildren()
{
    plotChildren.clear();

    // Last first: each child leaves the end of its parent's list, so a large container
    // is emptied in linear time.
    while (! children.empty())
        children.pop_back();
}

void Container::dropTabBar()
{
    if (tabBar != nullptr)
    {
        // The listener is removed before the bar is destroyed so no change message reaches this
        // object from it.
        tabBar->removeChangeListener (this);
        tabBar.reset();
    }
}

//==============================================================================
juce::Component* Container::innerComponent()    { return nullptr; }
// A container wraps no single component, so a parent's updatePlotRefresh never counts it as a
// plot.
bool Container::isContainerItem() const         { return true; }

GuiItem* Container::getChildItem (int index) const
{
    // A negative or out-of-range index gives nullptr.
    return juce::isPositiveAndBelow (index, (int) children.size()) ? children[(size_t) index].get() : nullptr;
}

GuiItem* Container::findItemById (const juce::String& id)
{
    // This item is checked first, then each child's subtree in order; with duplicate ids the first
    // one in tree order wins.
    if (auto* found = GuiItem::findItemById (id))
        return found;

    for (auto& child : children)
        if (auto* found = child->findItemById (id))
            return found;

    return nullptr;
}

GuiItem* Container::findItemForNode (const juce::ValueTree& node)
{
    if (auto* found = GuiItem::findItemForNode (node))
        return found;

    for (auto& child : children)
        if (auto* found = child->findItemForNode (node))
            return found;

    return nullptr;
}

void Container::setEditing (bool shouldEdit)
{
    // Children switch before this item itself.
    for (auto& child : children)
        child->setEditing (shouldEdit);

    GuiItem::setEditing (shouldEdit);
}

void Container::applyColours()
{
    // Only the decoration's colours change here; each child applies its own, recursively.
    decoration.updateColours (builder, configNode);

    for (auto& child : children)
        child->applyColours();
}

//==============================================================================
void Container::createChildItems()
{
    // Calling this again throws the old items away and rebuilds from the node.
    destroyChildren();

    // Freshly built items start visible, whatever a "visibility" binding read before.
    childrenShown = true;

    {
        // The children's own layouts would all be repeated by this container's layout.
        const GuiBuilder::ScopedLayoutDeferral deferral (builder);

        for (const auto& childNode : configNode)
        {
            // A child node for which the builder makes no item is skipped, so child indices need
            // not match the node's child indices.
            auto item = builder.makeItemForNode (childNode);

            if (item == nullptr)
                continue;

            item->setVisible (true);
            content.addAndMakeVisible (*item);
            children.push_back (std::move (item));
        }
    }

    // Runs after the deferral ends; if an outer deferral is still active, layoutChildren returns
    // at once and the outer layout covers this container.
    layoutChildren();
    updatePlotRefresh();
}

//==============================================================================
void Container::applyProperties()
{
    // Rebuilt from scratch each time, so a property that was removed falls back to its default.
    configureFlexBox();

    const auto focus = getProperty (IDs::focusContainer).toString();

    // An empty or unknown value gives no focus container.
    if (focus == Values::focusContainer)
        setFocusContainerType (FocusContainerType::focusContainer);
    else if (focus == Values::focusKeyboardContainer)
        setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    else
        setFocusContainerType (FocusContainerType::none);

    {
        const GuiBuilder::ScopedLayoutDeferral deferral (builder);

        for (auto& child : children)
            child->configureItem();
    }

    setTitle (getProperty (IDs::title).toString());

    const auto display = getProperty (IDs::display).toString();
    // "contents" places each child itself, "tabbed" uses the tab bar, any other value (or none)
    // means flexbox.
    setLayoutMode (display == Values::contents ? contents
                 : display == Values::tabbed   ? tabbed
                                               : flexbox);

    // An empty value keeps the current rate; a non-numeric one reads as 0, which leaves the timer
    // off. "30" gives a 1000 / 30 = 33 ms interval.
    if (const auto rate = getProperty (IDs::repaintHz).toString(); rate.isNotEmpty())
    {
        refreshRate = rate.getIntValue();
        updatePlotRefresh();
    }

    // Changes of the bound value arrive in valueChanged, which updates childrenShown.
    bindToPropertyPath (childrenVisibility, IDs::visibility, this);

    // The named trigger runs after each tab change made through the bar (see
    // changeListenerCallback).
    if (const auto trigger = getProperty (IDs::selectChange).toString(); trigger.isNotEmpty())
        tabChangeAction = getGuiState().findTriggerAction (juce::Identifier (trigger));

    if (const auto scroll = getProperty (IDs::scrollMode).toString(); scroll.isNotEmpty())
    {
        // The list's position is stored as the mode, so it must stay in the order of the
        // scroll-mode constants; an unknown value keeps the current mode.
        scrollMode = indexOf (scroll, { Values::noScroll, Values::scrollHorizontal, Values::scrollVertical, Values::scroll }, scrollMode);
        layoutChildren();
    }
}

void Container::configureFlexBox()
{
    flexBox = juce::FlexBox();

    // An empty or unknown value reads as 0, the first listed name, which every switch below maps
    // to its default case.
    const auto read = [this] (const juce::Identifier& name, std::initializer_list<juce::String> names)
    {
        return juce::jmax (0, indexOf (getProperty (name).toString(), names, 0));
    };

    using FB = juce::FlexBox;

    // "column" is at position 2, so it becomes FlexBox column.
    switch (read (IDs::flexDirection, { Values::row, Values::rowReverse, Values::column, Values::columnReverse }))
    {
        case 1:  flexBox.flexDirection = FB::Direction::rowReverse; break;
        case 2:  flexBox.flexDirection = FB::Direction::column; break;
        case 3:  flexBox.flexDirection = FB::Direction::columnReverse; break;
        default: flexBox.flexDirection = FB::Direction::row; break;
    }

    switch (read (IDs::flexWrap, { Values::nowrap, Values::wrap, Values::wrapReverse }))
    {
        case 1:  flexBox.flexWrap = FB::Wrap::wrap; break;
        case 2:  flexBox.flexWrap = FB::Wrap::wrapReverse; break;
        default: flexBox.flexWrap = FB::Wrap::noWrap; break;
    }

    switch (read (IDs::flexAlignContent, { Values::stretch, Values::start, Values::end, Values::center,
                                                Values::spaceBetween, Values::spaceAround }))
    {
        case 1:  flexBox.alignContent = FB::AlignContent::flexStart; break;
        case 2:  flexBox.alignContent = FB::AlignContent::flexEnd; break;
        case 3:  flexBox.alignContent = FB::AlignContent::center; break;
        case 4:  flexBox.alignContent = FB::AlignContent::spaceBetween; break;
        case 5:  flexBox.alignContent = FB::AlignContent::spaceAround; break;
        default: flexBox.alignContent = FB::AlignContent::stretch; break;
    }

    switch (read (IDs::flexAlignItems, { Values::stretch, Values::start, Values::end, Values::center }))
    {
        case 1:  flexBox.alignItems = FB::AlignItems::flexStart; break;
        case 2:  flexBox.alignItems = FB::AlignItems::flexEnd; break;
        case 3:  flexBox.alignItems = FB::AlignItems::center; break;
        default: flexBox.alignItems = FB::AlignItems::stretch; break;
    }

    switch (read (IDs::flexJustifyContent, { Values::start, Values::end, Values::center, Values::spaceBetween, Values::spaceAround }))
    {
        case 1:  flexBox.justifyContent = FB::JustifyContent::flexEnd; break;
        case 2:  flexBox.justifyContent = FB::JustifyContent::center; break;
        case 3:  flexBox.justifyContent = FB::JustifyContent::spaceBetween; break;
        case 4:  flexBox.justifyContent = FB::JustifyContent::spaceAround; break;
        default: flexBox.justifyContent = FB::JustifyContent::flexStart; break;
    }
}

void Container::setLayoutMode (int mode)
{
    // Read before layoutMode is overwritten, to know whether pages were hidden by tabs.
    const auto wasTabbed = layoutMode == tabbed;
    layoutMode = mode;

    if (layoutMode == tabbed)
    {
        updateTabbedButtons();
    }
    else
    {
        dropTabBar();

        // Pages hidden by the tabs come back; otherwise each child keeps the visibility
        // its own binding gave it.
        if (wasTabbed)
            for (auto& child : children)
                child->setVisible (true);
    }

    layoutChildren();
}

//==============================================================================
void Container::resized()
{
    layoutChildren();
}

void Container::layoutChildren()
{
    // An empty container, or one built while the builder defers layouts, is left as it is.
    if (children.empty() || builder.areLayoutsDeferred())
        return;

    // Opacity and colour follow the decoration on every pass, which decides whether
    // Scroller::paint draws anything.
    scroller.backgroundColour = decoration.getBackgroundColour();
    scroller.setOpaque (decoration.paintsOpaque());

    if (layoutMode != tabbed)
        dropTabBar();

    // The scroller fills only the decoration's content area, inside its border.
    scroller.setBounds (decoration.getClientBounds (getLocalBounds()).content);
    // The two false arguments forbid scrolling in a direction that shows no scroll bar.
    scroller.setScrollBarsShown (scrollMode == scrollVertical || scrollMode == scrollBoth,
                                 scrollMode == scrollHorizontal || scrollMode == scrollBoth,
                                 false, false);

    const auto width = scroller.getWidth();
    const auto height = scroller.getHeight();
    const juce::Rectangle<int> area (0, 0, width, height);

    // A child container whose bounds change lays itself out from its resized(); the others
    // are laid out at the end, so every item is laid out once per pass.
    std::vector<juce::Rectangle<int>> previousBounds;
    // Bounds before this pass, compared at the end to see which child containers already laid
    // themselves out.
    previousBounds.reserve (children.size());

    for (auto& child : children)
        previousBounds.push_back (child->getBounds());

    if (layoutMode == flexbox)
    {
        flexBox.items.clearQuick();
        flexBox.items.ensureStorageAllocated ((int) children.size());

        for (auto& child : children)
            flexBox.items.add (child->getFlexItem());

        // First pass into the visible area; its results decide how big the scrolled content must
        // be.
        flexBox.performLayout (area.toFloat());

        if (scrollMode != noScroll)
        {
            // The content covers at least the visible area plus every non-empty child. If a scroll
            // bar then appears, the items are laid out again in an area reduced by its thickness:
            // area 200x100 with children reaching x = 350 in horizontal mode gives 350x100, and an
            // 8-pixel bar makes it 350x92.
            auto covered = area;

            for (auto& child : children)
                if (child->getWidth() > 0 && child->getHeight() > 0)
                    covered = covered.getUnion (child->getBounds());

            content.setBounds (covered);

            auto reduced = covered;
            const auto thickness = scroller.getScrollBarThickness();

            if (scrollMode == scrollHorizontal && scroller.getHorizontalScrollBar().isVisible())
                reduced.setHeight (juce::jmax (0, reduced.getHeight() - thickness));
            else if (scrollMode == scrollVertical && scroller.getVerticalScrollBar().isVisible())
                reduced.setWidth (juce::jmax (0, reduced.getWidth() - thickness));

            flexBox.performLayout (reduced.toFloat());
            content.setBounds (reduced);
        }
        else
        {
            // Without scrolling the content matches the visible area and overflowing children are
            // clipped.
            content.setBounds (area);
        }
    }
    else if (layoutMode == tabbed)
    {
        content.setBounds (area);
        layoutTabs (width, height);
    }
    else
    {
        content.setBounds (area);

        // Each child works out its own place in the area.
        for (auto& child : children)
            child->setBounds (child->positionInArea (area));
    }

    for (size_t i = 0; i < children.size(); ++i)
    {
        auto& child = *children[i];

        if (! (child.isContainerItem() && child.getBounds() != previousBounds[i]))
            child.layoutChildren();
    }
}

void Container::layoutTabs (int width, int height)
{
    updateTabbedButtons();

    // The bar's thickness comes from the left value of "tabbedRemoveDistance"; a missing or
    // non-positive value gives 30 pixels, and the bar is never thicker than the area.
    auto thickness = parseBoxInt (getProperty (IDs::tabbedRemoveDistance).toString()).left;

    if (thickness < 1)
        thickness = 30;

    juce::Rectangle<int> pages (0, 0, width, height);
    juce::Rectangle<int> bar;

    switch (tabBar->getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop:    bar = pages.removeFromTop (juce::jmin (thickness, height)); break;
        case juce::TabbedButtonBar::TabsAtLeft:   bar = pages.removeFromLeft (juce::jmin (thickness, width)); break;
        case juce::TabbedButtonBar::TabsAtRight:  bar = pages.removeFromRight (juce::jmin (thickness, width)); break;
        case juce::TabbedButtonBar::TabsAtBottom:
        default:                                  bar = pages.removeFromBottom (juce::jmin (thickness, height)); break;
    }

    tabBar->setBounds (bar);

    // Every page gets the same bounds; showChildren leaves only the selected one visible.
    for (auto& child : children)
        child->setBounds (pages);
}

//==============================================================================
juce::TabbedButtonBar::Orientation Container::readTabOrientation() const
{
    // Any other value, or none, puts the tabs at the bottom.
    const auto text = getProperty (IDs::tabbedOrientation).toString();

    if (text == Values::tabsLeft) return juce::TabbedButtonBar::TabsAtLeft;
    if (text == Values::tabsTop)  return juce::TabbedButtonBar::TabsAtTop;
    if (text == Values::tabsRight) return juce::TabbedButtonBar::TabsAtRight;

    return juce::TabbedButtonBar::TabsAtBottom;
}

void Container::updateTabbedButtons()
{
    const auto orientation = readTabOrientation();

    // One bar for the container's whole time in tabbed mode: a look may remember it, and
    // rebuilding it would drop the user's tab selection messages on the way.
    if (tabBar == nullptr)
    {
        tabBar = std::make_unique<juce::TabbedButtonBar> (orientation);
        content.addChildComponent (*tabBar);
        tabBar->addChangeListener (this);
    }

    tabBar->setOrientation (orientation);

    if (auto* look = dynamic_cast<TabBarLook*> (&getLookAndFeel()))
    {
        const auto colourText = getProperty (IDs::backgroundColor);
        // Without a "backgroundColor" the look gets opaque black; otherwise the text is read as a
        // hex ARGB value.
        const auto colour = colourText.isVoid() ? 0xff000000u : (juce::uint32) colourText.toString().getHexValue32();
        look->setupTabs (*tabBar, colour, tabLanguageFlag);
    }

    tabBar->setVisible (true);

    juce::StringArray names;
    juce::Array<juce::Colour> colours;

    for (auto& child : children)
    {
        // A child without a caption is named by its index: the third child becomes "Tab 2".
        names.add (child->getTabCaption ("Tab " + juce::String (names.size())));
        colours.add (child->getTabColour());
    }

    // Tabs are rebuilt only when the captions changed; otherwise only colours and selection are
    // updated.
    if (tabBar->getTabNames() != names)
    {
        // Rebuilding the tabs moves the bar's selection; that is not the user choosing a tab.
        tabBar->removeChangeListener (this);
        tabBar->clearTabs();

        // An index of -1 appends the tab at the end.
        for (int i = 0; i < names.size(); ++i)
            tabBar->addTab (names[i], colours[i], -1);

        // No message is sent here, and any message still pending is delivered below while this
        // object is not listening, so it cannot reach it later.
        tabBar->setCurrentTabIndex (selectedTab, false);
        tabBar->dispatchPendingMessages();
        tabBar->addChangeListener (this);
    }
    else
    {
        for (int i = 0; i < names.size(); ++i)
            tabBar->setTabBackgroundColour (i, colours[i]);

        if (tabBar->getCurrentTabIndex() != selectedTab)
            tabBar->setCurrentTabIndex (selectedTab, false);
    }

    // Applies the selected tab to the pages' visibility.
    showChildren();
}

void Container::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the tab bar's messages are handled here.
    if (source != tabBar.get())
        return;

    // The chosen tab index is kept so rebuilds and showChildren keep it.
    selectedTab = tabBar != nullptr ? tabBar->getCurrentTabIndex() : 0;
    showChildren();

    if (tabChangeAction != nullptr)
        tabChangeAction();
}

void Container::showChildren()
{
    // A child is visible only while childrenShown is true and, in tabbed mode, only if it is the
    // selected page: with three tabbed children and selectedTab 1 only the second shows; a false
    // visibility hides all of them.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->setVisible (childrenShown && (layoutMode != tabbed || (int) i == selectedTab));
}

void Container::valueChanged (juce::Value& value)
{
    // Any other value goes on to the item's own bindings.
    if (value.refersToSameSourceAs (childrenVisibility))
    {
        childrenShown = readBoolean (childrenVisibility.getValue());
        showChildren();
    }
    else
        GuiItem::valueChanged (value);
}

//==============================================================================
void Container::updatePlotRefresh()
{
    // The list is worked out again from the current children, and the timer restarts with a 1000 /
    // refreshRate ms interval only if there is a plot and a positive rate.
    stopTimer();
    plotChildren.clear();

    for (auto& child : children)
        if (dynamic_cast<LiveDataWidget*> (child->innerComponent()) != nullptr)
            plotChildren.emplace_back (child.get());

    if (! plotChildren.empty() && refreshRate > 0)
        startTimer (1000 / refreshRate);
}

void Container::timerCallback()
{
    // One repaint of the whole content covers every plot, so the scan stops at the first with new
    // data.
    for (auto& plot : plotChildren)
    {
        if (plot == nullptr)
            continue;

        if (auto* widget = dynamic_cast<LiveDataWidget*> (plot->innerComponent()))
        {
            if (widget->hasNewData())
            {
                content.repaint();
                return;
            }
        }
    }
}

//==============================================================================
Container::Scroller::Scroller (Container& ownerToUse)
    : owner (ownerToUse)
{
}

void Container::Scroller::paint (juce::Graphics& g)
{
    // A see-through scroller lets the container's own painting show; painting the
    // decoration here too would lay a translucent background on twice.
    if (! isOpaque())
        return;

    // Shifts drawing into the container's coordinates, so the scroller paints exactly its own part
    // of the container's decoration: a scroller at (4, 4) draws the container's pixel (4, 4) at
    // its own (0, 0).
    g.setOrigin (-getPosition());
    owner.decoration.paint (g, owner.getLocalBounds());
}

} // namespace tavrin
