#pragma once

#include "layout/engine/Container.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tavrin
{

//==============================================================================
/** How one tab of CustomBarLookAndFeel looks: its caption and font, the caption's
    colours (hex ARGB texts) and icons (stored-resource names) for the idle, under the
    mouse and pressed or selected states, and the icon's and caption's areas as box
    texts "top,right,bottom,left". */
struct TabStyle
{
    int tabIndex = 0;
    juce::String caption;
    juce::String fontName;
    int fontSize = 15;
    juce::String textColourNormal, textColourOver, textColourDown;
    juce::String imageNormal, imageOver, imageDown;
    juce::String imageBox;
    juce::String textBox;
};

//==============================================================================
/**
    Draws a juce::TabbedButtonBar as a column of picture tabs: every tab asks for a length
    of 100 pixels and shows an icon and a caption from a fixed list of three tabs
    (console, equaliser, lighting) in place of its own name; the selected or pressed tab
    is marked by colour. The bar is filled with the container's bar colour, and the area
    behind the three tabs with FF070505. A fourth tab shows neither icon nor caption.

    A tabbed container hands its bar over (setupTabs) whenever it sets its tabs up; the
    look is shared, so the bar set up last decides which tab counts as selected. The look
    does not own the bar and forgets it when the bar goes.

    Pictures that are not stored draw nothing, so without them the tabs show captions on
    the bar's colours.

    @see Container, CustomTextEditor
*/
class CustomBarLookAndFeel  : public juce::LookAndFeel_V4,
                              public TabBarLook
{
public:
    CustomBarLookAndFeel();
    ~CustomBarLookAndFeel() override;

    /** Remembers the bar and its colour and fills the three tab styles, with the Chinese
        captions when the flag is set. */
    void setupTabs (juce::TabbedButtonBar& bar, juce::uint32 barColour, bool languageFlag) override;

    const std::vector<TabStyle>& getTabStyles() const noexcept    { return tabStyles; }
    juce::TabbedButtonBar* getTabBar() const noexcept             { return tabBar.getComponent(); }
    juce::uint32 getBarColour() const noexcept                    { return barColour; }

    /** A box text "top,right,bottom,left" as the rectangle between those edges. */
    static juce::Rectangle<int> boxToRectangle (const juce::String& boxText);

    //==============================================================================
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

private:
    juce::Image tabBackgrounds[3];
    juce::uint32 barColour = 0xff000000;
    std::vector<TabStyle> tabStyles;
    juce::Component::SafePointer<juce::TabbedButtonBar> tabBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomBarLookAndFeel)
};

//==============================================================================
/**
    Draws the outline of text editors with a one-pixel line whether or not they have the
    focus; only the colour changes (TextEditor::focusedOutlineColourId while an editable
    editor has the focus, outlineColourId otherwise). Disabled editors and those of an
    alert window get no outline.
*/
class CustomTextEditor  : public juce::LookAndFeel_V4
{
public:
    CustomTextEditor();
    ~CustomTextEditor() override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTextEditor)
};

} // namespace tavrin
