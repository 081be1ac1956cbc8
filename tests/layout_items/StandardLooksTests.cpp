// The five standard looks: what the engine registers under their names, every stock
// widget they draw (with a contact sheet of all of them to look at), and the drawing
// rules that a wrong branch would break: knob sizes, disabled sliders, the arrow-less
// combo box, popup colours after the menu's target is gone, and the knob picture cache.

#include "ItemTestSupport.h"

#include "layout/engine/Stylesheet.h"
#include "layout/engine/Vocabulary.h"
#include "layout/items/JuceLookAndFeels.h"
#include "layout/items/Skeuomorphic.h"
#include "layout/items/TavrinLookAndFeel.h"

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace tavrin::test
{
namespace
{

//==============================================================================
struct NamedLook
{
    // The name is what a node's lookAndFeel property holds; the engine's registry is expected to
    // answer it with a look of exactly this class.
    const char* name;
    // Checks the class registered under the name against the table's class.
    std::function<bool (juce::LookAndFeel*)> isExpectedType;
    // Builds a fresh look of the same class, so a test can paint with a look it owns.
    std::function<std::unique_ptr<juce::LookAndFeel>()> make;
};

// Ties a name to one class: the check passes only on an exact class match, so a subclass fails it,
// and null gives false rather than being dereferenced.
template <typename LookType>
NamedLook lookNamed (const char* name)
{
    return { name,
             [] (juce::LookAndFeel* look) { return look != nullptr && typeid (*look) == typeid (LookType); },
             [] { return std::make_unique<LookType>(); } };
}

// Built once and shared: its order is the order of the contact sheet's rows and of every loop over
// the looks below.
const std::vector<NamedLook>& standardLooks()
{
    static const std::vector<NamedLook> looks
    {
        lookNamed<tavrin::LookAndFeel> ("TavrinCrest"),
        lookNamed<Skeuomorphic> ("Skeuomorphic"),
        lookNamed<JuceLookAndFeel_V4> ("LookAndFeel_V4"),
        lookNamed<JuceLookAndFeel_V3> ("LookAndFeel_V3"),
        lookNamed<JuceLookAndFeel_V2> ("LookAndFeel_V2"),
    };

    return looks;
}

/** A look of its own for a test, of the class the standard table puts behind the name. */
std::unique_ptr<juce::LookAndFeel> makeLook (const char* name)
{
    // Names are compared as strings, so a look is found by its text alone, not by which pointer
    // holds it.
    for (const auto& look : standardLooks())
        if (juce::String (look.name) == name)
            return look.make();

    // The failure is recorded but the test carries on, so a stock look is returned below rather
    // than null.
    ADD_FAILURE() << "not one of the five looks: " << name;
    return std::make_unique<juce::LookAndFeel_V4>();
}

// Counts the pixels that pass a test, inside an area or the whole image.
int countPixels (const juce::Image& image, std::function<bool (juce::Colour)> matches,
                 juce::Rectangle<int> area = {})
{
    // A default rectangle is empty, so leaving the area out means the whole image.
    if (area.isEmpty())
        area = image.getBounds();

    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += matches (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

// Any pixel with some alpha counts as painted; blank images start fully transparent.
bool isDrawn (juce::Colour c)      { return c.getAlpha() > 0; }

/** A colour whose one channel stands out clearly from the two others. */
std::function<bool (juce::Colour)> mostly (juce::Colour pure)
{
    // Only the first channel at 255 in the sample colour picks the test; lime, for instance, picks
    // the green branch.
    return [pure] (juce::Colour c)
    {
        const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();

        // A channel must be over 120 and beat each of the others by more than 60: (200, 100, 90)
        // passes as red, since 200 > 160 and 200 > 150.
        if (pure.getRed() == 255)    return r > 120 && r > g + 60 && r > b + 60;
        if (pure.getGreen() == 255)  return g > 120 && g > r + 60 && g > b + 60;
        return b > 120 && b > r + 60 && b > g + 60;
    };
}

//==============================================================================
/** One stock widget, shown in a look and painted into an image of its own size. */
struct WidgetSample
{
    const char* name;
    std::function<juce::Image (juce::LookAndFeel&)> render;
};

// Sets the look only while painting and clears it before returning, so the widget keeps no pointer
// to a look that may be destroyed first.
juce::Image renderWith (juce::Component& widget, juce::LookAndFeel& look, int width, int height)
{
    widget.setLookAndFeel (&look);
    widget.setBounds (0, 0, width, height);
    auto image = renderComponent (widget);
    widget.setLookAndFeel (nullptr);
    return image;
}

// Each slider gets the same range and value, so knobs and bars from different looks can be
// compared pixel by pixel.
juce::Image renderSlider (juce::LookAndFeel& look, juce::Slider::SliderStyle style, int width, int height)
{
    juce::Slider slider (style, juce::Slider::NoTextBox);
    slider.setRange (0.0, 10.0);
    slider.setValue (6.5);
    return renderWith (slider, look, width, height);
}

// Rows of 22 pixels, with the separator at 8, add up to 5 × 22 + 8 = 118, the image's height.
juce::Image renderPopupItems (juce::LookAndFeel& look)
{
    // A short menu: plain, highlighted, ticked with a shortcut, a separator, a disabled
    // item and one with a sub-menu, each drawn by the look as the menu window would.
    juce::PopupMenu subMenu;
    subMenu.addItem (1, "Inner");

    juce::PopupMenu::Item plain ("Open");
    juce::PopupMenu::Item highlighted ("Save");
    juce::PopupMenu::Item ticked ("Snap to grid");
    ticked.isTicked = true;
    ticked.shortcutKeyDescription = "Ctrl+G";
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    juce::PopupMenu::Item disabled ("Revert");
    disabled.isEnabled = false;
    juce::PopupMenu::Item withSubMenu ("Recent");
    // A copy of the sub-menu is owned by the item, so the item can outlive the local menu.
    withSubMenu.subMenu = std::make_unique<juce::PopupMenu> (subMenu);

    // Default options have no target component, so the look's own colours apply.
    const juce::PopupMenu::Options options;
    const struct { const juce::PopupMenu::Item* item; bool highlight; int height; } rows[] =
    {
        { &plain, false, 22 }, { &highlighted, true, 22 }, { &ticked, false, 22 },
        { &separator, false, 8 }, { &disabled, false, 22 }, { &withSubMenu, false, 22 },
    };

    auto image = blankImage (150, 118);
    juce::Graphics g (image);
    int y = 0;

    for (const auto& row : rows)
    {
        // Each row gets its own band of the image, starting where the previous row ended.
        look.drawPopupMenuItemWithOptions (g, { 0, y, 150, row.height }, row.highlight, *row.item, options);
        y += row.height;
    }

    return image;
}

// Index 1 makes the middle tab, "Monitor", the selected one.
juce::Image renderTabBar (juce::LookAndFeel& look)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    // The look is set before the tabs are added as well as by renderWith, which clears it again
    // once the bar is painted.
    bar.setLookAndFeel (&look);
    bar.addTab ("Gain", juce::Colour (0xFF4A4D57), -1);
    bar.addTab ("Monitor", juce::Colour (0xFF2F7FB8), -1);
    bar.addTab ("Update", juce::Colour (0xFF6B6F7A), -1);
    bar.setCurrentTabIndex (1);
    return renderWith (bar, look, 220, 30);
}

// One entry per column of the contact sheet; each one builds, paints and drops its own widget.
const std::vector<WidgetSample>& stockWidgets()
{
    static const std::vector<WidgetSample> widgets
    {
        { "rotary slider", [] (juce::LookAndFeel& look) { return renderSlider (look, juce::Slider::RotaryHorizontalVerticalDrag, 110, 110); } },
        { "linear slider", [] (juce::LookAndFeel& look) { return renderSlider (look, juce::Slider::LinearHorizontal, 150, 30); } },
        { "combo box", [] (juce::LookAndFeel& look)
            {
                juce::ComboBox box;
                box.addItem ("English", 1);
                box.addItem ("Chinese", 2);
                // No notification is sent, so selecting the text needs no listener or message
                // loop.
                box.setSelectedId (1, juce::dontSendNotification);
                return renderWith (box, look, 140, 26);
            } },
        { "toggle", [] (juce::LookAndFeel& look)
            {
                juce::ToggleButton toggle ("Monitor");
                toggle.setToggleState (true, juce::dontSendNotification);
                return renderWith (toggle, look, 120, 26);
            } },
        { "text button", [] (juce::LookAndFeel& look)
            {
                juce::TextButton button ("Restore");
                return renderWith (button, look, 110, 28);
            } },
        { "popup menu items", [] (juce::LookAndFeel& look) { return renderPopupItems (look); } },
        { "tab bar", [] (juce::LookAndFeel& look) { return renderTabBar (look); } },
    };

    return widgets;
}

/** All looks by all widgets on one sheet: a row per look, a column per widget. */
void writeContactSheet (const std::vector<std::vector<juce::Image>>& cells, const juce::File& target)
{
    // With seven widgets and five looks, the sheet is 130 + 7 × 240 = 1810 by 28 + 5 × 140 = 728
    // pixels.
    constexpr int labelWidth = 130, cellWidth = 240, cellHeight = 140, header = 28;
    const auto columns = (int) stockWidgets().size();
    const auto rows = (int) standardLooks().size();

    juce::Image sheet (juce::Image::RGB, labelWidth + columns * cellWidth, header + rows * cellHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xFF1E1F24));
    g.setFont (14.0f);

    for (int column = 0; column < columns; ++column)
    {
        g.setColour (juce::Colour (0xFFB0B3BA));
        // Column headers go in the top strip, above each cell.
        g.drawText (stockWidgets()[(size_t) column].name, labelWidth + column * cellWidth, 0, cellWidth, header,
                    juce::Justification::centred);
    }

    for (int row = 0; row < rows; ++row)
    {
        const auto top = header + row * cellHeight;
        g.setColour (juce::Colour (0xFFB0B3BA));
        // The look's name goes in the label strip at the left of its row.
        g.drawText (standardLooks()[(size_t) row].name, 8, top, labelWidth - 8, cellHeight, juce::Justification::centredLeft);

        for (int column = 0; column < columns; ++column)
        {
            // A 6-pixel inset leaves a 228 by 128 panel, with gaps between neighbouring cells.
            const auto cell = juce::Rectangle<int> (labelWidth + column * cellWidth, top, cellWidth, cellHeight).reduced (6);
            g.setColour (juce::Colour (0xFF34363D));
            g.fillRect (cell);

            const auto& image = cells[(size_t) row][(size_t) column];
            // Centring by half the image's size lets widgets of any size share the grid.
            g.drawImageAt (image, cell.getCentreX() - image.getWidth() / 2, cell.getCentreY() - image.getHeight() / 2);
        }
    }

    target.getParentDirectory().createDirectory();
    // A JUCE file output stream writes on from the end of an existing file, so the old sheet is
    // deleted first.
    target.deleteFile();
    juce::FileOutputStream out (target);
    // These assertions return from this helper only, ending the writing; the calling test still
    // reports the failure.
    ASSERT_TRUE (out.openedOk()) << target.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}

//==============================================================================
TEST (StandardLooks, EachNameGivesItsLookAndItemsGetTavrinCrestByDefault)
{
    GuiState state;
    GuiBuilder builder (state);
    builder.registerStandardLookAndFeels();

    // Asks the stylesheet which look a label node gets when its lookAndFeel property holds the
    // name.
    auto registered = [&] (const char* name)
    {
        juce::ValueTree node (IDs::label);
        node.setProperty (IDs::lookAndFeel, name, nullptr);
        return builder.getStylesheet().lookAndFeelForNode (node);
    };

    for (const auto& look : standardLooks())
        EXPECT_TRUE (look.isExpectedType (registered (look.name))) << look.name;

    // The framework's first look stays behind its own name.
    auto* v1 = registered ("LookAndFeel_V1");
    ASSERT_NE (v1, nullptr);
    EXPECT_EQ (typeid (*v1), typeid (juce::LookAndFeel_V1));

    // A label with no lookAndFeel property checks the default look; the two sliders check that
    // names given in the layout reach the items.
    ItemPanel panel (layoutWith ("<Label id=\"plain\" text=\"Gain\"/>"
                                 "<Slider id=\"knob\" lookAndFeel=\"Skeuomorphic\"/>"
                                 "<Slider id=\"classic\" lookAndFeel=\"LookAndFeel_V2\"/>"), 300, 200);

    EXPECT_NE (dynamic_cast<tavrin::LookAndFeel*> (&panel.item<GuiItem> ("plain").getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<Skeuomorphic*> (&panel.item<GuiItem> ("knob").getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<JuceLookAndFeel_V2*> (&panel.item<GuiItem> ("classic").getLookAndFeel()), nullptr);
}

TEST (StandardLooks, EveryStockWidgetRendersInEveryLookOntoTheContactSheet)
{
    // One row of images per look, in table order, for the contact sheet.
    std::vector<std::vector<juce::Image>> cells;

    for (const auto& named : standardLooks())
    {
        auto look = makeLook (named.name);
        ASSERT_NE (look, nullptr) << named.name;
        auto& row = cells.emplace_back();

        for (const auto& widget : stockWidgets())
        {
            const auto image = widget.render (*look);
            // Counts every pixel with any alpha, whatever its colour.
            const auto drawn = countPixels (image, isDrawn);

            // Something substantial, not a stray pixel: a tenth of the widget's area at least.
            EXPECT_GT (drawn, image.getWidth() * image.getHeight() / 10) << named.name << ", " << widget.name;
            row.push_back (image);
        }
    }

    // The engine's own looks draw their knobs, not the framework's.
    const auto knobIn = [] (const char* name)
    {
        // The look made here lives to the end of the return statement, so it outlasts the
        // painting.
        return renderSlider (*makeLook (name), juce::Slider::RotaryHorizontalVerticalDrag, 110, 110);
    };
    // Both knobs are 110 by 110, so the loops cover every pixel of both; pixels within a tolerance
    // of 8 count as equal.
    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += colourNear (a.getPixelAt (x, y), b.getPixelAt (x, y), 8) ? 0 : 1;

        return count;
    };
    const auto plainKnob = knobIn ("LookAndFeel_V4");
    EXPECT_GT (differingPixels (knobIn ("TavrinCrest"), plainKnob), 200);
    EXPECT_GT (differingPixels (knobIn ("Skeuomorphic"), plainKnob), 200);

    // The sheet is written after all the checks, so it shows failing looks as well.
    writeContactSheet (cells, juce::File (ZRV51_TEST_ARTIFACTS).getChildFile ("standard-looks.png"));
}

//==============================================================================
TEST (TavrinCrestLook, KnobDetailsFollowTheKnobSizeAndTheEnabledState)
{
    auto look = makeLook ("TavrinCrest");

    // Each part of the knob has its own pure colour, so each part can be counted apart from the
    // others.
    const auto knob = [&look] (int size, bool enabled)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (0.0, 10.0);
        slider.setValue (7.0);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF0000C0));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::lime);
        slider.setEnabled (enabled);
        return renderWith (slider, *look, size, size);
    };

    // Tick dots (text colour) need a radius over 50 after the 10-pixel margin; scale
    // texts (also the text colour, in the corners) a drawing area over 180 pixels.
    const struct { int size; bool dots; bool texts; } sizes[] =
    {
        { 120, false, false }, { 124, true, false }, { 200, true, false }, { 202, true, true },
    };

    for (const auto& c : sizes)
    {
        const auto image = knob (c.size, true);
        const auto green = mostly (juce::Colours::lime);
        EXPECT_EQ (countPixels (image, green) > 0, c.dots) << c.size;
        // The texts are looked for only in this strip near the top-left corner, where tick dots do
        // not reach.
        EXPECT_EQ (countPixels (image, green, { 10, 0, 40, 17 }) > 0, c.texts) << c.size;
    }

    // Enabled: a shaded knob and the red value arc. Disabled: no arc, and the knob is
    // flat in the outline colour.
    const auto enabled = knob (110, true);
    const auto disabled = knob (110, false);
    const auto red = mostly (juce::Colours::red);

    EXPECT_GT (countPixels (enabled, red), 50);
    EXPECT_EQ (countPixels (disabled, red), 0);
    // (55, 55) is the centre of the 110-pixel knob.
    EXPECT_TRUE (pixelIs (disabled, 55, 55, juce::Colour (0xFF0000C0)));
    EXPECT_FALSE (colourNear (enabled.getPixelAt (55, 55), juce::Colour (0xFF0000C0), 4));
}

