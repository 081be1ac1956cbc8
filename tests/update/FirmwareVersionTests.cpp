#include <gtest/gtest.h>

#include "update/FirmwareVersion.h"

#include <climits>

using firmware::Version;

TEST (FirmwareVersion, LeadingNumberTakesOnlyTheLeadingDigits)
{
    const struct { const char* text; int expected; } cases[] {
        { "9", 9 }, { "010", 10 }, { "7b", 7 }, { "12.5", 12 }, { "", 0 }, { "x1", 0 },
        { "-3", 0 }, { " 3", 0 }, { "99999999999999", INT_MAX },
    };

    for (const auto& c : cases)
        EXPECT_EQ (firmware::leadingNumber (c.text), c.expected) << '"' << c.text << '"';
}

TEST (FirmwareVersion, ComparisonIsPartByPartAndShowsTheGreater)
{
    const struct { Version a, b; bool newer; } cases[] {
        { { "1", "0", "9" }, { "1", "0", "9" }, false },    // equal: not newer
        { { "2", "0", "0" }, { "1", "9", "9" }, true },     // major decides before minor and patch
        { { "1", "9", "9" }, { "2", "0", "0" }, false },
        { { "1", "1", "0" }, { "1", "0", "9" }, true },     // minor decides before patch
        { { "1", "0", "9" }, { "1", "1", "0" }, false },
        { { "1", "0", "9" }, { "1", "0", "6" }, true },     // patch
        { { "1", "0", "6" }, { "1", "0", "9" }, false },
        { { "1", "0", "10" }, { "1", "0", "9" }, true },    // numbers, not texts: "10" > "9"
        { { "01", "0", "9" }, { "1", "0", "9" }, false },   // leading zeros are the same number
        { { "1b", "0", "7" }, { "1", "0", "6" }, true },    // leading digits only
        { { "", "", "" }, { "0", "0", "0" }, false },       // empty counts 0
        { { "", "", "1" }, { "0", "0", "0" }, true },
    };

    for (const auto& c : cases)
    {
        const auto result = firmware::compareVersions (c.a, c.b);
        EXPECT_EQ (result.newer, c.newer) << c.a.toString() << " vs " << c.b.toString();
        EXPECT_EQ (result.shown, c.newer ? c.a : c.b) << c.a.toString() << " vs " << c.b.toString();
    }
}

TEST (FirmwareVersion, TheModelCodeChoosesWhatIsCompared)
{
    const Version image { "1", "0", "9" }, oldDevice { "1", "0", "6" }, newDevice { "1", "0", "9" };

    const auto model1 = firmware::compareForModel (1, image, oldDevice);
    ASSERT_TRUE (model1.has_value());
    EXPECT_TRUE (model1->newer);
    EXPECT_EQ (model1->shown, image);

    ASSERT_TRUE (firmware::compareForModel (1, image, newDevice).has_value());
    EXPECT_FALSE (firmware::compareForModel (1, image, newDevice)->newer);

    // Before the image has arrived its texts are empty and count 0.
    EXPECT_FALSE (firmware::compareForModel (1, {}, oldDevice)->newer);

    // Model 0 compares 0.0.0 with the device: never newer, the device's version shown.
    const auto model0 = firmware::compareForModel (0, image, oldDevice);
    ASSERT_TRUE (model0.has_value());
    EXPECT_FALSE (model0->newer);
    EXPECT_EQ (model0->shown, oldDevice);

    EXPECT_FALSE (firmware::compareForModel (11, image, oldDevice).has_value());
    EXPECT_FALSE (firmware::compareForModel (7, image, oldDevice).has_value());
}

TEST (FirmwareVersion, TheAutomaticOfferGoesToOldFirmwareOnly)
{
    const struct { bool pending; int x, y, z, model; bool flag, offer; } cases[] {
        { false, 1, 0, 6, 1, true, true },      // the one release line that gets it
        { false, 0, 0, 3, 1, true, true },
        { false, 1, 0, 0, 11, true, true },
        { false, 1, 0, 7, 1, true, false },     // newer patch
        { false, 1, 0, 9, 1, true, false },     // y = 0 but z = 9 > 6
        { false, 1, 1, 0, 1, true, false },     // newer minor
        { false, 2, 0, 0, 1, true, false },     // newer major
        { true, 1, 0, 6, 1, true, false },      // the download has not succeeded
        { false, 1, 0, 6, 1, false, false },    // already offered on this connection
        { false, 0, 0, 0, 1, true, true },      // no version read yet, but a known model
        { false, 0, 0, 0, 0, true, false },     // nothing known about the device yet
    };

    for (const auto& c : cases)
        EXPECT_EQ (firmware::shouldOfferUpdate (c.pending, c.x, c.y, c.z, c.model, c.flag), c.offer)
            << c.x << "." << c.y << "." << c.z << " model " << c.model << " pending " << c.pending
            << " flag " << c.flag;
}
