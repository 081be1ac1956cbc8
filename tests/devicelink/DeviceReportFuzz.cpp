// Arbitrary input reports through the reader's acceptance rule and the delivery to the
// report callback. Bytes 0-63 of the input are the report; byte 64, when present, gives
// the read's result (else the input's length), so failed and timed-out reads are fed too.

#include "devicelink/DeviceComm.h"
#include "devicelink/DeviceProtocol.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
    DeviceProtocol::ReportWords delivered;
    juce::int16 deliveredSixth = 0;
    int deliveries = 0;

    void recordReport (juce::uint16 id, juce::int16 w1, juce::uint16 w2, juce::int16 w3, juce::uint16 w4, juce::int16 sixth)
    {
        delivered = { id, w1, w2, w3, w4 };
        deliveredSixth = sixth;
        ++deliveries;
    }

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::MessageManager::getInstance();
    DeviceComm::reportCallback = recordReport;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, DeviceProtocol::inputReportSize> report {};
    std::memcpy (report.data(), data, std::min (size, report.size()));
    const int readResult = size > report.size() ? (int) (std::int8_t) data[report.size()] : (int) size;

    const auto op = report[5];
    const bool shouldAccept = readResult != -1 && report[1] == 0xC4 && (op == 3 || op == 4 || op == 6);
    const auto words = DeviceProtocol::decodeReport (report.data(), readResult);
    check (words.has_value() == shouldAccept);

    if (! words)
        return 0;

    auto word = [&] (int index) { return (std::uint16_t) (report[6 + 2 * index] | (report[7 + 2 * index] << 8)); };
    check (words->parameterId == word (0));
    check ((std::uint16_t) words->w1 == word (1));
    check (words->w2 == (op == 4 ? 0 : word (2)));
    check ((std::uint16_t) words->w3 == (op == 4 ? 0 : word (3)));
    check (words->w4 == (op == 6 ? word (4) : 0));

    const auto before = deliveries;
    DeviceComm::deliverReport (words->parameterId, words->w1, words->w2, words->w3, words->w4, 0);
    check (deliveries == before + 1 && delivered == *words && deliveredSixth == 0);
    return 0;
}
