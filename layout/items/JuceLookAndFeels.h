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

    It is the body of drawPopupMenuItemWithOptions in JuceLookAndFeel_V4, _V3 and _V2,
    and so in every look derived from them.
*/
void drawStandardPopupMenuItem (juce::LookAndFeel& look, juce::Graphics&, const juce::Rectangle<int>& area,
                                bool isHighlighted, const juce::PopupMenu::Item&,
                                const juce::PopupMenu::Options&);

//==============================================================================
/**
    The framework's look of version 4 with the engine's popup-menu items; registered
    under "LookAndFeel_V4", and the base of the engine's own looks (tavrin::LookAndFeel,
    tavrin::Skeuomorphic).

    @see drawStandardPopupMenuItem
*/
class JuceLookAndFeel_V4  : public juce::LookAndFeel_V4
{
public:
    JuceLookAndFeel_V4() = default;

    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V4)
};

//==============================================================================
/**
    The framework's look of version 3 with the engine's popup-menu items; registered
    under "LookAndFeel_V3".

    @see drawStandardPopupMenuItem
*/
class JuceLookAndFeel_V3  : public juce::LookAndFeel_V3
{
public:
    JuceLookAndFeel_V3() = default;

    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V3)
};

//==============================================================================
/**
    The framework's look of version 2 with the engine's popup-menu items; registered
    under "LookAndFeel_V2".

    @see drawStandardPopupMenuItem
*/
class JuceLookAndFeel_V2  : public juce::LookAndFeel_V2
{
public:
    JuceLookAndFeel_V2() = default;

    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLookAndFeel_V2)
};

} // namespace tavrin
