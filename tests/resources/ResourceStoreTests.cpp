/*
 * Checks the generated resource store against the source tree. It covers the table of names and
 * its order, each resource's bytes and trailing zero byte, the name hash, and lookups of names
 * that are not stored. Pictures are decoded and their sizes compared with the render list, with
 * the sizes the program draws them at, and across their 1x, 2x and 3x variants. Stored layouts
 * must parse as XML with a layout root. fileOf maps each name to its source file on its own,
 * independently of the generator, so the byte comparison does not trust the store's own naming.
 */
#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include "resources/ResourceStore.h"

#include <map>

namespace
{
    // The source root comes from a build macro, and fileOf resolves every image and layout
    // relative to it.
    const juce::File sourceRoot (ZRV51_SOURCE_DIR);

    // Order matters, because the first test compares this list index by index with resourceNames.
    // The pictures test counts the "_png" entries here and expects 98.
    const char* const expectedNames[] = {
        "acquiesce_png", "acquiesce_en_png", "alertcircle1x_png", "background1x_png", "blackbtn_png", "blackUpdate_png",
        "checkcontained1x_png", "combobox_png", "dropdown1x_png", "Dropon_png", "explain_png", "helpcirclecontained1x_png",
        "increase1x_png", "labelshade_png", "language1x_png", "logo1x_png", "mask_png", "microphone1x_png",
        "microphonebtn_png", "minbtn_png", "off1x_png", "orangebtn_png", "orangeUpdate_png", "overlay_png",
        "overlay_normal_png", "popupmenu_png", "progress_png", "reduce1x_png", "reset_normal_png", "reset_over_png",
        "Slideno1X_png", "sliderbackground_png", "Sliderbutton_png", "Status_icon_no1x_png", "Status_icon_yes1x_png",
        "update_png", "background2x_png", "close2x_png", "dropdown2x_png", "increase2x_png", "language2x_png",
        "logo2x_png", "microphone2x_png", "off2x_png", "reduce2x_png", "Slide_button2x_png", "Sliding_Background2x_png",
        "Checked_normal_png", "quitChecked_png", "toChecked_png", "unCheck_hover_png", "unCheck_normal_png",
        "Checked_hover_png", "background_mac_png", "background3x_png", "close3x_png", "close_orange_png",
        "close_red_png", "dropdown3x_png", "editorbackground_png", "finish_png", "finisheset_en_png",
        "finishreset_ch_png", "icon_png", "increase3x_png", "language3x_png", "logo3x_png", "microphone3x_png",
        "morenbtn_png", "off3x_png", "orangeupdate_down_png", "orangeupdate_normal_png", "orangeupdate_over_png",
        "reduce3x_png", "Slide_button3x_png", "Sliding_Background3x_png", "closeNormalImage_png",
        "closeNormalImage_update_png", "closeOverImage_png", "closeOverImage_update_png", "increase_down_png",
        "increase_normal_png", "increase_over_png", "minNormalImage_png", "minOverImage_png", "orangetip_png",
        "questionNormalImage_png", "questionOverImage_png", "reduce_down_png", "reduce_normal_png", "reduce_over_png",
        "select_box_select_d_png", "select_box_select_h_png", "select_box_noselect_d_w_png",
        "select_box_noselect_h_png", "select_box_noselect_d_png", "updatecom_png", "updateOverImage_png",
        "panel_xml", "panel_mac_xml", "update_xml", "update_mac_xml", "AlibabaPuHuiTiRegular_ttf",
        "OpenSansRegular_ttf", "pack_zip"
    };

    /** Where a stored resource comes from, worked out from its name independently of the
        generator: "x_png" is images/x.png, "x_xml" layouts/x.xml. */
    juce::File fileOf (const juce::String& name)
    {
        // These names do not follow the name-to-file rule: the zip's path comes from a build
        // macro, and the font files have hyphens that the stored names lack.
        if (name == "pack_zip")                  return juce::File (ZRV51_PACK_ZIP);
        if (name == "OpenSansRegular_ttf")       return sourceRoot.getChildFile ("resources/fonts/OpenSans-Regular.ttf");
        if (name == "AlibabaPuHuiTiRegular_ttf") return sourceRoot.getChildFile ("resources/fonts/AlibabaPuHuiTi-Regular.ttf");

        // The base is everything before the last "_". For example, "panel_mac_xml" gives base
        // "panel_mac" and extension "xml", so resources/layouts/panel_mac.xml, while "logo3x_png"
        // gives resources/images/logo3x.png.
        const auto base = name.upToLastOccurrenceOf ("_", false, false);
        const auto folder = name.endsWith ("_png") ? "resources/images/" : "resources/layouts/";
        return sourceRoot.getChildFile (folder + base + "." + name.fromLastOccurrenceOf ("_", false, false));
    }

