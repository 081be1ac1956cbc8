/*
 * Checks the Stylesheet of a test::Engine built from layout XML: its property cascade, the
 * built-in Style, palettes, media and active classes, background images and editing of the Style
 * tree. In the order these tests expect, resolveProperty tries the node's own attributes, then the
 * Style's Nodes entry for its id, then its classes in written order, then its Types entry, then
 * the recursive classes of its ancestors (nearest first), and finally the built-in defaults. An
 * optional holder out-parameter reports which tree answered. Media and active tests change the
 * builder's layout size or a state property path and count onStyleStateChanged calls, delivering
 * pending messages where the change arrives later. The image test installs a process-wide
 * ResourceProvider and clears it again before it ends.
 */
#include "EngineFixture.h"

#include "layout/engine/ResourceProvider.h"
#include "layout/engine/StyleValues.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavrin;

namespace
{
    // Each property is set at every level from one point of the cascade downwards, so
    // the value found shows which level won over all the levels below it:
    //   padding: own 1, Nodes 2, class "first" 3, class "second" 4, Types 5, ancestor 6
    //   margin:          Nodes 2, first 3, second 4, Types 5, ancestor 6
    //   border:                   first 3, second 4, Types 5, ancestor 6
    //   radius:                            second 4, Types 5, ancestor 6
    //   caption:                                     Types 5, ancestor 6
    //   flex-grow:                                            ancestor 6, built-in 1.0
    // The middle View's recursive class "near" is nearer than the root's "far".
    const char* const lookupOrderText = R"(
        <layout>
          <Styles>
            <Style name="fixture">
              <Nodes>
                <target padding="2" margin="2"/>
              </Nodes>
              <Classes>
                <first padding="3" margin="3" border="3"/>
                <second padding="4" margin="4" border="4" radius="4"/>
                <far recursive="1" padding="6" margin="6" border="6" radius="6" caption="6"
                     flex-grow="6" flex-shrink="6"/>
                <near recursive="true" flex-shrink="8"/>
                <local caption-size="7"/>
              </Classes>
              <Types>
                <Label padding="5" margin="5" border="5" radius="5" caption="5"/>
                <View help-text="view type"/>
              </Types>
            </Style>
          </Styles>
          <View class="far local" tooltip="root's own">
            <View class="near">
              <Label id="target" class="first second" padding="1"/>
              <Label id="plain"/>
            </View>
          </View>
        </layout>)";

    // Two media classes: "wide" applies from 600 wide, "narrow" below 400 wide, "tall"
    // from 100 to 300 high; "inverted" has its maximum below its minimum.
    const char* const mediaText = R"(
        <layout>
          <Styles>
            <Style>
              <Classes>
                <wide padding="9"><media min-width="600"/></wide>
                <narrow margin="3"><media max-width="400"/></narrow>
                <tall border="2"><media min-height="100" max-height="300"/></tall>
                <inverted radius="1"><media min-width="800" max-width="600"/></inverted>
              </Classes>
            </Style>
          </Styles>
          <View><Label class="wide narrow tall inverted"/></View>
        </layout>)";

    // One class, bound by its active attribute to the state path "panel:highlight", so it applies
    // only while that value reads true.
    const char* const activeText = R"(
        <layout>
          <Styles>
            <Style>
              <Classes>
                <highlighted active="panel:highlight" background-color="red"/>
              </Classes>
            </Style>
          </Styles>
          <View><Label class="highlighted"/></View>
        </layout>)";
}

//==============================================================================
// The same answers with and without what a build keeps (the type entries, the names the
// Style sets).
class StyleLookupOrder  : public ::testing::TestWithParam<bool> {};

