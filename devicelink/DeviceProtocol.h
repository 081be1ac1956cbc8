#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

/**
    The ZRV51's USB HID wire format: device identification, parameter ids, the packet
    layout shared by both directions, the checksum, and the rule that decides which
    input reports the host takes.

    Every packet starts with a report id (byte 0), the marker 0xC4 (byte 1), a length
    byte (the packet length minus 1, byte 2), two zero bytes and the operation (byte 5),
    followed by 16-bit little-endian words and, for packets the host builds, a 16-bit
    checksum. The host sends set, read and query requests; the device answers with
    64-byte input reports (notifications, query replies and read replies) that reuse the
    request's operation number.

    Everything here is a pure function of its arguments, so both the device link and
    the simulated device build and check packets with it, and it can be tested without
    any HID library.

    @see DeviceComm
*/
namespace DeviceProtocol
{
    //==============================================================================
    constexpr std::uint16_t vendorId = 0x7A31;
    constexpr std::array<std::uint16_t, 2> productIds { 0x0105, 0x0107 };

    /** Byte 0 of every output packet. */
    constexpr std::uint8_t outputReportId = 0x51;
    /** Byte 1 of every packet in both directions. */
    constexpr std::uint8_t marker = 0xC4;

    /** The host reads input reports in blocks of this size. */
    constexpr std::size_t inputReportSize = 64;

    /** Operation numbers (byte 5). Input reports carry the number of the request kind
        they belong to: 3 notification, 4 query reply, 6 read reply. */
    namespace Op
    {
        constexpr std::uint8_t set = 3;
        constexpr std::uint8_t query = 4;
        constexpr std::uint8_t read = 6;

        constexpr std::uint8_t notification = set;
        constexpr std::uint8_t queryReply = query;
        constexpr std::uint8_t readReply = read;
    }

    /** The device parameters the program uses. */
    namespace ParameterId
    {
        constexpr std::uint16_t deviceInformation = 0x0000;
        constexpr std::uint16_t firmwareVersion   = 0x000B;
        constexpr std::uint16_t heartbeat         = 0x1000;
        constexpr std::uint16_t restoreDefaults   = 0x100A;
        constexpr std::uint16_t monitor           = 0x2026;
        constexpr std::uint16_t noiseCancellation = 0x2027;
        constexpr std::uint16_t gain              = 0x2028;
        constexpr std::uint16_t enhancement       = 0x202C;
    }

    /** Values with a fixed meaning. */
    constexpr std::int16_t heartbeatValue = 700;
    constexpr std::int16_t monitorOn = 2000;
    constexpr std::int16_t monitorOff = 3000;
    constexpr std::uint16_t modelWord01 = 0x3130;   // the ASCII digits "01", low byte first
    constexpr std::uint16_t modelWord11 = 0x3131;   // "11"

    /** True for the vendor and product ids of a ZRV51 (both product ids alike). */
    constexpr bool isZrv51 (std::uint16_t vendor, std::uint16_t product) noexcept
    {
        return vendor == vendorId && (product == productIds[0] || product == productIds[1]);
    }

    //==============================================================================
    /** The checksum of a packet: the 16-bit sum of `count` unsigned bytes starting at
        `bytes`, negated in 16-bit two's complement, so that adding the checksum to the
        byte sum gives 0 modulo 0x10000. A packet's checksum covers byte 1 (the marker)
        up to the byte before the checksum; the report id is not summed. 0 for a null
        buffer.
    */
    constexpr std::uint16_t calculateChecksum (const std::uint8_t* bytes, std::size_t count) noexcept
    {
        if (bytes == nullptr)
            return 0;

        std::uint16_t sum = 0;

        for (std::size_t i = 0; i < count; ++i)
            sum = static_cast<std::uint16_t> (sum + bytes[i]);

        return static_cast<std::uint16_t> (0x10000u - sum);
    }

    /** Reads the 16-bit little-endian word at the given byte offset. */
    constexpr std::uint16_t wordAt (const std::uint8_t* bytes, std::size_t offset) noexcept
    {
        return static_cast<std::uint16_t> (bytes[offset] | (bytes[offset + 1] << 8));
    }

    //==============================================================================
    /** A packet of either direction: up to one input report's worth of bytes, of which
        the first `size` are the packet. */
    struct Packet
    {
        std::array<std::uint8_t, inputReportSize> bytes {};
        std::size_t size = 0;

        const std::uint8_t* data() const noexcept   { return bytes.data(); }
    };

    /** The most words that fit a packet next to its header and checksum. */
    constexpr std::size_t maxWords = (inputReportSize - 8) / 2;