TEST (TavrinCrestLook, ComboBoxIsAPlainBoxWithItsTextOverAllButTheEdge)
{
    auto look = makeLook ("TavrinCrest");

    juce::ComboBox box;
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF203040));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFFE0E0E0));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
    const auto image = renderWith (box, *look, 140, 26);

    // No arrow: the inside is the background colour everywhere.
    EXPECT_EQ (countPixels (image, [] (juce::Colour c) { return ! colourNear (c, juce::Colour (0xFF203040)); },
                            { 2, 2, 136, 22 }), 0);
    // The outline gets a wide tolerance of 40 on its top edge, as it may be blended at the edge.
    EXPECT_TRUE (pixelIs (image, 70, 0, juce::Colour (0xFFE0E0E0), 40));

    box.setLookAndFeel (look.get());
    box.setBounds (0, 0, 140, 26);
    // Called directly so the label is laid out at once, without waiting for the component to
    // resize itself.
    box.resized();
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // A 140 by 26 box puts its label at an inset of one pixel on every side, which leaves no room
    // held back for an arrow.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 138, 24));
    box.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (StandardLooks, PopupItemsTakeTheTargetsColoursWhileItLivesThenTheLooks)
{
    for (const auto& named : standardLooks())
    {
        auto look = makeLook (named.name);
        // The look and the target are given different backgrounds, so the pixel read back shows
        // which one the item drew with.
        look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFF00A000));

        auto target = std::make_unique<juce::Component>();
        target->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFA00000));
        const auto options = juce::PopupMenu::Options().withTargetComponent (target.get());
        juce::PopupMenu::Item item ("Open");

        const auto background = [&]
        {
            auto image = blankImage (120, 24);
            juce::Graphics g (image);
            look->drawPopupMenuItemWithOptions (g, { 0, 0, 120, 24 }, false, item, options);
            // The top-left pixel of an unhighlighted item is taken as its background.
            return image.getPixelAt (0, 0);
        };

        EXPECT_TRUE (colourNear (background(), juce::Colour (0xFFA00000))) << named.name;
        // Destroying the target while the options still point at it is the case under test: the
        // look's own colour must then be used.
        target.reset();
        EXPECT_TRUE (colourNear (background(), juce::Colour (0xFF00A000))) << named.name;
    }
}