// Runs once per parameter: false resolves with no ScopedTypeCache, true holds one across every
// lookup, and each case must give the same value and holder both times.
TEST_P (StyleLookupOrder, EachLevelWinsOverTheNext)
{
    test::Engine engine (lookupOrderText);
    auto& stylesheet = engine.stylesheet();
    // The Label with id "target" is the node every case resolves against; without it the lookups
    // would test nothing.
    const auto target = engine.find (IDs::label, "target");
    ASSERT_TRUE (target.isValid());

    const auto style = stylesheet.getCurrentStyle();
    ASSERT_EQ (style[IDs::name].toString(), "fixture");
    const auto classes = style.getChildWithName (IDs::classes);

    // An optional lets the parameter decide at run time whether a cache exists; emplace starts it,
    // and it lasts until the test returns.
    std::optional<Stylesheet::ScopedTypeCache> keep;

    if (GetParam())
        keep.emplace (stylesheet);

    // Each case gives a property, the value expected on target, and the tree the holder must
    // report. An empty tree means that no style tree answered, as for display, which only the
    // built-in defaults set.
    const struct { const juce::Identifier& name; juce::var value; juce::ValueTree holder; } cases[] =
    {
        { IDs::padding,    "1", target },
        { IDs::margin,     "2", style.getChildWithName (IDs::nodes).getChildWithName ("target") },
        { IDs::border,     "3", classes.getChildWithName ("first") },      // the class written first
        { IDs::radius,     "4", classes.getChildWithName ("second") },
        { IDs::caption,    "5", style.getChildWithName (IDs::types).getChildWithName (IDs::label) },
        { IDs::flexGrow,   "6", classes.getChildWithName ("far") },
        { IDs::flexShrink, "8", classes.getChildWithName ("near") },       // nearest ancestor first
        { IDs::display,    Values::flexbox, {} },                          // built-in default
    };

    for (const auto& c : cases)
    {
        // The holder starts as a named sentinel so that, for the display case, the check fails
        // unless resolveProperty overwrites it with an empty tree.
        juce::ValueTree holder { "sentinel" };
        // Passing &holder asks resolveProperty to report the tree that supplied the value.
        EXPECT_EQ (stylesheet.resolveProperty (c.name, target, true, &holder), c.value) << c.name.toString();
        EXPECT_EQ (holder, c.holder) << c.name.toString();
    }

    // An ancestor passes on only its recursive classes: not its own attributes, not its
    // type's entry, not its other classes.
    EXPECT_TRUE (stylesheet.resolveProperty (IDs::tooltip, target).isVoid());
    // help-text is set only in the View type entry, so the middle View's type does not reach its
    // child.
    EXPECT_TRUE (stylesheet.resolveProperty (IDs::helpText, target).isVoid());
    // caption-size comes from "local", a class on the root without recursive, so it stays with the
    // root.
    EXPECT_TRUE (stylesheet.resolveProperty (IDs::captionSize, target).isVoid());
    // The middle View's own lookup still reads its type's entry.
    EXPECT_EQ (stylesheet.resolveProperty (IDs::helpText, target.getParent()), "view type");

    // A node without "class" still gets its type's entry.
    EXPECT_EQ (stylesheet.resolveProperty (IDs::padding, engine.find (IDs::label, "plain")), "5");
}

// The name generator labels the two runs Plain and Kept after their parameter.
INSTANTIATE_TEST_SUITE_P (StyleLookup, StyleLookupOrder, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "Kept" : "Plain"; });

TEST (StyleLookup, KeptTypeEntriesGiveTheSameAnswersAndGoWithTheirScope)
{
    test::Engine engine (lookupOrderText);
    auto& stylesheet = engine.stylesheet();
    const auto plain = engine.find (IDs::label, "plain");
    const auto view = plain.getParent();
    auto types = stylesheet.getCurrentStyle().getChildWithName (IDs::types);

    {
        // Two caches open at once: the second, nested one must not change any answer below.
        const Stylesheet::ScopedTypeCache keep (stylesheet);
        const Stylesheet::ScopedTypeCache nested (stylesheet);

        // A default-constructed holder, overwritten by the lookup with the Label type entry.
        juce::ValueTree holder;
        EXPECT_EQ (stylesheet.resolveProperty (IDs::padding, plain, true, &holder), "5");
        EXPECT_EQ (holder, types.getChildWithName (IDs::label));
        EXPECT_EQ (stylesheet.resolveProperty (IDs::helpText, view), "view type");     // a second type beside it
        EXPECT_EQ (stylesheet.resolveProperty (IDs::caption, plain), "5");             // the first one, kept
        EXPECT_TRUE (stylesheet.resolveProperty (IDs::helpText, plain).isVoid());      // not the other type's
    }

    // Once the scope has ended, an edited Style is read afresh.
    types.getChildWithName (IDs::label).setProperty (IDs::padding, "7", nullptr);
    // The Label type entry was edited after both caches had gone, and the new padding is seen at
    // once.
    EXPECT_EQ (stylesheet.resolveProperty (IDs::padding, plain), "7");

    // With the Types section gone, padding on "plain" trace: no own attribute, no Nodes entry
    // (only "target" has one), no classes, the middle View's "near" sets no padding, so the root's
    // recursive "far" answers.
    types.getParent().removeChild (types, nullptr);
    EXPECT_EQ (stylesheet.resolveProperty (IDs::padding, plain), "6");    // the root's recursive class
}

