// The "Slider" element: style from "slider-type" or from the shape, text box, range,
// shared values, triggers, film strips and the images handed to the image-drawn looks.

#include "ItemTestSupport.h"

#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/SliderItem.h"

namespace tavrin::test
{
namespace
{

/** One slider filling a panel of the given size. */
struct OneSlider : ItemPanel
{
    OneSlider (const juce::String& attributes, int width = 300, int height = 100,
               std::function<void (GuiState&)> triggers = {})
        : ItemPanel (layoutWith ("<Slider id=\"s\" " + attributes + "/>"), width, height, std::move (triggers)),
          slider (item<SliderItem> ("s").getSlider())
    {
    }

    void resize (int width, int height)
    {
        parent.setSize (width, height);
        builder.layoutToParent();
    }

    AutoOrientationSlider& slider;
};

//==============================================================================
TEST (SliderItem, StyleFollowsTheShapeUnlessATypeIsGiven)
{
    using S = juce::Slider;

    // Automatic: horizontal when the width is more than twice the height, vertical when
    // the height is more than twice the width, a knob otherwise (comparisons strict).
    const struct { const char* type; int width, height; S::SliderStyle expected; } cases[] =
    {
        { "",                   300, 100, S::LinearHorizontal },
        { "",                   100, 300, S::LinearVertical },
        { "",                   200, 100, S::RotaryHorizontalVerticalDrag },
        { "",                   100, 200, S::RotaryHorizontalVerticalDrag },
        { "auto",               300, 100, S::LinearHorizontal },
        { "linear-vertical",    300, 100, S::LinearVertical },
        { "rotary",             100, 300, S::Rotary },
        { "inc-dec-buttons",    300, 100, S::IncDecButtons },
    };

    for (const auto& c : cases)
    {
        const juce::String type (c.type);
        OneSlider panel (type.isEmpty() ? juce::String() : "slider-type=\"" + type + "\"", c.width, c.height);
        EXPECT_EQ (panel.slider.getSliderStyle(), c.expected) << c.type << " " << c.width << "x" << c.height;
    }
}

TEST (SliderItem, AutomaticStyleDecidesAgainOnEveryResize)
{
    OneSlider automatic ("");
    automatic.resize (100, 300);
    EXPECT_EQ (automatic.slider.getSliderStyle(), juce::Slider::LinearVertical);
    automatic.resize (150, 150);
    EXPECT_EQ (automatic.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // A fixed type, and a misspelt one, keep the style through resizes.
    OneSlider fixed ("slider-type=\"linear-horizontal\"");
    fixed.resize (100, 300);
    EXPECT_EQ (fixed.slider.getSliderStyle(), juce::Slider::LinearHorizontal);

    // A misspelt type fixes whatever style the slider had when it was configured: at the
    // build its size is still 0 x 0, for which the shape rule chose a knob.
    OneSlider misspelt ("slider-type=\"Linear-Vertical\"");
    EXPECT_EQ (misspelt.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    misspelt.resize (100, 300);
    EXPECT_EQ (misspelt.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}

TEST (SliderItem, TextBoxPositions)
{
    using S = juce::Slider;

    const struct { const char* attributes; S::TextEntryBoxPosition expected; } cases[] =
    {
        { "slider-textbox=\"no-textbox\"",    S::NoTextBox },
        { "slider-textbox=\"textbox-above\"", S::TextBoxAbove },
        { "slider-textbox=\"textbox-left\"",  S::TextBoxLeft },
        { "slider-textbox=\"textbox-right\"", S::TextBoxRight },
        { "slider-textbox=\"textbox-below\"", S::TextBoxBelow },
        { "slider-textbox=\"textbox-under\"", S::TextBoxBelow },
        { "",                                 S::TextBoxBelow },   // the default style's
    };

    for (const auto& c : cases)
    {
        OneSlider panel (c.attributes);
        EXPECT_EQ (panel.slider.getTextBoxPosition(), c.expected) << c.attributes;
        EXPECT_TRUE (panel.slider.isTextBoxEditable()) << c.attributes;
    }

    OneSlider sized ("font-size=\"20\"");
    auto* textBox = dynamic_cast<juce::Label*> (sized.slider.getChildComponent (0));
    ASSERT_NE (textBox, nullptr);
    EXPECT_FLOAT_EQ (textBox->getFont().getHeight(), 20.0f);
}

TEST (SliderItem, RangeOnlyWhenMinimumIsBelowMaximum)
{
    const struct { const char* attributes; double minimum, maximum, interval; } cases[] =
    {
        { "min-value=\"1\" max-value=\"100\" interval=\"1\"", 1.0, 100.0, 1.0 },
        { "min-valu=\"0\" max-value=\"100\" interval=\"1\"",  0.0, 100.0, 1.0 },   // the update layout's spelling
        { "min-value=\"5\" max-value=\"5\"",                  0.0, 10.0,  0.0 },   // the framework's own range stays
        { "min-value=\"8\" max-value=\"2\"",                  0.0, 10.0,  0.0 },
    };

    for (const auto& c : cases)
    {
        OneSlider panel (c.attributes);
        EXPECT_DOUBLE_EQ (panel.slider.getMinimum(), c.minimum) << c.attributes;
        EXPECT_DOUBLE_EQ (panel.slider.getMaximum(), c.maximum) << c.attributes;
        EXPECT_DOUBLE_EQ (panel.slider.getInterval(), c.interval) << c.attributes;
    }

    OneSlider suffixed ("suffix=\" dB\" min-value=\"0\" max-value=\"10\" interval=\"1\"");
    suffixed.slider.setValue (3.0, juce::dontSendNotification);
    EXPECT_EQ (suffixed.slider.getTextFromValue (3.0), "3 dB");
}

TEST (SliderItem, ValuePathIsSharedAndReadFromTheElementOnly)
{
    // Two sliders on one path share a value; a "value" that a style class gives binds
    // nothing.
    ItemPanel panel ("<?xml version=\"1.0\"?><layout>"
                     "<Styles><Style><Classes><bound value=\"level\"/></Classes></Style></Styles>"
                     "<View display=\"contents\">"
                     "<Slider id=\"a\" value=\"level\" min-value=\"0\" max-value=\"100\"/>"
                     "<Slider id=\"b\" value=\"level\" min-value=\"0\" max-value=\"100\"/>"
                     "<Slider id=\"c\" class=\"bound\" min-value=\"0\" max-value=\"100\"/>"
                     "</View></layout>", 300, 100);

    auto& a = panel.item<SliderItem> ("a").getSlider();
    auto& b = panel.item<SliderItem> ("b").getSlider();
    auto& c = panel.item<SliderItem> ("c").getSlider();

    a.setValue (42.0, juce::sendNotificationSync);
    deliverMessages();

    EXPECT_DOUBLE_EQ (b.getValue(), 42.0);
    EXPECT_DOUBLE_EQ ((double) panel.state.valueForPropertyPath ("level").getValue(), 42.0);
    EXPECT_DOUBLE_EQ (c.getValue(), 0.0);

    // A configuration again keeps what was set.
    panel.reconfigure();
    EXPECT_DOUBLE_EQ (a.getValue(), 42.0);
    EXPECT_DOUBLE_EQ (b.getValue(), 42.0);

    EXPECT_EQ (OneSlider ("parameter=\"drive\"").item<SliderItem> ("s").boundParameterId(), "drive");
    EXPECT_EQ (OneSlider ("").item<SliderItem> ("s").boundParameterId(), "");
}

TEST (SliderItem, ValueChangeRunsTheNamedTrigger)
{
    int changes = 0;
    OneSlider panel ("onvalue-change=\"moved\" min-value=\"0\" max-value=\"10\" interval=\"1\"", 300, 100,
                     [&] (GuiState& state) { state.setTriggerAction ("moved", [&] { ++changes; }); });

    panel.slider.setValue (4.0, juce::sendNotificationSync);
    panel.slider.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (changes, 2);

    // A name nobody registered gives an action that does nothing.
    OneSlider unregistered ("onvalue-change=\"nobody\" min-value=\"0\" max-value=\"10\"");
    unregistered.slider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (unregistered.slider.onValueChange, nullptr);

    // Without the attribute, a callback the program set survives configuration.
    OneSlider plain ("min-value=\"0\" max-value=\"10\"");
    int programChanges = 0;
    plain.slider.onValueChange = [&] { ++programChanges; };
    plain.reconfigure();
    plain.slider.setValue (6.0, juce::sendNotificationSync);
    EXPECT_EQ (programChanges, 1);
}

//==============================================================================
TEST (SliderItem, FilmStripShowsTheFrameOfTheValue)
{
    ScopedResources resources (FixtureResources::get());

    // Five stacked 40-pixel frames (strip 200 high, frame i has red 0x40 * i): at
    // proportion 0.5 the frame is round (0.5 * 4) = 2, starting at y 80.
    OneSlider panel ("filmstrip=\"filmstrip_png\" num-filmstrip-images=\"5\" slider-textbox=\"no-textbox\""
                     " min-value=\"0\" max-value=\"100\"", 100, 100);

    const struct { double value; int frame; juce::uint32 colour; } cases[] =
    {
        {   0.0, 0, 0xff000000 },
        {  50.0, 2, 0xff800000 },
        {  60.0, 2, 0xff800000 },   // 0.6 * 4 = 2.4
        { 100.0, 4, 0xffff0000 },
    };

    for (const auto& c : cases)
    {
        panel.slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (panel.slider.getFilmStripFrameIndex(), c.frame) << c.value;

        // The frame fills the slider area: the rotary knob's whole 100 x 100.
        const auto image = renderComponent (panel.slider);
        EXPECT_TRUE (pixelIs (image, 50, 50, juce::Colour (c.colour))) << c.value;
        EXPECT_TRUE (pixelIs (image, 0, 99, juce::Colour (c.colour))) << c.value;
    }

    // No frames: the ordinary slider. A strip name that is not stored clears the strip.
    auto& node = panel.item<SliderItem> ("s").getConfigNode();
    juce::ValueTree (node).setProperty (IDs::numFilmstripImages, "0", nullptr);
    EXPECT_TRUE (panel.slider.getFilmStrip().isValid());
    EXPECT_FALSE (pixelIs (renderComponent (panel.slider), 0, 99, juce::Colour (0xffff0000)));

    juce::ValueTree (node).setProperty (IDs::filmstrip, "no_such_png", nullptr);
    EXPECT_TRUE (panel.slider.getFilmStrip().isNull());
}

//==============================================================================
/** A layout with one slider of the given look. */
juce::String sliderOfLook (const juce::String& id, const juce::String& look, const juce::String& images)
{
    return "<Slider id=\"" + id + "\" lookAndFeel=\"" + look + "\" slider-type=\"linear-horizontal\""
           " slider-textbox=\"no-textbox\" min-value=\"1\" max-value=\"100\" interval=\"1\" " + images + "/>";
}

TEST (SliderItem, ImagesGoToTheLookTheSliderUses)
{
    ScopedResources resources (FixtureResources::get());
    const juce::String images ("thumbnormal_image=\"thumb_png\" forenormal_image=\"fore_png\""
                               " thumbdisable_image=\"filmstrip_png\"");

    const auto thumb = fixtureImage ("thumb");
    const auto fore = fixtureImage ("fore");
    const auto disabled = fixtureImage ("filmstrip");

    {
        ItemPanel panel (layoutWith (sliderOfLook ("s", "CustomSliderLookAndFeel", images)), 500, 50);
        auto* look = dynamic_cast<CustomSliderLookAndFeel*> (&panel.item<SliderItem> ("s").getSlider().getLookAndFeel());
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (look->getForeImage(), fore);
        EXPECT_EQ (look->getThumbImage (0), thumb);
        EXPECT_EQ (look->getThumbImage (2), thumb);
        EXPECT_EQ (look->getThumbImage (3), disabled);
    }
    {
        ItemPanel panel (layoutWith (sliderOfLook ("s", "CustomSliderLookAndFeel_NoForeImage", images)), 500, 50);
        auto* look = dynamic_cast<CustomSliderLookAndFeel_NoForeImage*> (&panel.item<SliderItem> ("s").getSlider().getLookAndFeel());
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (look->getThumbImage (0), thumb);
        EXPECT_EQ (look->getThumbImage (3), thumb);
    }
    {
        ItemPanel panel (layoutWith (sliderOfLook ("s", "CustomProgressLookAndFeel", images)), 500, 50);
        auto* look = dynamic_cast<CustomProgressLookAndFeel*> (&panel.item<SliderItem> ("s").getSlider().getLookAndFeel());
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (look->getProgressImage(), fore);
    }
    {
        // A slider of another look leaves the shared image look alone.
        ItemPanel panel (layoutWith (sliderOfLook ("plain", "LookAndFeel_V4", images)
                                     + sliderOfLook ("custom", "CustomSliderLookAndFeel", "")), 500, 50);
        auto* look = dynamic_cast<CustomSliderLookAndFeel*> (&panel.item<SliderItem> ("custom").getSlider().getLookAndFeel());
        ASSERT_NE (look, nullptr);
        EXPECT_TRUE (look->getThumbImage (0).isNull());
        EXPECT_TRUE (look->getForeImage().isNull());
    }
}

TEST (SliderItem, GainSliderDrawsItsThumbOnTheGroove)
{
    // The control panel's gain slider with the fixture pictures: 500 x 50, range 1..100,
    // thumb 20 x 20 so the value range runs from x 10 to 490. Value 50 is at
    // 10 + 480 * 49 / 99 = 247.6, the thumb's left edge at 237; its top at 25.
    ScopedResources resources (FixtureResources::get());
    ItemPanel panel (layoutWith (sliderOfLook ("gain", "CustomSliderLookAndFeel",
                                               "thumbnormal_image=\"thumb_png\" forenormal_image=\"fore_png\""
                                               " slider-track=\"30333C\" slider-background=\"C0C0C0\"")), 500, 50);
    auto& slider = panel.item<SliderItem> ("gain").getSlider();

    const struct { double value; int left; } cases[] = { { 1.0, 0 }, { 50.0, 237 }, { 100.0, 480 } };

    for (const auto& c : cases)
    {
        slider.setValue (c.value, juce::dontSendNotification);
        const auto image = renderComponent (slider);
        EXPECT_EQ (boundsOfPixels (image, [] (juce::Colour p) { return p == juce::Colour (0xffff0000); }),
                   juce::Rectangle<int> (c.left, 25, 20, 20)) << c.value;
    }

    EXPECT_EQ (slider.findColour (juce::Slider::trackColourId), juce::Colour (0xff30333c));
    EXPECT_EQ (slider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xffc0c0c0));
}

} // namespace
} // namespace tavrin::test
