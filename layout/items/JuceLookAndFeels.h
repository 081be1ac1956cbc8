#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

//==============================================================================
/**
    Draws one item of a popup menu the way every standard look of the engine does: the
    item's background in the menu's background or highlight colour, a separator as a
    faint line, an icon or a tick at the left, a sub-menu arrow at the right, the text
    centred-left and the shortcut centred-right.

    The popup colours come from the menu's target component while it still exists (its
    own colour, else its look-and-feel chain), otherwise from the given look. The item's
    own colour is not used. The font, tick shape and sizes are the look's own.

    It is the body of drawPopupMenuItemWithOptions in JuceLookAndFeel_V4, _V3 and _V2
    (through WithStandardPopupMenuItems), and so in every look derived from them.
*/
void drawStandardPopupMenuItem (juce::LookAndFeel& look, juce::Graphics&, const juce::Rectangle<int>& area,
                                bool isHighlighted, const juce::PopupMenu::Item&,
                                const juce::PopupMenu::Options&);

//==============================================================================
/**
    A framework look whose popup-menu items are drawn by drawStandardPopupMenuItem: the
    common base of the three wrappers below.
*/
template <typename FrameworkLook>
class WithStandardPopupMenuItems  : public FrameworkLook
{
public:
    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item,
                                       const juce::PopupMenu::Options& options) override
    {
        drawStandardPopupMenuItem (*this, g, area, isHighlighted, item, options);
    }
};

//==============================================================================
/**
    The framework's look of version 4 with the engine's popup-menu items; registered
    under "LookAndFeel_V4", and the base of the engine's own looks (tavrin::LookAndFeel,
    tavrin::Skeuomorphic).
*/
class JuceLookAndFeel_V4  : public WithStandardPopupMenuItems<juce::LookAndFeel_V4>
{
public:
    JuceLookAndFeel_V4() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V4)
};

/** The framework's look of version 3 with the engine's popup-menu items; registered
    under "LookAndFeel_V3". */
class JuceLookAndFeel_V3  : public WithStandardPopupMenuItems<juce::LookAndFeel_V3>
{
public:
    JuceLookAndFeel_V3() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V3)
};

/** The framework's look of version 2 with the engine's popup-menu items; registered
    under "LookAndFeel_V2". */
class JuceLookAndFeel_V2  : public WithStandardPopupMenuItems<juce::LookAndFeel_V2>
{
public:
    JuceLookAndFeel_V2() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V2)
};

} // namespace tavrin