TEST (StyleLookup, StyleChoiceFollowsSelected)
{
    const auto document = [] (const char* selected)
    {
        // Splices the selected attribute text into the Styles tag; the first case passes nothing
        // there.
        return juce::String ("<layout><Styles ") + selected + R"(>
              <Style name="one"><Types><Label padding="1"/></Types></Style>
              <Style name="two"><Types><Label padding="2"/></Types></Style>
            </Styles><View><Label/></View></layout>)";
    };

    // Each case pairs the selected attribute with the padding that the Label type entry of the
    // chosen Style should give.
    const struct { const char* selected; juce::var padding; } cases[] =
    {
        { "",                  "1" },    // the first Style
        { "selected=\"\"",     "1" },
        { "selected=\"two\"",  "2" },
        { "selected=\"three\"", {} },    // no such Style: only the built-in defaults
    };

    for (const auto& c : cases)
    {
        // A fresh engine for each case, so no choice of Style carries over to the next one.
        test::Engine engine (document (c.selected).toRawUTF8());
        const auto label = engine.find (IDs::label);
        EXPECT_EQ (engine.stylesheet().resolveProperty (IDs::padding, label), c.padding) << c.selected;
        // Font size 12 comes from the built-in defaults in every case, even when no Style matches.
        EXPECT_EQ (engine.stylesheet().resolveProperty (IDs::fontSize, label), juce::var (12.0)) << c.selected;
    }
}

//==============================================================================
TEST (BuiltInStyle, DocumentsWithoutStylesGetTheDefaultStyle)
{
    // A document with no Styles element, holding nodes whose values the built-in Style should
    // supply.
    test::Engine engine (R"(<layout><View>
                              <Slider/><Slider slider-textbox="no-textbox"/><ToggleButton/>
                              <View class="group"/><Label class="nomargin" border="5"/>
                            </View></layout>)");
    auto& stylesheet = engine.stylesheet();

    // The engine has put a Styles element holding exactly one Style into the GUI tree.
    const auto styles = engine.state.getGuiTree().getChildWithName (IDs::styles);
    ASSERT_EQ (styles.getNumChildren(), 1);
    const auto style = styles.getChild (0);
    EXPECT_TRUE (style.hasType (IDs::style));
    EXPECT_EQ (style[IDs::name].toString(), "default");
    // The class names of the built-in Style, in the order that listClassNames reports them.
    EXPECT_EQ (stylesheet.listClassNames(), juce::StringArray ({ "plot-view", "nomargin", "group", "transparent" }));

    const auto root = engine.builder->getRootViewNode();
    // A Slider with no attribute gets its textbox placement from the built-in type entry. The next
    // Slider's own attribute overrides it.
    EXPECT_EQ (stylesheet.resolveProperty (IDs::sliderTextbox, root.getChild (0)), "textbox-below");
    EXPECT_EQ (stylesheet.resolveProperty (IDs::sliderTextbox, root.getChild (1)), "no-textbox");
    // A ToggleButton's text defaults to "Active" through its type entry.
    EXPECT_EQ (stylesheet.resolveProperty (IDs::text, root.getChild (2)), "Active");
    // The "group" class gives the View a column direction and a margin that reads as zero through
    // readNumber.
    EXPECT_EQ (stylesheet.resolveProperty (IDs::flexDirection, root.getChild (3)), Values::column);
    EXPECT_EQ (readNumber (stylesheet.resolveProperty (IDs::margin, root.getChild (3))), 0.0);
    EXPECT_EQ (stylesheet.resolveProperty (IDs::border, root.getChild (4)), "5");   // own attribute wins

    // The Style gained an empty "default" palette, so any "$" colour is transparent black.
    ASSERT_TRUE (stylesheet.getCurrentPalette().hasType (IDs::defaultPalette));
    EXPECT_EQ (stylesheet.resolveColour ("$anything"), juce::Colour());

    // Choosing the Style again finds it there and adds nothing.
    engine.builder->refreshStyle();
    // refreshStyle chooses the Style again; it must not add a second default Style or a second
    // palette.
    EXPECT_EQ (styles.getNumChildren(), 1);
    EXPECT_EQ (style.getChildWithName (IDs::palettes).getNumChildren(), 1);
}