    /** Builds a checksummed packet: header with the given report id and operation, the
        words from byte 6 on, then the checksum. Words beyond maxWords are left out. */
    inline Packet buildPacket (std::uint8_t reportId, std::uint8_t op,
                               const std::uint16_t* words, std::size_t numWords) noexcept
    {
        if (numWords > maxWords)
            numWords = maxWords;

        Packet p;
        p.size = 6 + 2 * numWords + 2;
        p.bytes[0] = reportId;
        p.bytes[1] = marker;
        p.bytes[2] = static_cast<std::uint8_t> (p.size - 1);
        p.bytes[5] = op;

        for (std::size_t i = 0; i < numWords; ++i)
        {
            p.bytes[6 + 2 * i]     = static_cast<std::uint8_t> (words[i] & 0xff);
            p.bytes[6 + 2 * i + 1] = static_cast<std::uint8_t> (words[i] >> 8);
        }

        const auto checksumAt = p.size - 2;
        const auto checksum = calculateChecksum (p.data() + 1, checksumAt - 1);
        p.bytes[checksumAt]     = static_cast<std::uint8_t> (checksum & 0xff);
        p.bytes[checksumAt + 1] = static_cast<std::uint8_t> (checksum >> 8);
        return p;
    }

    /** The 12-byte set request: parameter id and value (two's complement for negatives). */
    inline Packet makeSetPacket (std::uint16_t parameterId, std::int16_t value) noexcept
    {
        const std::uint16_t words[] { parameterId, static_cast<std::uint16_t> (value) };
        return buildPacket (outputReportId, Op::set, words, 2);
    }

    /** The 12-byte read request: parameter id and the count of values to read. */
    inline Packet makeReadPacket (std::uint16_t parameterId, std::int16_t count) noexcept
    {
        const std::uint16_t words[] { parameterId, static_cast<std::uint16_t> (count) };
        return buildPacket (outputReportId, Op::read, words, 2);
    }

    /** The 10-byte query request for one parameter's current value. */
    inline Packet makeQueryPacket (std::uint16_t parameterId) noexcept
    {
        return buildPacket (outputReportId, Op::query, &parameterId, 1);
    }

    /** True when the packet's length byte fits `size` and its checksum matches the bytes
        it covers. */
    inline bool hasValidChecksum (const std::uint8_t* packet, std::size_t size) noexcept
    {
        if (packet == nullptr || size < 8)
            return false;

        const std::size_t length = packet[2] + 1u;

        if (length < 8 || length > size)
            return false;

        return calculateChecksum (packet + 1, length - 3) == wordAt (packet, length - 2);
    }

    //==============================================================================
    /** The words an accepted input report hands on, in the signedness the report
        callback takes them: W0 is the parameter id. Words the report's kind does not
        carry are 0. */
    struct ReportWords
    {
        std::uint16_t parameterId = 0;
        std::int16_t w1 = 0;
        std::uint16_t w2 = 0;
        std::int16_t w3 = 0;
        std::uint16_t w4 = 0;

        bool operator== (const ReportWords& o) const noexcept
        {
            return parameterId == o.parameterId && w1 == o.w1 && w2 == o.w2 && w3 == o.w3 && w4 == o.w4;
        }
    };

    /** The acceptance rule for an input report read into a cleared inputReportSize
        buffer: the read did not fail, byte 1 is the marker and byte 5 is 3, 4 or 6. The
        report id, length byte, bytes 3-4, checksum and the number of bytes actually read
        are not looked at (a timed-out read leaves byte 1 at 0, so it is dropped).
    */
    constexpr bool isAcceptedReport (const std::uint8_t* report, int readResult) noexcept
    {
        return report != nullptr && readResult != -1 && report[1] == marker
            && (report[5] == Op::notification || report[5] == Op::queryReply || report[5] == Op::readReply);
    }

    /** Applies the acceptance rule and takes the words of the report's kind: a
        notification gives W0 to W3, a query reply W0 and W1, a read reply W0 to W4.
        Gives nothing for a dropped report.
    */
    inline std::optional<ReportWords> decodeReport (const std::uint8_t* report, int readResult) noexcept
    {
        if (! isAcceptedReport (report, readResult))
            return std::nullopt;

        const auto op = report[5];
        const auto numWords = op == Op::queryReply ? 2 : (op == Op::notification ? 4 : 5);

        std::uint16_t w[5] {};

        for (int i = 0; i < numWords; ++i)
            w[i] = wordAt (report, 6 + 2 * (std::size_t) i);

        return ReportWords { w[0], static_cast<std::int16_t> (w[1]), w[2],
                             static_cast<std::int16_t> (w[3]), w[4] };
    }
}
