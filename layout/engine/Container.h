#pragma once

#include "layout/engine/GuiItem.h"

namespace tavrin
{

//==============================================================================
/**
    A widget whose drawing follows a data source, such as a plot. A container repaints
    its children that wrap one of these at its refresh rate, but only while one of them has
    data it has not drawn yet.
*/
class LiveDataWidget
{
public:
    virtual ~LiveDataWidget() = default;

    /** True when the source holds data newer than what the widget last drew. */
    virtual bool hasNewData() const = 0;
};

//==============================================================================
/**
    A look that draws a container's tab bar itself. A tabbed container hands its bar, the
    bar colour and its language flag to the look in force when that look implements this.

    The container keeps one bar for as long as it lays out in tabs and destroys it when it
    leaves tabbed mode or dies: a look that remembers the bar must hold it through a
    juce::Component::SafePointer.
*/
class TabBarLook
{
public:
    virtual ~TabBarLook() = default;

    virtual void setupTabs (juce::TabbedButtonBar& bar, juce::uint32 barColour, bool languageFlag) = 0;
};

//==============================================================================
/**
    The item of a "View" element: owns one item per child node and lays them out as
    absolute boxes ("contents"), a flex box (the default) or tabs ("tabbed"), optionally
    inside a scrolling viewport.

    Configuring a container configures its whole subtree, then lays it out once. A child
    node whose element has no factory makes no item and leaves no gap. In tabbed mode only
    the selected page shows; the tab bar is kept across layouts and rebuilt only when the
    tabs change.

    Component tree: container, scroller (on the decoration's content area), content, and
    the child items and tab bar inside the content.

    @see GuiItem, RootItem, GuiBuilder
*/
class Container  : public GuiItem,
                   public juce::ChangeListener,
                   private juce::Timer
{
public:
    enum LayoutMode
    {
        contents = 0,
        flexbox  = 1,
        tabbed   = 2
    };

    enum ScrollMode
    {
        noScroll         = 0,
        scrollHorizontal = 1,
        scrollVertical   = 2,
        scrollBoth       = 3
    };

    //==============================================================================
    Container (GuiBuilder& builder, const juce::ValueTree& node);
    ~Container() override;

    //==============================================================================
    void resized() override;

    juce::Component* innerComponent() override;
    void applyProperties() override;
    void applyColours() override;
    GuiItem* findItemById (const juce::String& id) override;
    bool isContainerItem() const override;
    void createChildItems() override;
    void layoutChildren() override;
    GuiItem* findItemForNode (const juce::ValueTree& node) override;
    void setEditing (bool shouldEdit) override;

    void valueChanged (juce::Value&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    //==============================================================================
    /** Reads the five flex box settings through the stylesheet. */
    void configureFlexBox();

    /** Sets up the tab bar: one tab per child, only the selected child visible. */
    void updateTabbedButtons();

    /** Restarts the plot repaint timer for the current plot children and refresh rate. */
    void updatePlotRefresh();

    int getLayoutMode() const noexcept              { return layoutMode; }
    void setLayoutMode (int mode);

    int getScrollMode() const noexcept              { return scrollMode; }
    int getSelectedTab() const noexcept             { return selectedTab; }
    int getRefreshRate() const noexcept             { return refreshRate; }
    bool isPlotRefreshRunning() const noexcept      { return isTimerRunning(); }

    juce::TabbedButtonBar* getTabBar() const noexcept   { return tabBar.get(); }
    juce::Viewport& getScroller() noexcept              { return scroller; }
    juce::Component& getContent() noexcept              { return content; }
    const juce::FlexBox& getFlexBox() const noexcept    { return flexBox; }

    int getNumChildItems() const noexcept           { return (int) children.size(); }
    GuiItem* getChildItem (int index) const;

    auto begin() const noexcept                     { return children.begin(); }
    auto end() const noexcept                       { return children.end(); }

    //==============================================================================
    /** The viewport that shows the content; it paints the container's decoration behind
        the scrolled content when the decoration is opaque.
    */
    class Scroller  : public juce::Viewport
    {
    public:
        explicit Scroller (Container& owner);

        void paint (juce::Graphics&) override;

        juce::Colour backgroundColour { juce::Colours::transparentBlack };

    private:
        Container& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Scroller)
    };

private:
    //==============================================================================
    void timerCallback() override;

    void destroyChildren();
    void dropTabBar();
    void showChildren();
    void layoutTabs (int width, int height);
    juce::TabbedButtonBar::Orientation readTabOrientation() const;

    bool tabLanguageFlag = true;
    int selectedTab = 0;
    int refreshRate = 30;
    int layoutMode = flexbox;
    juce::FlexBox flexBox;
    int scrollMode = noScroll;
    juce::Component content;
    Scroller scroller;
    std::unique_ptr<juce::TabbedButtonBar> tabBar;
    std::vector<std::unique_ptr<GuiItem>> children;
    std::vector<juce::Component::SafePointer<GuiItem>> plotChildren;
    juce::Value childrenVisibility;
    bool childrenShown = true;
    std::function<void()> tabChangeAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Container)
};

} // namespace tavrin