TEST (BuiltInStyle, DefaultsTableEndsEveryLookup)
{
    // An engine built with no layout text.
    test::Engine engine;
    // A Label tree outside any document, with no attributes, classes or ancestors.
    const juce::ValueTree node (IDs::label);

    const struct { const juce::Identifier& name; juce::var value; } cases[] =
    {
        { IDs::flexDirection, "row" }, { IDs::flexWrap, "nowrap" }, { IDs::flexAlignContent, "stretch" },
        { IDs::flexAlignItems, "stretch" }, { IDs::flexJustifyContent, "start" }, { IDs::flexAlignSelf, "stretch" },
        { IDs::flexOrder, 0 }, { IDs::flexGrow, 1.0 }, { IDs::flexShrink, 1.0 }, { IDs::minWidth, 0.0 },
        { IDs::minHeight, 0.0 }, { IDs::display, "flexbox" }, { IDs::captionPlacement, "centred-top" },
        { IDs::lookAndFeel, "TavrinCrest" }, { IDs::fontSize, 12.0 }, { IDs::maxWidth, {} }, { IDs::border, {} },
    };

    for (const auto& c : cases)
    {
        const auto value = engine.stylesheet().resolveProperty (c.name, node);
        // equalsWithSameType compares the var types as well as the values. An int 0 and a double
        // 1.0 must come back with those types, and maxWidth and border must be void.
        EXPECT_TRUE (value.equalsWithSameType (c.value)) << c.name.toString() << " = " << value.toString();
    }
}

//==============================================================================
TEST (Palettes, FirstPaletteAnswersDollarColoursAndNewColoursReadBack)
{
    // Two palettes. Lookups use "main", the first; "other" never answers.
    test::Engine engine (R"(<layout><Styles><Style>
                              <Palettes>
                                <main accent="#30333C" faint="05123456" chained="$accent"/>
                                <other accent="red"/>
                              </Palettes>
                            </Style></Styles></layout>)");
    auto& stylesheet = engine.stylesheet();

    // Six hex digits after "#" are read with full alpha, so #30333C gives ff30333c.
    EXPECT_EQ (stylesheet.resolveColour ("$accent").getARGB(), 0xff30333cu);
    // Eight hex digits are read as ARGB, so the leading 05 becomes the alpha.
    EXPECT_EQ (stylesheet.resolveColour ("$faint").getARGB(), 0x05123456u);
    // A name that is in no palette gives a default juce::Colour, which is transparent black.
    EXPECT_EQ (stylesheet.resolveColour ("$missing"), juce::Colour());
    EXPECT_EQ (stylesheet.resolveColour ("$"), juce::Colour());
    EXPECT_EQ (stylesheet.resolveColour (""), juce::Colour());
    EXPECT_NE (stylesheet.resolveColour ("$chained").getARGB(), 0xff30333cu);   // "$" inside a palette is not followed
    // A colour that does not start with "$" is parsed as a colour name.
    EXPECT_EQ (stylesheet.resolveColour ("blue").getARGB(), 0xff0000ffu);

    // A new transaction, so that the undo below reverts only the colour added here.
    engine.builder->getUndoManager().beginNewTransaction();
    stylesheet.addPaletteColour ("shade", juce::Colour (0x0a000000));
    stylesheet.addPaletteColour ("accent", juce::Colours::white);                 // taken: unchanged
    // The new colour is stored in the palette as eight lowercase hex digits, alpha first.
    EXPECT_EQ (stylesheet.getCurrentPalette()["shade"].toString(), "0a000000");
    EXPECT_EQ (stylesheet.resolveColour ("$shade").getARGB(), 0x0a000000u);
    EXPECT_EQ (stylesheet.resolveColour ("$accent").getARGB(), 0xff30333cu);
    // The new name follows the existing ones in palette order; names from "other" are not listed.
    EXPECT_EQ (stylesheet.listPaletteColourNames(), juce::StringArray ({ "accent", "faint", "chained", "shade" }));

    // The addition went through the builder's undo manager, so undoing it removes "shade" from the
    // palette.
    engine.builder->getUndoManager().undo();
    EXPECT_FALSE (stylesheet.getCurrentPalette().hasProperty ("shade"));
}