    juce::Image decodeStored (const juce::String& name)
    {
        int size = 0;
        const auto* data = ResourceStore::findResource (name.toRawUTF8(), size);
        // A missing resource yields an invalid image, so callers fail on isValid or on the size
        // checks instead of decoding a null pointer.
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    }
}

//==============================================================================
TEST (ResourceStore, NamesAreTheStoredNamesInTableOrder)
{
    // The counts must match before both arrays are indexed by the same i.
    ASSERT_EQ (ResourceStore::namedResourceListSize, (int) std::size (expectedNames));

    for (int i = 0; i < ResourceStore::namedResourceListSize; ++i)
        EXPECT_STREQ (ResourceStore::resourceNames[i], expectedNames[i]) << "index " << i;
}

TEST (ResourceStore, EveryNameGivesTheBytesOfItsFileFollowedByAZero)
{
    for (auto* name : expectedNames)
    {
        juce::MemoryBlock expected;
        ASSERT_TRUE (fileOf (name).loadFileAsData (expected)) << fileOf (name).getFullPathName();

        // Size starts at -1, so a lookup that never writes it fails the size comparison.
        int size = -1;
        const auto* data = ResourceStore::findResource (name, size);

        ASSERT_NE (data, nullptr) << name;
        EXPECT_EQ (size, (int) expected.getSize()) << name;
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0) << name;
        // Reading data[size] depends on the store keeping a zero byte just past each resource. The
        // layout test relies on that byte when it reads the text with fromUTF8 and no length.
        EXPECT_EQ (data[size], 0) << name << " is not followed by a zero byte";
    }

    // Direct access is the same block as the lookup.
    int size = 0;
    // Pointer equality shows that the lookup returns the named array itself, not a copy.
    EXPECT_EQ (ResourceStore::findResource ("logo3x_png", size), ResourceStore::logo3x_png);
    EXPECT_EQ (size, ResourceStore::logo3x_pngSize);
    EXPECT_EQ (ResourceStore::findResource ("pack_zip", size), ResourceStore::pack_zip);
    EXPECT_EQ (size, ResourceStore::pack_zipSize);
}

TEST (ResourceStore, HashAddsEachByteAsASignedValue)
{
    // The hash is hash * 31 + byte in 32 bits, with each byte taken as a signed char. For example,
    // "abc" is (97 * 31 + 98) * 31 + 99 = 96354, while "Aa" (65 * 31 + 97) and "BB" (66 * 31 + 66)
    // both give 2112.
    const struct { const char* text; std::uint32_t hash; } cases[] = {
        { "",           0 },
        { "abc",        96354 },
        { "Aa",         2112 },
        { "BB",         2112 },
        { "\xe9",       0xffffffe9u },               // -23
        { "\xc3\xa9",   (std::uint32_t) (-61 * 31 - 87) },
    };

    for (auto& c : cases)
        EXPECT_EQ (ResourceStore::hashResourceName (c.text), c.hash) << c.text;

    // A null name is accepted and hashes to 0.
    EXPECT_EQ (ResourceStore::hashResourceName (nullptr), 0u);
}

