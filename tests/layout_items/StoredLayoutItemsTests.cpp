// The program's two stored layouts built with the real items and the program's artwork:
// every widget the panels look up is there, of the class the panels use it as, and set
// up as the documents say.

#include "ItemTestSupport.h"

#include "layout/items/CustomProgressLookAndFeel.h"
#include "layout/items/CustomSliderLookAndFeel.h"
#include "layout/items/ImageButtonItem.h"
#include "layout/items/LabelItem.h"
#include "layout/items/SliderItem.h"

namespace tavrin::test
{
namespace
{

// Builds the stored control panel layout at 573 by 398 pixels and, through the callback it hands
// to ItemPanel, sets the "gain_change" trigger action to count its calls in gainChanges.
struct ControlPanelLayout : ItemPanel
{
    // The lambda captures this, so the counter it increments is this panel's own member.
    ControlPanelLayout()
        : ItemPanel (storedLayoutText ("panel_xml"), 573, 398,
                     [this] (GuiState& state) { state.setTriggerAction ("gain_change", [this] { ++gainChanges; }); })
    {
    }

    // Starts at zero, so one synchronous value change on the gain slider must leave it at exactly
    // 1.
    int gainChanges = 0;
};

// Builds the stored update panel layout at 274 by 264 pixels, with the two update trigger actions
// each counting into their own member.
struct UpdatePanelLayout : ItemPanel
{
    UpdatePanelLayout()
        : ItemPanel (storedLayoutText ("update_xml"), 274, 264,
                     [this] (GuiState& state)
                     {
                         // Bound to the "begin" button; the button test expects exactly one count
                         // after that button alone is clicked.
                         state.setTriggerAction ("beginUpdate", [this] { ++beginClicks; });
                         state.setTriggerAction ("againUpdate", [this] { ++againClicks; });
                     })
    {
    }

    // Kept apart so the test can tell which action a click reached, and their sum shows that a
    // button without a counted action changed neither.
    int beginClicks = 0, againClicks = 0;
};

// The expected texts hold multibyte characters, so they are decoded as UTF-8 before being compared
// with the labels' juce::String text.
juce::String utf8 (const char* text)    { return juce::String::fromUTF8 (text); }

//==============================================================================
TEST (StoredLayoutItems, ControlPanelGainSliderAndScale)
{
    // Created before the panel and destroyed after it, so the builder can find the program's
    // artwork while the panel's items load their pictures.
    ScopedResources resources (StoredResources::get());
    ControlPanelLayout panel;

    // Returns nullptr when no widget has the id or it is not a juce::Slider, which is why the next
    // line asserts before any dereference.
    auto* gain = panel.builder.findWidgetById<juce::Slider> ("slider_gain");
    ASSERT_NE (gain, nullptr);
    // The lookup only proves a juce::Slider; this checks the concrete class the layout item makes.
    EXPECT_NE (dynamic_cast<AutoOrientationSlider*> (gain), nullptr);
    EXPECT_EQ (gain->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (gain->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (gain->getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ (gain->getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (gain->getInterval(), 1.0);
    EXPECT_EQ (gain->findColour (juce::Slider::trackColourId), juce::Colour (0xff30333c));
    EXPECT_EQ (gain->findColour (juce::Slider::backgroundColourId), juce::Colour (0xffc0c0c0));

    // The look the layout names, holding the program's thumb and groove pictures.
    auto* look = dynamic_cast<CustomSliderLookAndFeel*> (&gain->getLookAndFeel());
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->getThumbImage (0), loadEmbeddedImage ("Sliderbutton_png"));
    EXPECT_EQ (look->getForeImage(), loadEmbeddedImage ("sliderbackground_png"));
    EXPECT_TRUE (look->getThumbImage (0).isValid());
    EXPECT_TRUE (look->getThumbImage (3).isNull());      // the layout names no disabled thumb

    // sendNotificationSync runs the listeners before setValue returns, so the counter and the
    // bound "slider-value" path can be read at once without running the message loop.
    gain->setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (panel.gainChanges, 1);
    EXPECT_DOUBLE_EQ ((double) panel.state.valueForPropertyPath ("slider-value").getValue(), 40.0);

    // The two labels at the ends of the gain scale, whose texts match the slider's range of 1 to
    // 100.
    const struct { const char* id; const char* text; } scale[] = { { "minnum", "1" }, { "maxnum", "100" } };

    for (const auto& s : scale)
    {
        auto* label = panel.builder.findWidgetById<juce::Label> (s.id);
        // Streaming the id into the assertion names the failing label in the message, since the
        // loop runs over several.
        ASSERT_NE (label, nullptr) << s.id;
        EXPECT_NE (dynamic_cast<CustomLabel*> (label), nullptr) << s.id;
        EXPECT_EQ (label->getText(), s.text) << s.id;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 18.0f) << s.id;
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred)) << s.id;
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xff969696)) << s.id;
    }
}

TEST (StoredLayoutItems, UpdatePanelLabels)
{
    ScopedResources resources (StoredResources::get());
    UpdatePanelLayout panel;

    // The justification is kept as the raw flag value and compared with getFlags, so one table
    // holds centred, centredRight and centredLeft.
    const struct { const char* id; const char* text; float size; int justification; } labels[] =
    {
        { "productName", "ZRV51",                                      16.0f, juce::Justification::centred },
        { "checkMcu",    "发现最新版本:",                               12.0f, juce::Justification::centredRight },
        { "checkMcuNum", "1.0.6",                                      12.0f, juce::Justification::centredLeft },
        { "tipText",     "tip: 升级过程中请勿进行拔插、退出软件等操作", 14.0f, juce::Justification::centredLeft },
    };

    for (const auto& l : labels)
    {
        auto* label = panel.builder.findWidgetById<juce::Label> (l.id);
        ASSERT_NE (label, nullptr) << l.id;
        EXPECT_EQ (label->getText(), utf8 (l.text)) << l.id;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), l.size) << l.id;
        EXPECT_EQ (label->getJustificationType().getFlags(), l.justification) << l.id;
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xff898989)) << l.id;
    }
}