//==============================================================================
TEST (MediaClasses, LimitsApplyFromTheMinimumUpToButNotIncludingTheMaximum)
{
    test::Engine engine (mediaText);
    auto& stylesheet = engine.stylesheet();
    const auto label = engine.find (IDs::label);

    // Each case gives a layout size and whether "wide", "narrow" and "tall" should then apply. For
    // example, 599 x 200 is below 600, at or above 400 and within 100 to 300, so only "tall"
    // applies.
    const struct { int width, height; bool wide, narrow, tall; } cases[] =
    {
        { 599, 200, false, false, true },
        { 600, 200, true,  false, true },
        { 399, 200, false, true,  true },
        { 400, 200, false, false, true },     // a maximum is outside its range
        { 700,  99, true,  false, false },
        { 700, 100, true,  false, true },
        { 700, 299, true,  false, true },
        { 700, 300, true,  false, false },
    };

    for (const auto& c : cases)
    {
        // The size that every media class is matched against for the lookups that follow.
        engine.builder->setLayoutSize (c.width, c.height);
        const auto where = juce::String (c.width) + " x " + juce::String (c.height);

        EXPECT_EQ (stylesheet.resolveProperty (IDs::padding, label) == juce::var ("9"), c.wide) << where;
        EXPECT_EQ (stylesheet.resolveProperty (IDs::margin, label) == juce::var ("3"), c.narrow) << where;
        EXPECT_EQ (stylesheet.resolveProperty (IDs::border, label) == juce::var ("2"), c.tall) << where;
        EXPECT_TRUE (stylesheet.resolveProperty (IDs::radius, label).isVoid()) << where;   // collapsed: never
    }

    // min-width 800 with max-width 600 is stored as 600 to 600. Because the maximum is excluded,
    // that range holds no width.
    const auto* inverted = stylesheet.findStyleClass ("inverted");
    ASSERT_NE (inverted, nullptr);
    EXPECT_EQ (inverted->getMediaBounds().minWidth, 600);
    EXPECT_EQ (inverted->getMediaBounds().maxWidth, 600);
}

TEST (MediaClasses, OnlyResizesAcrossALimitReconfigure)
{
    test::Engine engine (mediaText);
    // Counts how often the builder reports a change in which style classes apply.
    int reconfigurations = 0;
    // The first step is counted because at 0 x 0 "narrow" applied and "tall" did not, while at 500
    // x 200 it is the other way round.
    engine.builder->onStyleStateChanged = [&] { ++reconfigurations; };

    // The widths cross "narrow" (below 400) and "wide" (from 600), the heights "tall"
    // (100 to 300). The first size leaves the range worked out at 0 x 0 of construction.
    const struct { int width, height, reconfigurationsSoFar; } steps[] =
    {
        { 500, 200, 1 },
        { 450, 200, 1 },
        { 599, 299, 1 },
        { 600, 200, 2 },     // "wide" starts exactly at its minimum
        { 790, 200, 2 },
        { 5000, 100, 2 },
        { 599, 200, 3 },
        { 400, 200, 3 },     // "narrow" ends just below its maximum
        { 399, 200, 4 },
        { 10, 200, 4 },
        { 10, 300, 5 },      // "tall" ends at 300
        { 10, 5000, 5 },
    };

    for (const auto& step : steps)
    {
        engine.builder->setLayoutSize (step.width, step.height);
        // Trace of the counts: 450 and 599 x 299 change nothing; 600 brings in "wide"; 5000 x 100
        // keeps "tall", since 100 is its minimum; 599 drops "wide"; 399 brings in "narrow".
        EXPECT_EQ (reconfigurations, step.reconfigurationsSoFar) << "at " << step.width << " x " << step.height;
    }
}