//==============================================================================
TEST (SkeuomorphicLook, KnobPartsAppearAtTheirSizes)
{
    auto look = makeLook ("Skeuomorphic");
    // The colour expected where the socket shows through.
    const juce::Colour socket (0xFF32333D);

    const auto knob = [&look] (int size)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5);     // the pointer straight up
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        return renderWith (slider, *look, size, size);
    };

    // A 15-pixel slider is not given a knob at all.
    EXPECT_EQ (countPixels (knob (15), isDrawn), 0) << "under 16 pixels nothing is drawn";

    // Below a 20-pixel diameter there is no cap: the socket shows in the middle.
    EXPECT_TRUE (pixelIs (knob (26), 13, 13, socket, 3));       // diameter 18
    EXPECT_FALSE (colourNear (knob (28).getPixelAt (14, 14), socket, 3));    // diameter 20

    // The value dot sits at 0.825 of the radius, straight up at half value, from 60 on.
    const auto dotAt = [&] (int size)
    {
        // An odd size loses a pixel first: for 68, (68 − 8) / 2 = 30, and 0.825 × 30 = 24.75,
        // which truncates to 24, so the 5 by 5 box at (32, 8) covers the dot.
        const auto radius = ((size & ~1) - 8) / 2;
        const auto image = knob (size);
        return countPixels (image, mostly (juce::Colours::red),
                            { size / 2 - 2, size / 2 - (int) (0.825f * (float) radius) - 2, 5, 5 }) > 0;
    };

    // 66 gives a radius of 29 and a box at (31, 8); the diameter of 58 is below 60, so no dot may
    // appear there.
    EXPECT_FALSE (dotAt (66));     // diameter 58
    EXPECT_TRUE (dotAt (68));      // diameter 60
}

TEST (SkeuomorphicLook, KnobPicturesAreRenderedOncePerDiameterAndTheCacheEmptiesPastSeven)
{
    Skeuomorphic look;

    const auto first = look.getKnobImages (40);
    // The back picture is 3 pixels taller than the diameter, while the front is exactly square.
    EXPECT_EQ (first.back.getWidth(), 40);
    EXPECT_EQ (first.back.getHeight(), 43);
    EXPECT_EQ (first.front.getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
    // Image equality compares the shared image data, so true here means the cached picture came
    // back rather than a new one.
    EXPECT_TRUE (look.getKnobImages (40).back == first.back);

    // Together with 40, the diameters 40 to 46 make seven entries.
    for (int diameter = 41; diameter <= 46; ++diameter)     // seven diameters stored
        look.getKnobImages (diameter);

    // With seven entries the cache still holds the first picture.
    EXPECT_TRUE (look.getKnobImages (40).front == first.front);

    // After the eighth diameter, 40 is rendered again, so its picture is a different image object.
    look.getKnobImages (47);                                // the eighth empties the cache
    EXPECT_FALSE (look.getKnobImages (40).front == first.front);
}

} // namespace
} // namespace tavrin::test