TEST (StoredLayoutItems, UpdatePanelProgressSliderShowsHalfThePictureAtFifty)
{
    ScopedResources resources (StoredResources::get());
    UpdatePanelLayout panel;

    auto* progress = panel.builder.findWidgetById<juce::Slider> ("progressSlider");
    ASSERT_NE (progress, nullptr);
    EXPECT_DOUBLE_EQ (progress->getMinimum(), 0.0);      // its minimum is misspelt "min-valu"
    EXPECT_DOUBLE_EQ (progress->getMaximum(), 100.0);
    // The width fixes the worked numbers below: value 50 in a range of 0 to 100 is half, and half
    // of 210 is 105.
    EXPECT_EQ (progress->getBounds().getWidth(), 210);

    auto* look = dynamic_cast<CustomProgressLookAndFeel*> (&progress->getLookAndFeel());
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->getProgressImage(), loadEmbeddedImage ("progress_png"));

    // The background box over all 210 pixels; the picture's left half over x 0 to 105.
    const juce::Colour box (0xff3f414b);
    // No notification is sent, so only the drawing changes, not the panel's state.
    progress->setValue (50.0, juce::dontSendNotification);
    const auto image = renderComponent (*progress);
    // A row through the middle of the bar avoids any rounded or empty edge rows.
    const auto row = image.getHeight() / 2;

    // With tolerance 0, each pixel from x 105 to 209 must be exactly the box colour: the picture
    // must not reach past the halfway point.
    for (int x = 105; x < 210; ++x)
        ASSERT_TRUE (pixelIs (image, x, row, box, 0));

    // Every pixel that differs from the box is counted as picture; its bounds must start at x 0
    // and have their right edge, which is exclusive, at 105.
    const auto picture = boundsOfPixels (image, [&] (juce::Colour c) { return c != box; });
    EXPECT_EQ (picture.getX(), 0);
    EXPECT_EQ (picture.getRight(), 105);
}

TEST (StoredLayoutItems, UpdatePanelButtons)
{
    ScopedResources resources (StoredResources::get());
    UpdatePanelLayout panel;

    const auto begin = utf8 ("立即升级");
    const auto again = utf8 ("重新升级");
    const auto busy  = utf8 ("正在升级中...");

    // A null clicks pointer marks a button whose click must reach neither counted action.
    const struct { const char* id; juce::String text; const char* picture; juce::uint32 textColour; int* clicks; } buttons[] =
    {
        { "updatebtn_repare",   begin, "orangeupdate_normal_png", 0xff1b1d29, &panel.beginClicks },
        { "updatebtn_again",    again, "orangeupdate_normal_png", 0xff1b1d29, &panel.againClicks },
        { "updatebtn_again_no", again, "blackUpdate_png",         0xff1b1d29, nullptr },
        { "updatebtn_no",       begin, "blackUpdate_png",         0xff6e7076, nullptr },
        { "updatebtn_ing",      busy,  "blackUpdate_png",         0xff6e7076, nullptr },
    };

    for (const auto& b : buttons)
    {
        auto* button = panel.builder.findWidgetById<juce::ImageButton> (b.id);
        ASSERT_NE (button, nullptr) << b.id;
        auto* textButton = dynamic_cast<ImageTextButton*> (button);
        ASSERT_NE (textButton, nullptr) << b.id;

        EXPECT_TRUE (button->isVisible()) << b.id;       // every button starts visible
        EXPECT_EQ (button->getButtonText(), b.text) << b.id;
        EXPECT_EQ (button->getNormalImage(), loadEmbeddedImage (b.picture)) << b.id;
        EXPECT_TRUE (button->getNormalImage().isValid()) << b.id;
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (b.textColour)) << b.id;
        EXPECT_TRUE (textButton->getTextFont().isBold()) << b.id;
        EXPECT_FLOAT_EQ (textButton->getTextFont().getHeight(), 15.0f) << b.id;

        // The sum before the click lets the uncounted buttons be checked without knowing which
        // counter could change.
        const auto before = panel.beginClicks + panel.againClicks;
        // triggerClick posts its click as a message, so deliverMessages must run before the
        // counters are read.
        button->triggerClick();
        deliverMessages();

        // Each counted button is clicked once from a count of zero, so its own counter must read
        // 1.
        if (b.clicks != nullptr)
            EXPECT_EQ (*b.clicks, 1) << b.id;
        else
            EXPECT_EQ (panel.beginClicks + panel.againClicks, before) << b.id;
    }

    // The microphone picture button has no id; the orange buttons change picture with
    // their state.
    auto* repare = panel.builder.findWidgetById<juce::ImageButton> ("updatebtn_repare");
    // Besides the normal picture checked in the loop, the orange button has separate pictures for
    // the over and down states.
    EXPECT_EQ (repare->getOverImage(), loadEmbeddedImage ("orangeupdate_over_png"));
    EXPECT_EQ (repare->getDownImage(), loadEmbeddedImage ("orangeupdate_down_png"));
}

} // namespace
} // namespace tavrin::test