TEST (MediaClasses, FirstLayoutSizeDecidesBeforeAnyResize)
{
    // A panel sets its size before the layout is built: the first size the builder is
    // given must already decide the media classes, not the 0 x 0 of construction.
    test::Engine engine (mediaText);
    // The first call to setLayoutSize, before any other resize.
    engine.builder->setLayoutSize (700, 200);
    EXPECT_EQ (engine.stylesheet().resolveProperty (IDs::padding, engine.find (IDs::label)), "9");
    // The valid range worked out for the first size must contain that size, so the next resize
    // inside it changes nothing.
    EXPECT_TRUE (engine.stylesheet().getValidRange().contains (700, 200));
}

//==============================================================================
TEST (ActiveClasses, ChangesReconfigureOnceAndAsynchronously)
{
    test::Engine engine (activeText);
    auto& stylesheet = engine.stylesheet();
    const auto label = engine.find (IDs::label);

    int reconfigurations = 0;
    // Set before any change, so every reconfiguration after construction is counted.
    engine.builder->onStyleStateChanged = [&] { ++reconfigurations; };

    // Bound to a path nobody has written: void reads false, so the class is off.
    EXPECT_TRUE (stylesheet.resolveProperty (IDs::backgroundColor, label).isVoid());
    // A handle on the state value at that path; assigning to it below writes into the state.
    auto highlight = engine.state.valueForPropertyPath ("panel:highlight");

    highlight = true;
    EXPECT_EQ (stylesheet.resolveProperty (IDs::backgroundColor, label), "red");   // read at once
    highlight = false;
    highlight = true;
    EXPECT_EQ (reconfigurations, 0);                 // nothing happens inside the setter

    // Runs the queued messages. The reconfiguration is delivered from there, not from the
    // assignments.
    test::deliverPendingMessages();
    EXPECT_EQ (reconfigurations, 1);                 // one burst, one reconfiguration

    // The value is already true, so no change is queued.
    highlight = true;                                // no real change: nothing to do
    test::deliverPendingMessages();
    EXPECT_EQ (reconfigurations, 1);

    highlight = false;
    test::deliverPendingMessages();
    // Turning the class off is a real change and gives the second reconfiguration.
    EXPECT_EQ (reconfigurations, 2);
    EXPECT_TRUE (stylesheet.resolveProperty (IDs::backgroundColor, label).isVoid());

    // Rebuilding the classes binds them again without counting as a change.
    engine.builder->refreshStyle();
    test::deliverPendingMessages();
    EXPECT_EQ (reconfigurations, 2);
    // The rebuilt class is still bound to the path, so this change is counted.
    highlight = true;
    test::deliverPendingMessages();
    EXPECT_EQ (reconfigurations, 3);
}

//==============================================================================
namespace
{
    /** Hands out one PNG made in memory and a block too small to be an image. */
    struct TestResources : ResourceProvider
    {
        // Builds a 3 x 2 transparent ARGB image with one red pixel and encodes it as PNG into png.
        TestResources()
        {
            juce::Image tile (juce::Image::ARGB, 3, 2, true);
            tile.setPixelAt (1, 1, juce::Colours::red);
            // With false the stream writes png from its start rather than appending to it.
            juce::MemoryOutputStream stream (png, false);
            juce::PNGImageFormat().writeImageToStream (tile, stream);
        }

        StoredResource findResource (const juce::String& name) const override
        {
            // Points into the object's own bytes, which stay valid only while the object lives.
            if (name == "tile_png")  return { png.getData(), (int) png.getSize() };
            if (name == "tiny_png")  return { tiny, (int) sizeof (tiny) };
            // Unknown names get an empty StoredResource.
            return {};
        }

        juce::StringArray listResourceNames() const override   { return { "tile_png", "tiny_png" }; }