TEST (ResourceStore, NamesThatAreNotStoredGiveNullAndSizeZero)
{
    // A name with the same hash as a stored one: raise the second-to-last byte by one and
    // lower the last by 31, which leaves hash * 31 + byte unchanged.
    juce::String collidingName ("logo3x_png");
    // For "logo3x_png", n is 10: 'n' becomes 'o' and 'g' (103) becomes 'H' (72), which gives
    // "logo3x_poH".
    const auto n = collidingName.length();
    collidingName = collidingName.substring (0, n - 2)
                  + juce::String::charToString ((juce::juce_wchar) (collidingName[n - 2] + 1))
                  + juce::String::charToString ((juce::juce_wchar) (collidingName[n - 1] - 31));
    ASSERT_EQ (ResourceStore::hashResourceName (collidingName.toRawUTF8()), ResourceStore::hashResourceName ("logo3x_png"));

    // The misses include case variants, a trailing space and a missing extension. "Aa" and "BB"
    // share a hash but neither is stored, and, like collidingName, they require the lookup to
    // compare whole names, not only hashes.
    const juce::String misses[] = { "", "tabNormalBackground_png", "LOGO3X_PNG", "Logo3x_png", "logo3x_png ",
                                    "logo3x", collidingName, "Aa", "BB" };

    for (auto& name : misses)
    {
        // Size is preset to 123 to show that every miss resets it to 0.
        int size = 123;
        EXPECT_EQ (ResourceStore::findResource (name.toRawUTF8(), size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 123;
    EXPECT_EQ (ResourceStore::findResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

//==============================================================================
TEST (StoredPictures, EveryPictureDecodesAtItsRenderedSize)
{
    // renders.txt is what the pictures were rendered from; a stale PNG shows up here.
    std::map<juce::String, std::pair<int, int>> renderedSizes;
    juce::StringArray lines;
    lines.addLines (sourceRoot.getChildFile ("resources/artwork/renders.txt").loadFileAsString());

    for (auto& line : lines)
    {
        // Runs of spaces would otherwise leave empty fields and shift the columns, so the empty
        // strings are dropped.
        auto fields = juce::StringArray::fromTokens (line, " ", {});
        fields.removeEmptyStrings();

        // Only lines with exactly four fields and no leading "#" count: the first field is the
        // picture's base name, the last two are its width and height, and the second is not used.
        if (fields.size() == 4 && ! line.startsWith ("#"))
            renderedSizes[fields[0] + "_png"] = { fields[2].getIntValue(), fields[3].getIntValue() };
    }

    int pictures = 0;

    for (juce::String name : expectedNames)
    {
        if (! name.endsWith ("_png"))
            continue;

        ++pictures;
        const auto image = decodeStored (name);
        ASSERT_TRUE (image.isValid()) << name;
        // Each picture must appear in the render list, so an unlisted picture fails here rather
        // than being compared with a default size of 0 by 0.
        ASSERT_EQ (renderedSizes.count (name), 1u) << name;
        EXPECT_EQ (image.getWidth(), renderedSizes[name].first) << name;
        EXPECT_EQ (image.getHeight(), renderedSizes[name].second) << name;
    }

    // The count changes if "_png" names are added to or removed from expectedNames without this
    // number being updated.
    EXPECT_EQ (pictures, 98);
}

TEST (StoredPictures, SizesFitWhereTheProgramDrawsThem)
{
    // Pictures that their buttons draw at their own size (no rescaling), or that size their
    // button: their pixel size is the drawn size.
    const struct { const char* name; int width, height; } drawnAtOwnSize[] = {
        { "off1x_png", 32, 32 },               { "blackbtn_png", 80, 22 },
        { "Status_icon_yes1x_png", 22, 22 },   { "Status_icon_no1x_png", 22, 22 },
        { "update_png", 26, 26 },              { "updateOverImage_png", 26, 26 },
        { "minNormalImage_png", 20, 20 },      { "minOverImage_png", 20, 20 },
        { "closeNormalImage_png", 20, 20 },    { "closeOverImage_png", 20, 20 },
        { "closeNormalImage_update_png", 16, 16 }, { "closeOverImage_update_png", 16, 16 },
        { "questionNormalImage_png", 16, 16 }, { "questionOverImage_png", 16, 16 },
        { "logo1x_png", 93, 27 },              { "updatecom_png", 274, 264 },
        { "background1x_png", 575, 462 },      { "orangeupdate_normal_png", 210, 32 },
    };

    for (auto& c : drawnAtOwnSize)
    {
        const auto image = decodeStored (c.name);
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }

    // The 2x and 3x variants are the 1x picture at twice and three times the size.
    const struct { const char* oneX; const char* twoX; const char* threeX; } variants[] = {
        { "background1x_png", "background2x_png", "background3x_png" },
        { "logo1x_png", "logo2x_png", "logo3x_png" },
        { "microphone1x_png", "microphone2x_png", "microphone3x_png" },
        { "language1x_png", "language2x_png", "language3x_png" },
        { "dropdown1x_png", "dropdown2x_png", "dropdown3x_png" },
        { "off1x_png", "off2x_png", "off3x_png" },
        { "reduce1x_png", "reduce2x_png", "reduce3x_png" },
        { "increase1x_png", "increase2x_png", "increase3x_png" },
        { "Sliderbutton_png", "Slide_button2x_png", "Slide_button3x_png" },
        { "sliderbackground_png", "Sliding_Background2x_png", "Sliding_Background3x_png" },
        { "closeNormalImage_png", "close2x_png", "close3x_png" },
    };

    for (auto& v : variants)
    {
        const auto base = decodeStored (v.oneX).getBounds();
        // Multiplying the rectangle scales both its origin and its size. Image bounds start at (0,
        // 0), so in effect only the width and height are compared.
        EXPECT_EQ (decodeStored (v.twoX).getBounds(), base * 2) << v.twoX;
        EXPECT_EQ (decodeStored (v.threeX).getBounds(), base * 3) << v.threeX;
    }

    // Both slider thumbs have one size, so the slider does not jump when it is disabled.
    EXPECT_EQ (decodeStored ("Sliderbutton_png").getBounds(), decodeStored ("Slideno1X_png").getBounds());
}

//==============================================================================
TEST (StoredLayouts, EveryLayoutTextIsAZeroTerminatedLayoutDocument)
{
    for (auto* name : { "panel_xml", "panel_mac_xml", "update_xml", "update_mac_xml" })
    {
        int size = 0;
        const auto* text = ResourceStore::findResource (name, size);
        ASSERT_NE (text, nullptr) << name;

        // The text is read up to its trailing zero, which the byte test above checks.
        auto xml = juce::parseXML (juce::String::fromUTF8 (text));
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_TRUE (xml->hasTagName ("layout")) << name;
    }
}
