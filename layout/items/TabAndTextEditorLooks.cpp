/*
 * Draws a tab bar from embedded images, and the outline of text editors. setupTabs records the bar
 * and its colour and builds one TabStyle per tab; colours are kept as hexadecimal ARGB text and
 * images as names of embedded resources. The bar background and each tab button read those styles,
 * and tab captions come only from the styles. Without setupTabs, tabs show only their state
 * background and none counts as selected.
 */
#include "layout/items/TabAndTextEditorLooks.h"

#include "layout/engine/ResourceProvider.h"
#include "layout/engine/StyleValues.h"

namespace tavrin
{

namespace
{
    // Every tab shares font, size, text colours and image box; only index, caption, icon name and
    // text box differ. The icon name "control" gives "controlNormalImage_png",
    // "controlOverImage_png" and "controlDownImage_png".
    TabStyle makeTabStyle (int index, const juce::String& caption, const juce::String& iconName,
                           const juce::String& textBox)
    {
        TabStyle style;
        style.tabIndex = index;
        style.caption = caption;
        style.fontName = "SimHei";
        style.fontSize = 15;
        style.textColourNormal = "FF9E9E9E";
        style.textColourOver = "FFFFFFFF";
        style.textColourDown = "FFFFAB21";
        style.imageNormal = iconName + "NormalImage_png";
        style.imageOver = iconName + "OverImage_png";
        style.imageDown = iconName + "DownImage_png";
        style.imageBox = "29,68,66,24";
        style.textBox = textBox;
        return style;
    }

    void drawScaled (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        // An image that failed to load is skipped; a valid one is stretched over the whole area,
        // whatever its own size.
        if (image.isValid())
            g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                         0, 0, image.getWidth(), image.getHeight());
    }

    juce::Colour hexColour (const juce::String& text)
    {
        // The text is read as a 32-bit ARGB value, so "FF9E9E9E" is opaque, while six digits would
        // give alpha 0.
        return juce::Colour ((juce::uint32) text.getHexValue32());
    }
}

//==============================================================================
CustomBarLookAndFeel::CustomBarLookAndFeel() = default;
CustomBarLookAndFeel::~CustomBarLookAndFeel() = default;

void CustomBarLookAndFeel::setupTabs (juce::TabbedButtonBar& bar, juce::uint32 colour, bool languageFlag)
{
    // drawTabButton finds the selected tab through this bar.
    tabBar = &bar;
    barColour = colour;
    // Clearing first means a second call replaces the three styles instead of adding more.
    tabStyles.clear();

    const auto chinese = languageFlag;

    // languageFlag picks the UTF-8 captions over the English ones. Indices 0 to 2 tie each style
    // to the tab at that position.
    tabStyles.push_back (makeTabStyle (0, chinese ? juce::String::fromUTF8 ("控制台") : juce::String ("Console"),
                                       "control", "71,100,100,0"));
    tabStyles.push_back (makeTabStyle (1, chinese ? juce::String::fromUTF8 ("均衡器") : juce::String ("EQ"),
                                       "balance", "71,100,100,0"));
    tabStyles.push_back (makeTabStyle (2, chinese ? juce::String::fromUTF8 ("灯效") : juce::String ("Lighting"),
                                       "light", "71,90,100,0"));
}

juce::Rectangle<int> CustomBarLookAndFeel::boxToRectangle (const juce::String& boxText)
{
    // The four parsed numbers become the rectangle's edges, not a position and a size.
    const auto box = parseBoxInt (boxText);
    return juce::Rectangle<int>::leftTopRightBottom (box.left, box.top, box.right, box.bottom);
}

int CustomBarLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int)
{
    // Every tab is 100 pixels wide, whatever its caption.
    return 100;
}

void CustomBarLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g)
{
    // The graphics context is the bar's own, so its area starts at 0, 0 wherever the bar
    // sits in its parent.
    g.setColour (juce::Colour (barColour));
    g.fillRect (bar.getLocalBounds());

    const auto numStyles = (int) tabStyles.size();

    // The dark block is drawn only when styles exist and the bar has at least one tab per style,
    // so the index below names an existing tab.
    if (numStyles < 1 || bar.getNumTabs() < numStyles)
        return;

    if (auto* lastStyledTab = bar.getTabButton (numStyles - 1))
    {
        // The block starts at the bar's corner, is as wide as the last styled tab and reaches one
        // pixel past its bottom: a tab at y 200 that is 50 high gives a block 251 pixels tall.
        const auto tab = lastStyledTab->getBounds();
        g.setColour (hexColour ("FF070505"));
        g.fillRect (0, 0, tab.getWidth(), tab.getY() + tab.getHeight() + 1);
    }
}

void CustomBarLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // Without a recorded bar, or when this button is not on it, the tab counts as not selected.
    bool selected = false;

    if (auto* bar = tabBar.getComponent())
        for (int i = 0; i < bar->getNumTabs(); ++i)
            if (bar->getTabButton (i) == &button)
                selected = (i == bar->getCurrentTabIndex());

    enum { normal, over, down };
    // A selected tab uses the down state even when not pressed; the over state applies only to
    // tabs neither pressed nor selected.
    const int state = (isMouseDown || selected) ? down : (isMouseOver ? over : normal);

    static const char* const backgroundNames[] { "tabNormalBackground_png", "tabOverBackground_png", "tabDownBackground_png" };
    // The state's background is loaded on every paint and kept in tabBackgrounds at that state's
    // index.
    tabBackgrounds[state] = loadEmbeddedImage (backgroundNames[state]);

    const auto active = button.getActiveArea();
    // Drawn from the button's own origin, sized to its active area.
    drawScaled (g, tabBackgrounds[state], { 0, 0, active.getWidth(), active.getHeight() });

    const TabStyle* style = nullptr;

    // Searching from the back makes the last style with this index win; a tab with no style shows
    // only its background.
    for (auto it = tabStyles.rbegin(); it != tabStyles.rend(); ++it)
    {
        if (it->tabIndex == button.getIndex())
        {
            style = &*it;
            break;
        }
    }

    if (style == nullptr)
        return;

    const auto& iconName = state == down ? style->imageDown : state == over ? style->imageOver : style->imageNormal;
    drawScaled (g, loadEmbeddedImage (iconName), boxToRectangle (style->imageBox));

    g.setColour (hexColour (state == down ? style->textColourDown
                          : state == over ? style->textColourOver
                                          : style->textColourNormal));
    // The font size is held between 0.1 and 10000.
    g.setFont (juce::Font (style->fontName, "Regular", juce::jlimit (0.1f, 10000.0f, (float) style->fontSize)));
    g.drawText (style->caption, boxToRectangle (style->textBox), juce::Justification::centred, true);
}

void CustomBarLookAndFeel::drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool, bool)
{
    // The tab's own name is never shown: the styles' captions stand for it.
}

// Nothing is drawn behind the front tab, so the bar background shows there.
void CustomBarLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int)
{
}

//==============================================================================
CustomTextEditor::CustomTextEditor() = default;
CustomTextEditor::~CustomTextEditor() = default;

void CustomTextEditor::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Editors inside an alert window get no outline, and neither do disabled editors.
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr)
        return;

    if (! editor.isEnabled())
        return;

    // The focused colour needs keyboard focus on the editor or one of its children, and an
    // editable editor; a focused read-only editor keeps the normal outline.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

} // namespace tavrin