        juce::MemoryBlock png;
        // Four arbitrary bytes, too short for any image format to decode.
        const char tiny[4] { 1, 2, 3, 4 };
    };
}

TEST (BackgroundImages, NamesResolveThroughTheCascadeToSharedStoredImages)
{
    // Static, so the bytes keep one address for the whole run and outlive the engine.
    static TestResources resources;   // the image cache keys images by these bytes' address
    // Installs the provider for the whole process, so that embedded-resource lookups are answered
    // from it.
    setResourceProvider (&resources);

    // The first Label gets its image through a class, the second and third through their own
    // attribute, and the fourth has none.
    test::Engine engine (R"(<layout><Styles><Style><Classes><tiled background-image="tile_png"/></Classes></Style></Styles>
                            <View><Label class="tiled"/><Label background-image="tiny_png"/>
                                  <Label background-image="nothing_png"/><Label/></View></layout>)");
    const auto root = engine.builder->getRootViewNode();
    auto& stylesheet = engine.stylesheet();

    const auto image = stylesheet.getBackgroundImage (root.getChild (0));
    ASSERT_TRUE (image.isValid());
    // Bounds and the red pixel match the image made in TestResources, so the PNG was decoded from
    // those bytes.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (3, 2));
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xffff0000u);
    EXPECT_EQ (stylesheet.getBackgroundImage (root.getChild (0)).getPixelData(), image.getPixelData());   // decoded once

    EXPECT_TRUE (stylesheet.getBackgroundImage (root.getChild (1)).isNull());   // four bytes are no image
    // "nothing_png" is unknown to the provider, so findResource returns an empty StoredResource
    // and no image is found.
    EXPECT_TRUE (stylesheet.getBackgroundImage (root.getChild (2)).isNull());
    EXPECT_TRUE (stylesheet.getBackgroundImage (root.getChild (3)).isNull());
    EXPECT_EQ (listEmbeddedResourceNames(), juce::StringArray ({ "tile_png", "tiny_png" }));

    // Clearing the provider, so that later tests find no resources.
    setResourceProvider (nullptr);
    EXPECT_TRUE (loadEmbeddedImage ("tile_png").isNull());
    EXPECT_TRUE (listEmbeddedResourceNames().isEmpty());
}

//==============================================================================
TEST (StyleEditing, SectionsAndClassDefinitions)
{
    test::Engine engine (lookupOrderText);
    auto& stylesheet = engine.stylesheet();
    auto& undoManager = engine.builder->getUndoManager();
    const auto style = stylesheet.getCurrentStyle();

    const auto firstClass = style.getChildWithName (IDs::classes).getChildWithName ("first");
    // A class definition counts as inside Classes and not inside Nodes.
    EXPECT_TRUE (stylesheet.isInsideClasses (firstClass));
    EXPECT_FALSE (stylesheet.isInsideNodes (firstClass));
    EXPECT_TRUE (stylesheet.isInsideTypes (style.getChildWithName (IDs::types).getChild (0)));
    EXPECT_FALSE (stylesheet.isInsideTypes (style.getChildWithName (IDs::types)));    // below, not the section itself
    // A layout node is not part of the Style at all.
    EXPECT_FALSE (stylesheet.isInsidePalettes (engine.find (IDs::label)));

    undoManager.beginNewTransaction();
    // Adds a new class definition through the undo manager; isAChildOf accepts any depth below the
    // Style.
    auto added = stylesheet.getOrCreateClassDefinition ("added", &undoManager);
    EXPECT_TRUE (added.isAChildOf (style));
    // A second call with the same name returns the existing tree instead of adding a duplicate.
    EXPECT_EQ (stylesheet.getOrCreateClassDefinition ("added", &undoManager), added);
    EXPECT_TRUE (stylesheet.listClassNames().contains ("added"));

    undoManager.beginNewTransaction();
    stylesheet.removeClassDefinition ("first", &undoManager);
    EXPECT_FALSE (stylesheet.listClassNames().contains ("first"));
    // Undoing the removal puts "first" back at its former place, the first class listed.
    undoManager.undo();
    EXPECT_EQ (stylesheet.listClassNames()[0], "first");
}
