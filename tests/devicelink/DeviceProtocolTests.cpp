/*
 * Checks the ZRV51 packet codec against fixed bytes: the builders for query, set and read
 * requests, the 16-bit checksum that ends each packet, the rule that accepts or refuses an input
 * report, how an accepted report's words are split out by operation, and which product ids count
 * as a ZRV51. The table-driven cases carry a label that is streamed into each failed expectation,
 * so a single loop still names the case that broke.
 */
#include <gtest/gtest.h>

#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"

#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace
{
    // Copies only the packet's used bytes, given by size, so comparisons ignore whatever lies past
    // the packet's end.
    Bytes bytesOf (const DeviceProtocol::Packet& p)
    {
        return Bytes (p.data(), p.data() + p.size);
    }

    // Builds a zeroed 64-byte input report with only the listed index/value pairs set, so each
    // case states just the bytes it depends on.
    std::array<std::uint8_t, 64> reportWith (std::initializer_list<std::pair<int, std::uint8_t>> bytes)
    {
        std::array<std::uint8_t, 64> r {};

        for (auto [index, value] : bytes)
            r[(size_t) index] = value;

        return r;
    }
}

TEST (DeviceProtocol, RequestsAreByteExact)
{
    using namespace DeviceProtocol;

    // In the expected bytes, byte 2 is the packet size minus one (0x09 for a 10-byte query, 0x0B
    // for a 12-byte set) and byte 5 is the operation (4 query, 3 set, 6 read). Words follow low
    // byte first, then the checksum, e.g. 700 = 0x02BC goes out as BC 02.
    const struct { const char* what; Packet packet; Bytes expected; } cases[] {
        { "query 0x2026",       makeQueryPacket (0x2026),    { 0x51, 0xC4, 0x09, 0, 0, 0x04, 0x26, 0x20, 0xE9, 0xFE } },
        { "set 0x2027 to 1",    makeSetPacket (0x2027, 1),   { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x27, 0x20, 0x01, 0x00, 0xE6, 0xFE } },
        { "read 0x000B, 3",     makeReadPacket (0x000B, 3),  { 0x51, 0xC4, 0x0B, 0, 0, 0x06, 0x0B, 0x00, 0x03, 0x00, 0x1D, 0xFF } },
        { "heartbeat 700",      makeSetPacket (0x1000, 700), { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x00, 0x10, 0xBC, 0x02, 0x60, 0xFE } },
        { "set 0x2026 to 3000", makeSetPacket (0x2026, 3000),{ 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x26, 0x20, 0xB8, 0x0B, 0x25, 0xFE } },
        // Negative values go out in two's complement; the checksum wraps at 16 bits.
        { "set 0x2028 to -1",   makeSetPacket (0x2028, -1),  { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x28, 0x20, 0xFF, 0xFF, 0xE8, 0xFC } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (bytesOf (c.packet), c.expected) << c.what;
        // Every built packet must also pass the device-side check, so builder and checker agree on
        // length byte and checksum.
        EXPECT_TRUE (hasValidChecksum (c.packet.data(), c.packet.size)) << c.what;
    }
}

TEST (DeviceProtocol, ChecksumNegatesTheByteSumAndSkipsTheReportId)
{
    const std::uint8_t query[] { 0x51, 0xC4, 0x09, 0x00, 0x00, 0x04, 0x26, 0x20 };

    // Skipping byte 0, the sum is C4+09+00+00+04+26+20 = 0x117, and 0x10000 - 0x117 = 0xFEE9,
    // which the query above carries as E9 FE.
    EXPECT_EQ (DeviceComm::calculateChecksum (query + 1, 7), 0xFEE9);
    // A null pointer or a zero length each give 0 instead of failing.
    EXPECT_EQ (DeviceComm::calculateChecksum (nullptr, 7), 0);
    EXPECT_EQ (DeviceComm::calculateChecksum (query, 0), 0);

    // A sum that is a multiple of 0x10000 gives 0, not 0x10000.
    std::vector<std::uint8_t> many (257, 0xFF);
    // The 257 bytes of 0xFF sum to 0xFFFF; this extra 1 makes 0x10000, whose negation truncates to
    // 0.
    many.push_back (0x01);
    EXPECT_EQ (DeviceProtocol::calculateChecksum (many.data(), many.size()), 0);

    // The device side's check refuses a packet whose checksum or length byte is off.
    auto packet = DeviceProtocol::makeSetPacket (0x2027, 1);
    // Index 10 is the checksum's low byte; one flipped bit there must fail the check.
    packet.bytes[10] ^= 1;
    EXPECT_FALSE (DeviceProtocol::hasValidChecksum (packet.data(), packet.size));
    // Passing 11 for a 12-byte packet leaves bytes and checksum intact but no longer matches the
    // length byte 0x0B, so the check refuses it.
    EXPECT_FALSE (DeviceProtocol::hasValidChecksum (DeviceProtocol::makeSetPacket (0x2027, 1).data(), 11));
}

TEST (DeviceProtocol, AcceptanceLooksOnlyAtMarkerOperationAndReadResult)
{
    // Accepted only when byte 1 is 0xC4, byte 5 is 3, 4 or 6, and the read did not fail. The
    // report id, length byte and checksum play no part, and a 6-byte read still counts.
    const struct { const char* what; std::array<std::uint8_t, 64> report; int readResult; bool accepted; } cases[] {
        { "notification",              reportWith ({ { 1, 0xC4 }, { 5, 3 } }), 64, true },
        { "query reply",               reportWith ({ { 1, 0xC4 }, { 5, 4 } }), 64, true },
        { "read reply",                reportWith ({ { 1, 0xC4 }, { 5, 6 } }), 64, true },
        { "bad checksum, odd header",  reportWith ({ { 0, 0x00 }, { 1, 0xC4 }, { 2, 0x99 }, { 3, 7 }, { 5, 6 }, { 16, 0x12 } }), 64, true },
        { "short read",                reportWith ({ { 1, 0xC4 }, { 5, 4 } }), 6, true },
        { "op 5",                      reportWith ({ { 1, 0xC4 }, { 5, 5 } }), 64, false },
        { "op 0",                      reportWith ({ { 1, 0xC4 } }), 64, false },
        { "wrong marker",              reportWith ({ { 0, 0x51 }, { 1, 0xC5 }, { 5, 3 } }), 64, false },
        { "marker in byte 0",          reportWith ({ { 0, 0xC4 }, { 1, 0x51 }, { 5, 3 } }), 64, false },
        { "failed read",               reportWith ({ { 1, 0xC4 }, { 5, 3 } }), -1, false },
        { "timed out (cleared)",       reportWith ({}), 0, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (DeviceProtocol::isAcceptedReport (c.report.data(), c.readResult), c.accepted) << c.what;
        // decodeReport must give words exactly when isAcceptedReport says yes, so the two can
        // never disagree.
        EXPECT_EQ (DeviceProtocol::decodeReport (c.report.data(), c.readResult).has_value(), c.accepted) << c.what;
    }
}

TEST (DeviceProtocol, EachKindHandsOnItsWordsOnly)
{
    // Every word filled, so words a kind must not take would show up.
    auto report = [] (std::uint8_t op)
    {
        std::array<std::uint8_t, 64> r {};
        r[1] = 0xC4;
        r[5] = op;
        // Six words from byte 6 on, low byte first: 0x2027, 0xFFFF, 0x2028, 0x8014, 0x3031 and a
        // sixth that no kind takes.
        const std::uint8_t words[] { 0x27, 0x20,  0xFF, 0xFF,  0x28, 0x20,  0x14, 0x80,  0x31, 0x30,  0x77, 0x77 };
        std::copy (std::begin (words), std::end (words), r.begin() + 6);
        return r;
    };

    using W = DeviceProtocol::ReportWords;
    // A notification (op 3) keeps four words, a query reply (op 4) two and a read reply (op 6)
    // five; the rest come back 0, and signed words such as 0xFFFF read as -1.
    const struct { std::uint8_t op; W expected; } cases[] {
        { 3, W { 0x2027, -1, 0x2028, (std::int16_t) 0x8014, 0 } },
        { 4, W { 0x2027, -1, 0, 0, 0 } },
        { 6, W { 0x2027, -1, 0x2028, (std::int16_t) 0x8014, 0x3031 } },
    };

    for (const auto& c : cases)
    {
        const auto r = report (c.op);
        const auto words = DeviceProtocol::decodeReport (r.data(), 64);
        ASSERT_TRUE (words.has_value()) << int (c.op);
        EXPECT_EQ (*words, c.expected) << "op " << int (c.op);
    }

    // The firmware-version read reply as the device sends it.
    const auto version = reportWith ({ { 1, 0xC4 }, { 5, 6 }, { 6, 0x0B }, { 8, 0x03 }, { 10, 0x01 }, { 14, 0x09 } });
    // Read from byte 6 on, the words are id 0x000B, count 3, then 1, 0 and 9.
    EXPECT_EQ (*DeviceProtocol::decodeReport (version.data(), 64), (W { 0x000B, 3, 1, 0, 9 }));
}

TEST (DeviceProtocol, BothProductIdsAreAZrv51)
{
    // Vendor 0x7A31 with product 0x0105 or 0x0107 is a ZRV51; the product id between them, or
    // another vendor, is not.
    EXPECT_TRUE (DeviceProtocol::isZrv51 (0x7A31, 0x0105));
    EXPECT_TRUE (DeviceProtocol::isZrv51 (0x7A31, 0x0107));
    EXPECT_FALSE (DeviceProtocol::isZrv51 (0x7A31, 0x0106));
    EXPECT_FALSE (DeviceProtocol::isZrv51 (0x7A30, 0x0105));
}
