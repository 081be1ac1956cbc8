// The simulated ZRV51 through the hidapi C API, as any program using hidapi meets it,
// and its environment interface.

#include <gtest/gtest.h>

#include "devicelink/DeviceProtocol.h"
#include "sim/SimulatedZrv51.h"

#include <hidapi.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Bytes = std::vector<std::uint8_t>;
using Words = DeviceProtocol::ReportWords;
namespace fs = std::filesystem;

namespace
{
    double nowMs()
    {
        // Uses the steady clock, so waits and timeout checks are not upset when the wall clock
        // changes.
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Polls every 2 ms until the condition holds or the limit passes; used for effects the test
    // does not cause directly, such as control lines being read.
    bool waitUntil (const std::function<bool()>& condition, int limitMs = 5000)
    {
        const auto end = nowMs() + limitMs;

        while (! condition())
        {
            if (nowMs() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        return true;
    }

    Bytes bytesOf (const DeviceProtocol::Packet& p)
    {
        return Bytes (p.data(), p.data() + p.size);
    }

    // Holds only vendor, product and interface number, because paths change across plugs and would
    // make comparisons brittle.
    struct Listed
    {
        std::uint16_t vendor, product;
        int interfaceNumber;
        bool operator== (const Listed& o) const { return vendor == o.vendor && product == o.product && interfaceNumber == o.interfaceNumber; }
    };

    // Lists what hid_enumerate returns for the filter, where 0 matches any vendor or product, and
    // frees the list before returning.
    std::vector<Listed> listDevices (unsigned short vendor, unsigned short product)
    {
        std::vector<Listed> result;
        auto* list = hid_enumerate (vendor, product);

        for (auto* d = list; d != nullptr; d = d->next)
            result.push_back ({ d->vendor_id, d->product_id, d->interface_number });

        hid_free_enumeration (list);
        return result;
    }

    /** An open handle on the first ZRV51 interface, closed when it goes. */
    struct Handle
    {
        // Opens the first listed interface of the ZRV51's vendor; when nothing is listed or the
        // open fails, device stays null.
        Handle()
        {
            auto* list = hid_enumerate (DeviceProtocol::vendorId, 0);

            if (list != nullptr)
                device = hid_open_path (list->path);

            // Freed whether or not an open was tried, so the leak check in TearDown stays at zero.
            hid_free_enumeration (list);
        }

        ~Handle()
        {
            if (device != nullptr)
                hid_close (device);
        }

        // Both return hid_write's result: the count of bytes written, or -1 when the write fails.
        int write (const Bytes& bytes)                  { return hid_write (device, bytes.data(), bytes.size()); }
        int write (const DeviceProtocol::Packet& p)     { return hid_write (device, p.data(), p.size); }

        /** The next report's words, or nothing when none came (or it was not accepted). */
        std::optional<Words> next (int timeoutMs = 200)
        {
            // The raw report stays in last so tests can check its bytes. A timeout (0) or an error
            // (-1) gives nothing, and so does a report that decodeReport refuses.
            const auto n = hid_read_timeout (device, last.data(), last.size(), timeoutMs);
            return n > 0 ? DeviceProtocol::decodeReport (last.data(), n) : std::nullopt;
        }

        hid_device* device = nullptr;
        std::array<std::uint8_t, 64> last {};
    };
}

//==============================================================================
class SimulatedZrv51Test  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zrv51sim::reset();
        // One folder per process under the temp directory, so concurrent test processes don't
        // share trace or control files.
        folder = fs::temp_directory_path() / ("zrv51sim-test-" + std::to_string (::getpid()));
        fs::create_directories (folder);
    }

    void TearDown() override
    {
        ::unsetenv ("ZRV51_SIM_STATE");
        ::unsetenv ("ZRV51_SIM_TRACE");
        ::unsetenv ("ZRV51_SIM_CONTROL");
        // Configuring again with the variables unset keeps one test's trace, control or start
        // state from carrying into the next.
        zrv51sim::configureFromEnvironment();
        EXPECT_EQ (zrv51sim::getUnfreedEnumerationCount(), 0);
        fs::remove_all (folder);
    }

    fs::path folder;
};

//==============================================================================
TEST_F (SimulatedZrv51Test, EnumeratesTheZrv51NextToAForeignDevice)
{
    // By default the machine lists a foreign device 0x1209/0x0001 and one ZRV51 interface with
    // product 0x0105, so filtering on 0x0107 matches nothing.
    EXPECT_EQ (listDevices (0, 0), (std::vector<Listed> { { 0x1209, 0x0001, 0 }, { 0x7A31, 0x0105, 0 } }));
    EXPECT_EQ (listDevices (0x7A31, 0x0107), std::vector<Listed> {});

    zrv51sim::setProductId (0x0107);
    zrv51sim::setInterfaceCount (2);
    EXPECT_EQ (listDevices (0x7A31, 0), (std::vector<Listed> { { 0x7A31, 0x0107, 0 }, { 0x7A31, 0x0107, 1 } }));

    zrv51sim::unplug();
    EXPECT_EQ (listDevices (0x7A31, 0), std::vector<Listed> {});
    // Once the ZRV51 is unplugged, its interface's path can no longer be opened.
    EXPECT_EQ (hid_open_path (zrv51sim::getInterfacePath (0).c_str()), nullptr);
}

TEST_F (SimulatedZrv51Test, AnswersReadsAndQueriesAndStoresWhatIsSet)
{
    zrv51sim::DeviceState state;
    // Start state: firmware 1.0.6, model word 0x3131, noise cancellation on, gain 57, monitor
    // 3000, enhancement on.
    ASSERT_TRUE (zrv51sim::parseState ("fw=1.0.6,model=0x3131,nc=1,gain=57,monitor=3000,enh=1", state));
    zrv51sim::reset (state);

    Handle h;
    ASSERT_NE (h.device, nullptr);

    using namespace DeviceProtocol;
    // A read reply gives the id, the count asked for and that many values from consecutive ids; a
    // query reply gives the id and its value. An unknown id gets no reply, and neither does any
    // set.
    const struct { const char* what; Packet request; std::optional<Words> reply; } cases[] {
        { "firmware version", makeReadPacket (0x000B, 3),  Words { 0x000B, 3, 1, 0, 6 } },
        { "nc and gain",      makeReadPacket (0x2027, 2),  Words { 0x2027, 2, 1, 57, 0 } },
        { "model word",       makeReadPacket (0x0000, 3),  Words { 0x0000, 3, 0x7A31, 0x0105, 0x3131 } },
        { "monitor",          makeQueryPacket (0x2026),    Words { 0x2026, 3000, 0, 0, 0 } },
        { "enhancement",      makeQueryPacket (0x202C),    Words { 0x202C, 1, 0, 0, 0 } },
        { "unknown id",       makeReadPacket (0x4444, 1),  std::nullopt },
        { "set gain",         makeSetPacket (0x2028, 20),  std::nullopt },
        { "gain read back",   makeQueryPacket (0x2028),    Words { 0x2028, 20, 0, 0, 0 } },
        { "monitor on",       makeSetPacket (0x2026, 2000),std::nullopt },
        { "heartbeat",        makeSetPacket (0x1000, 700), std::nullopt },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (h.write (c.request), (int) c.request.size) << c.what;
        // Where no reply is expected, only 20 ms are waited, which keeps the test short while
        // still catching a prompt stray reply.
        EXPECT_EQ (h.next (c.reply ? 200 : 20), c.reply) << c.what;
    }

    // A reply is a whole packet: length byte and checksum as the host's own packets.
    h.write (makeQueryPacket (0x2026));
    ASSERT_TRUE (h.next().has_value());
    // The reply carries monitor 2000 (0x07D0, sent as D0 07) from the set above. Its checksum is
    // 0x10000 minus C4+0B+04+26+20+D0+07 = 0x1F0, i.e. 0xFE10, sent as 10 FE.
    EXPECT_EQ (Bytes (h.last.begin(), h.last.begin() + 12), (Bytes { 0x51, 0xC4, 0x0B, 0, 0, 0x04, 0x26, 0x20, 0xD0, 0x07, 0x10, 0xFE }));
    // The rest of the 64-byte report is zero.
    EXPECT_TRUE (std::all_of (h.last.begin() + 12, h.last.end(), [] (auto b) { return b == 0; }));

    EXPECT_EQ (zrv51sim::getState().gain, 20);
    EXPECT_EQ (zrv51sim::getState().monitor, 2000);

    // Setting 0x100A to 1 puts gain and monitor back to their defaults.
    h.write (makeSetPacket (0x100A, 1));
    const zrv51sim::DeviceState defaults;
    EXPECT_EQ (zrv51sim::getState().gain, defaults.gain);
    EXPECT_EQ (zrv51sim::getState().monitor, defaults.monitor);
    EXPECT_EQ (zrv51sim::getState().firmwarePatch, 6) << "restoring the defaults keeps the firmware";
    // None of the packets above counted as bad, including the unanswered sets and the unknown-id
    // read.
    EXPECT_EQ (zrv51sim::getBadPacketCount(), 0);
}

TEST_F (SimulatedZrv51Test, CountsAndIgnoresBadPackets)
{
    Handle h;
    auto good = bytesOf (DeviceProtocol::makeSetPacket (0x2028, 20));
    // Copies the good 12-byte set and changes one byte, so each case differs from a valid packet
    // in a single place.
    auto with = [&] (int index, std::uint8_t value) { auto b = good; b[(size_t) index] = value; return b; };

    const struct { const char* what; Bytes packet; } cases[] {
        { "wrong checksum",      with (10, 0x00) },
        { "wrong marker",        with (1, 0xC5) },
        { "wrong report id",     with (0, 0x50) },
        { "length byte of a query on a set", with (2, 0x09) },
        { "cut short",           Bytes (good.begin(), good.begin() + 8) },
        { "unknown operation",   bytesOf (DeviceProtocol::buildPacket (0x51, 5, std::vector<std::uint16_t> { 0x2028, 20 }.data(), 2)) },
    };

    int expectedBad = 0;

    for (const auto& c : cases)
    {
        // Each bad packet is still written in full, as hid_write reports its whole size, but it is
        // counted as bad and leaves gain at its default.
        EXPECT_EQ (h.write (c.packet), (int) c.packet.size()) << c.what;
        EXPECT_EQ (zrv51sim::getBadPacketCount(), ++expectedBad) << c.what;
        EXPECT_EQ (zrv51sim::getState().gain, zrv51sim::DeviceState().gain) << c.what;
    }

    // Padding after a good packet is fine.
    auto padded = good;
    // Zero padding up to 64 bytes after a valid packet is accepted, and the set is applied.
    padded.resize (64, 0);
    h.write (padded);
    EXPECT_EQ (zrv51sim::getBadPacketCount(), expectedBad);
    EXPECT_EQ (zrv51sim::getState().gain, 20);
}

TEST_F (SimulatedZrv51Test, NotifiesChangesOnTheDeviceAndAfterHostSetsOnlyWhenAsked)
{
    Handle h;
    using namespace DeviceProtocol;

    // A change made on the device sends a notification (op 3) carrying noise cancellation and
    // gain: 0x2027, 0, 0x2028, 20.
    zrv51sim::changeOnDevice (0, 20);
    EXPECT_EQ (h.next(), (Words { 0x2027, 0, 0x2028, 20, 0 }));

    zrv51sim::changeOnDevice (0, 20);                       // nothing changed
    // Repeating the same values queues no report.
    EXPECT_EQ (h.next (20), std::nullopt);

    h.write (makeSetPacket (0x2028, 30));
    // By default a host set triggers no notification.
    EXPECT_EQ (h.next (20), std::nullopt);

    zrv51sim::setNotifyAfterHostSet (true);
    h.write (makeSetPacket (0x2028, 40));
    // Once asked, a host set of gain comes back as the same notification with the new gain.
    EXPECT_EQ (h.next(), (Words { 0x2027, 0, 0x2028, 40, 0 }));
    h.write (makeSetPacket (0x2026, 2000));                 // not noise cancellation or gain
    EXPECT_EQ (h.next (20), std::nullopt);
}

TEST_F (SimulatedZrv51Test, ReadsHonourTheTimeOutAndFailOnceUnplugged)
{
    Handle h;
    std::array<std::uint8_t, 64> buffer {};

    auto start = nowMs();
    // A 30 ms timeout with nothing pending returns 0 only after the wait; the 29 ms bound allows
    // for clock rounding.
    EXPECT_EQ (hid_read_timeout (h.device, buffer.data(), buffer.size(), 30), 0);
    EXPECT_GE (nowMs() - start, 29.0);
    // A zero timeout polls and returns at once.
    EXPECT_EQ (hid_read_timeout (h.device, buffer.data(), buffer.size(), 0), 0);

    // A read that waits without a limit wakes up when the device goes.
    int blockedResult = 1;
    // A timeout of -1 waits without a limit; unplugging must wake this reader with -1, or join
    // would hang.
    std::thread reader ([&] { blockedResult = hid_read_timeout (h.device, buffer.data(), buffer.size(), -1); });
    // Gives the reader time to be waiting before the unplug.
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    zrv51sim::unplug();
    reader.join();
    EXPECT_EQ (blockedResult, -1);

    EXPECT_EQ (hid_read_timeout (h.device, buffer.data(), buffer.size(), 0), -1);
    EXPECT_EQ (h.write (DeviceProtocol::makeSetPacket (0x2028, 20)), -1);

    // Plugged in again, the old handle stays dead and a new one works.
    zrv51sim::plug();
    // Replugging does not revive a handle opened before the unplug.
    EXPECT_EQ (hid_read_timeout (h.device, buffer.data(), buffer.size(), 0), -1);
    Handle fresh;
    ASSERT_NE (fresh.device, nullptr);
    EXPECT_EQ (fresh.write (DeviceProtocol::makeSetPacket (0x2028, 20)), 12);
    // Both handles are still open, because h is closed only when the test ends.
    EXPECT_EQ (zrv51sim::getOpenHandleCount(), 2);
}

TEST_F (SimulatedZrv51Test, FailuresCanBeOrderedForOpensAndWrites)
{
    // Opens fail only for the next two attempts; the third Handle succeeds.
    zrv51sim::failNextOpens (2);
    EXPECT_EQ (Handle().device, nullptr);
    EXPECT_EQ (Handle().device, nullptr);

    Handle h;
    ASSERT_NE (h.device, nullptr);

    zrv51sim::failNextWrites (1);
    const auto packet = DeviceProtocol::makeSetPacket (0x2028, 20);
    EXPECT_EQ (h.write (packet), -1);
    EXPECT_EQ (h.write (packet), 12);
    // Only the successful write is recorded as reaching the device.
    EXPECT_EQ (zrv51sim::getPacketsToDevice().size(), 1u) << "a failed write reaches nothing";
}

//==============================================================================
TEST_F (SimulatedZrv51Test, EnvironmentGivesTheStartStateAndATraceOfEveryPacket)
{
    const auto trace = folder / "trace.txt";
    ::setenv ("ZRV51_SIM_STATE", "fw=1.0.6,model=0x3131,nc=0,gain=57,monitor=2000,enh=1,pid=0x0107", 1);
    ::setenv ("ZRV51_SIM_TRACE", trace.c_str(), 1);
    // Reads the start state and the trace path from the environment.
    zrv51sim::configureFromEnvironment();

    const auto state = zrv51sim::getState();
    // Gathers the fields into one vector, so a single comparison shows every mismatch together.
    EXPECT_EQ (std::vector<int> ({ state.firmwareMajor, state.firmwareMinor, state.firmwarePatch, state.modelWord,
                                   state.noiseCancellation, state.gain, state.monitor, state.enhancement, state.productId }),
               std::vector<int> ({ 1, 0, 6, 0x3131, 0, 57, 2000, 1, 0x0107 }));

    {
        // The handle closes at the end of this block, before the trace is read.
        Handle h;
        ASSERT_NE (h.device, nullptr);
        Bytes padded = bytesOf (DeviceProtocol::makeQueryPacket (0x2026));
        padded.resize (16, 0);      // written with padding: the trace trims it
        h.write (padded);
        EXPECT_TRUE (h.next().has_value());
    }

    std::ifstream in (trace);
    std::vector<std::string> lines;

    for (std::string line; std::getline (in, line);)
        lines.push_back (line);

    // One line per packet: the query as written, without its padding, and the reply.
    ASSERT_EQ (lines.size(), 2u);
    // Each line is a decimal timestamp, then > for host to device or < for device to host, then
    // the bytes in upper-case hex.
    EXPECT_TRUE (std::regex_match (lines[0], std::regex (R"(\d+ > 51 C4 09 00 00 04 26 20 E9 FE)"))) << lines[0];
    EXPECT_TRUE (std::regex_match (lines[1], std::regex (R"(\d+ < 51 C4 0B 00 00 04 26 20 D0 07 10 FE)"))) << lines[1];
    // The timestamps do not go backwards from request to reply.
    EXPECT_LE (std::stoll (lines[0]), std::stoll (lines[1]));

    ::setenv ("ZRV51_SIM_STATE", "plugged=0,interfaces=2,notify=1", 1);
    // The state keys also cover the plugged state, the interface count and notification after host
    // sets; this start is unplugged, with two interfaces ready for the next plug.
    zrv51sim::configureFromEnvironment();
    EXPECT_FALSE (zrv51sim::isPlugged());
    zrv51sim::plug();
    EXPECT_EQ (listDevices (0x7A31, 0).size(), 2u);

    zrv51sim::DeviceState parsed;
    // Refused: a non-number, a product id that is not a ZRV51's, a two-part firmware version and
    // an unknown key. Spaces around keys, values and commas are accepted.
    EXPECT_FALSE (zrv51sim::parseState ("gain=abc", parsed));
    EXPECT_FALSE (zrv51sim::parseState ("pid=0x0200", parsed));
    EXPECT_FALSE (zrv51sim::parseState ("fw=1.0", parsed));
    EXPECT_FALSE (zrv51sim::parseState ("colour=red", parsed));
    EXPECT_TRUE (zrv51sim::parseState (" gain = 30 , fw=2.1.0 ", parsed));
    EXPECT_EQ (parsed.gain, 30);
    EXPECT_EQ (parsed.firmwareMajor, 2);
}

TEST_F (SimulatedZrv51Test, ControlLinesComeFromAFileOrAFifo)
{
    // The same control script runs once through a regular file and once through a FIFO.
    for (const bool useFifo : { false, true })
    {
        SCOPED_TRACE (useFifo ? "FIFO" : "file");
        const auto path = folder / (useFifo ? "control.fifo" : "control.txt");

        if (useFifo)
        {
            ASSERT_EQ (::mkfifo (path.c_str(), 0600), 0);
        }

        ::setenv ("ZRV51_SIM_CONTROL", path.c_str(), 1);
        zrv51sim::configureFromEnvironment();

        // For a file the reader waits until it exists; a FIFO's writer waits for the reader.
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE (fd, 0);
        // Each send writes its text in a single call.
        auto send = [fd] (const std::string& line) { ASSERT_EQ (::write (fd, line.data(), line.size()), (ssize_t) line.size()); };

        {
            Handle h;
            // A set line changes state on the device side, so it arrives as a notification.
            send ("set nc=0,gain=20\n");
            EXPECT_EQ (h.next (3000), (Words { 0x2027, 0, 0x2028, 20, 0 }));

            // Report lines inject raw reports, in hex with or without spaces; neither carries a
            // checksum, which acceptance ignores. The second is a read reply for 0x202C with every
            // word after the id zero.
            send ("report 51 C4 0B 00 00 04 2C 20 01 00\nreport 51C4000000062C20\n");
            EXPECT_EQ (h.next (3000), (Words { 0x202C, 1, 0, 0, 0 }));
            EXPECT_EQ (h.next (3000), (Words { 0x202C, 0, 0, 0, 0 }));

            send ("no such line\nset gain=zz\nunpl");     // ignored, and a line in two parts
            send ("ug\n");
            // The unknown line and the bad value are skipped, and the unplug takes effect only
            // once both halves have arrived, so the test waits for it.
            EXPECT_TRUE (waitUntil ([] { return ! zrv51sim::isPlugged(); }));
            // Gain is still 20, so "set gain=zz" changed nothing.
            EXPECT_EQ (zrv51sim::getState().gain, 20);
        }

        // With the inner handle closed, the device is plugged back in and one write failure is
        // ordered.
        send ("plug\nfail-write\n");
        EXPECT_TRUE (waitUntil ([] { return zrv51sim::isPlugged(); }));
        Handle h;
        // fail-write applies only once the reader reaches it, so writes are retried until one
        // fails; the earlier ones succeed and set gain to 30.
        EXPECT_TRUE (waitUntil ([&] { return h.write (DeviceProtocol::makeSetPacket (0x2028, 30)) == -1; }));
        // The ordered failure covers a single write only.
        EXPECT_EQ (h.write (DeviceProtocol::makeSetPacket (0x2028, 30)), 12);

        ::close (fd);
    }
}
