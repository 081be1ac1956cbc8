// The "ImageButton" element: its three state pictures stretched over the button, its text
// on top, and its trigger.

#include "ItemTestSupport.h"

#include "layout/items/ImageButtonItem.h"

namespace tavrin::test
{
namespace
{

struct OneButton : ItemPanel
{
    explicit OneButton (const juce::String& attributes, std::function<void (GuiState&)> triggers = {})
        : ItemPanel (layoutWith ("<ImageButton id=\"b\" " + attributes + "/>"), 210, 32, std::move (triggers)),
          button (item<ImageButtonItem> ("b").getButton())
    {
    }

    juce::Image renderIn (juce::Button::ButtonState state)
    {
        button.setState (state);
        return renderComponent (button);
    }

    ImageTextButton& button;
};

const juce::String stateImages ("normal_image=\"button_normal_png\" over_image=\"button_over_png\""
                                " down_image=\"button_down_png\"");

TEST (ImageButtonItem, EachStateShowsItsPictureStretchedOverTheButton)
{
    // 105 x 16 pictures on a 210 x 32 button, at opacity 1 under a black overlay of alpha
    // 1 / 255, which takes at most one step off each channel.
    ScopedResources resources (FixtureResources::get());
    OneButton panel (stateImages);

    const struct { juce::Button::ButtonState state; juce::uint32 colour; } cases[] =
    {
        { juce::Button::buttonNormal, 0xffc80000 },
        { juce::Button::buttonOver,   0xff00c800 },
        { juce::Button::buttonDown,   0xff0000c8 },
    };

    for (const auto& c : cases)
    {
        const auto image = panel.renderIn (c.state);
        const juce::Colour expected (c.colour);
        const auto covered = boundsOfPixels (image, [&] (juce::Colour p) { return colourNear (p, expected, 1); });

        // The framework's resampling softens the last column; the rest is the picture.
        EXPECT_EQ (covered.getPosition(), juce::Point<int> (0, 0)) << (int) c.state;
        EXPECT_GE (covered.getWidth(), 209) << (int) c.state;
        EXPECT_EQ (covered.getHeight(), 32) << (int) c.state;
    }
}

TEST (ImageButtonItem, AMissingPictureLeavesTheButtonBlankButTheTextShows)
{
    // Without a normal picture nothing but the text is drawn; a missing over or down
    // picture falls back to the normal one, as the framework's image button does.
    ScopedResources resources (FixtureResources::get());
    OneButton panel ("normal_image=\"no_such_png\" down_image=\"button_down_png\" text=\"Go\" text-color=\"#ffffff\"");

    const auto normal = panel.renderIn (juce::Button::buttonNormal);
    EXPECT_TRUE (pixelIs (normal, 2, 2, juce::Colour (0x00000000), 0));
    EXPECT_FALSE (boundsOfPixels (normal, [] (juce::Colour p) { return p.getAlpha() > 128; }).isEmpty());
    EXPECT_TRUE (pixelIs (panel.renderIn (juce::Button::buttonDown), 2, 2, juce::Colour (0xff0000c8), 1));

    OneButton fallback ("normal_image=\"button_normal_png\"");
    EXPECT_TRUE (pixelIs (fallback.renderIn (juce::Button::buttonOver), 2, 2, juce::Colour (0xffc80000), 1));
}

/** The ink of the button's white text. */
juce::Rectangle<int> inkOf (OneButton& panel)
{
    return boundsOfPixels (panel.renderIn (juce::Button::buttonNormal),
                           [] (juce::Colour p) { return p.getAlpha() > 100; });
}

TEST (ImageButtonItem, TextPlacementSizeAndWeight)
{
    const juce::String text ("text=\"Upgrade\" text-color=\"#ffffff\" font-size=\"15\" ");

    // Centred when the name is absent or not in the table; by the name otherwise.
    for (const auto* justification : { "", "justification=\"middle\"" })
    {
        OneButton panel (text + justification);
        const auto ink = inkOf (panel);
        EXPECT_NEAR (ink.getX(), 210 - ink.getRight(), 2) << justification;
        EXPECT_NEAR (ink.getY(), 32 - ink.getBottom(), 3) << justification;
    }

    {
        OneButton panel (text + "justification=\"centred-left\"");
        EXPECT_LE (inkOf (panel).getX(), 2);
    }
    {
        OneButton panel (text + "justification=\"top-right\"");
        const auto ink = inkOf (panel);
        EXPECT_GE (ink.getRight(), 207);
        EXPECT_LT (ink.getY(), 32 - ink.getBottom());
    }

    OneButton plain (text);
    OneButton bold (text + "font-bold=\"true\"");
    OneButton large ("text=\"Upgrade\" text-color=\"#ffffff\" font-size=\"24\"");

    EXPECT_TRUE (bold.button.getTextFont().isBold());
    EXPECT_FALSE (plain.button.getTextFont().isBold());
    EXPECT_GT (inkOf (bold).getWidth(), inkOf (plain).getWidth());
    EXPECT_GT (inkOf (large).getHeight(), inkOf (plain).getHeight());
    EXPECT_EQ (plain.button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffffff));
}

TEST (ImageButtonItem, ClickRunsTheNamedTrigger)
{
    int clicks = 0;
    OneButton panel ("onClick=\"beginUpdate\"",
                     [&] (GuiState& state) { state.setTriggerAction ("beginUpdate", [&] { ++clicks; }); });

    panel.button.triggerClick();
    deliverMessagesUntil ([&] { return clicks > 0; }, 1000);
    EXPECT_EQ (clicks, 1);

    // "nothing" is registered by nobody: the click runs an empty action.
    OneButton inactive ("onClick=\"nothing\"");
    EXPECT_EQ (inactive.button.onClick, nullptr);
    inactive.button.triggerClick();
    deliverMessages();
}

} // namespace
} // namespace tavrin::test
