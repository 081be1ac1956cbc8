/*
 * Implements the simulated ZRV51 behind both the hidapi functions and the test control API. One
 * lazily created Simulator holds the device state, the set of open handles with their report
 * queues, the packet log and the pending failure counts, all under one mutex; members ending in
 * Locked expect the caller to hold it, and the public wrappers take it through withLock. A host
 * write is logged, checked and answered by queuing 64-byte input reports on every live handle, and
 * reads wait on a condition variable for their own queue or for the handle to die. The plug flag
 * and a generation counter decide which paths enumerate and open. A ControlChannel thread feeds
 * control lines into runControlLine.
 */
#include "Simulator.h"

#include "devicelink/DeviceProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace zrv51sim
{

namespace
{
    // Listed first in every enumeration, plugged or not, so a caller listing everything always
    // sees one entry that is not a ZRV51.
    constexpr std::uint16_t foreignVendorId = 0x1209;   // an unrelated HID device next to the ZRV51
    constexpr std::uint16_t foreignProductId = 0x0001;
    const std::wstring defaultSerialNumber = L"ZRV51-SIM-0001";

    wchar_t* copyOf (const std::wstring& text)
    {
        // An empty text gives a null pointer rather than an empty string, so setSerialNumber(L"")
        // enumerates with serial_number null.
        if (text.empty())
            return nullptr;

        // calloc zero-fills, so the extra element is the terminator; freeDeviceInfoList later
        // releases it with free.
        auto* copy = static_cast<wchar_t*> (std::calloc (text.size() + 1, sizeof (wchar_t)));
        std::wmemcpy (copy, text.c_str(), text.size());
        return copy;
    }

    hid_device_info* makeInfo (const std::string& path, std::uint16_t vendor, std::uint16_t product,
                               const std::wstring& serial, const std::wstring& manufacturer,
                               const std::wstring& productName, int interfaceNumber)
    {
        // Zero-filled so fields not set below stay zero; every string is allocated with strdup or
        // calloc to match the free calls in freeDeviceInfoList.
        auto* info = static_cast<hid_device_info*> (std::calloc (1, sizeof (hid_device_info)));
        info->path = strdup (path.c_str());
        info->vendor_id = vendor;
        info->product_id = product;
        info->serial_number = copyOf (serial);
        info->release_number = 0x0100;
        info->manufacturer_string = copyOf (manufacturer);
        info->product_string = copyOf (productName);
        info->usage_page = 0xFF00;
        info->usage = 0x0001;
        info->interface_number = interfaceNumber;
        info->next = nullptr;
        info->bus_type = HID_API_BUS_USB;
        return info;
    }

    std::string trimmed (const std::string& text)
    {
        const auto first = text.find_first_not_of (" \t\r\n");

        if (first == std::string::npos)
            return {};

        const auto last = text.find_last_not_of (" \t\r\n");
        return text.substr (first, last - first + 1);
    }

    bool parseNumber (const std::string& text, int& result)
    {
        const auto t = trimmed (text);

        if (t.empty())
            return false;

        // A "0x" prefix needs a digit after it: "0x0105" parses in base 16 to 261, while "0x"
        // alone falls to base 10 and fails at the 'x'.
        const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
        char* end = nullptr;
        const auto value = std::strtol (t.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);

        // Rejects trailing text such as "12a" and anything outside -32768..65535, the span a
        // 16-bit word holds as signed or unsigned.
        if (end == nullptr || *end != 0 || value < -32768 || value > 65535)
            return false;

        result = (int) value;
        return true;
    }

    bool parseVersion (const std::string& text, DeviceState& state)
    {
        int parts[3] {};
        std::size_t start = 0;

        for (int i = 0; i < 3; ++i)
        {
            const auto dot = text.find ('.', start);

            if ((i < 2) != (dot != std::string::npos))
                return false;

            if (! parseNumber (text.substr (start, dot == std::string::npos ? std::string::npos : dot - start), parts[i]))
                return false;

            start = dot + 1;
        }

        // Fields are written only after all three parts parse, so a bad version leaves the state
        // untouched.
        state.firmwareMajor = parts[0];
        state.firmwareMinor = parts[1];
        state.firmwarePatch = parts[2];
        return true;
    }

    /** Calls fn (key, value) for each "key=value" item of a comma-separated list; false
        when an item has no '=' or fn refuses it (the other items are still handed on). */
    template <typename Fn>
    bool forEachAssignment (const std::string& text, Fn&& fn)
    {
        bool allUnderstood = true;
        std::size_t start = 0;

        // The <= lets a trailing comma produce one last empty item, which is skipped; empty text
        // likewise yields a single empty item and returns true.
        while (start <= text.size())
        {
            const auto comma = text.find (',', start);
            const auto item = trimmed (text.substr (start, comma == std::string::npos ? std::string::npos : comma - start));

            if (! item.empty())
            {
                const auto equals = item.find ('=');

                // Keys and values are trimmed, so "nc = 1" works; an item without '=' counts as
                // not understood.
                if (equals == std::string::npos || ! fn (trimmed (item.substr (0, equals)), trimmed (item.substr (equals + 1))))
                    allUnderstood = false;
            }

            if (comma == std::string::npos)
                break;

            start = comma + 1;
        }

        return allUnderstood;
    }

    bool applyStateItem (DeviceState& state, const std::string& key, const std::string& value)
    {
        // The version has its own dotted syntax, so it is handled before the numeric parse that
        // every other key needs.
        if (key == "fw")
            return parseVersion (value, state);

        int number = 0;

        if (! parseNumber (value, number))
            return false;

        // No range check is made here: gain=500 is stored as 500.
        if (key == "model")    { state.modelWord = (std::uint16_t) number; return true; }
        if (key == "nc")       { state.noiseCancellation = number; return true; }
        if (key == "gain")     { state.gain = number; return true; }
        if (key == "monitor")  { state.monitor = number; return true; }
        if (key == "enh")      { state.enhancement = number; return true; }

        // The product id is taken only when DeviceProtocol::isZrv51 accepts it with the protocol's
        // vendor id; any other number, like an unknown key, returns false.
        if (key == "pid" && DeviceProtocol::isZrv51 (DeviceProtocol::vendorId, (std::uint16_t) number))
        {
            state.productId = (std::uint16_t) number;
            return true;
        }

        return false;
    }

    void warn (const std::string& message)
    {
        std::fprintf (stderr, "zrv51sim: %s\n", message.c_str());
    }
}

//==============================================================================
void freeDeviceInfoList (hid_device_info* list)
{
    while (list != nullptr)
    {
        auto* next = list->next;
        std::free (list->path);
        std::free (list->serial_number);
        std::free (list->manufacturer_string);
        std::free (list->product_string);
        std::free (list);
        list = next;
    }
}

std::string toHex (const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;

    for (auto b : bytes)
    {
        if (! text.empty())
            text += ' ';

        // Each byte becomes two upper-case digits: {0x0A, 0xFF} gives "0A FF".
        text += digits[b >> 4];
        text += digits[b & 15];
    }

    return text;
}

bool parseHex (const std::string& text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    int high = -1;

    for (auto c : text)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            // Whitespace may separate pairs but not split one: "0A FF" and "0AFF" both give two
            // bytes, "0 A" fails.
            if (high >= 0)
                return false;   // a lone digit

            continue;
        }

        int digit = -1;

        if (c >= '0' && c <= '9')       digit = c - '0';
        else if (c >= 'a' && c <= 'f')  digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')  digit = c - 'A' + 10;
        else                            return false;

        if (high < 0)
        {
            high = digit;
        }
        else
        {
            bytes.push_back ((std::uint8_t) (high * 16 + digit));
            high = -1;
        }
    }

    // An odd digit count leaves a pending high nibble and fails; empty text succeeds with no
    // bytes.
    return high < 0;
}

bool parseState (const std::string& text, DeviceState& state)
{
    // Items go straight into the caller's state, so the understood ones stick even when the result
    // is false.
    return forEachAssignment (text, [&] (const std::string& key, const std::string& value)
    {
        return applyStateItem (state, key, value);
    });
}

//==============================================================================
Simulator& Simulator::get()
{
    // Made once and never deleted: the program may still call into it while other static
    // objects are destroyed. Only the control channel's thread is stopped at exit.
    static Simulator* const instance = []
    {
        // configureFromEnvironment runs before get first returns, so the first hidapi call already
        // sees the environment's state.
        auto* s = new Simulator();
        s->configureFromEnvironment();
        return s;
    }();

    struct ExitGuard
    {
        ~ExitGuard()   { instance->stopControlChannel(); }
    };

    // Its destructor runs during static destruction and joins the control thread, while the
    // simulator object itself stays alive.
    static ExitGuard exitGuard;
    return *instance;
}

Simulator::Simulator()
    : startTime (std::chrono::steady_clock::now()),
      serialNumber (defaultSerialNumber)
{
}

std::int64_t Simulator::millisecondsSinceStart() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - startTime).count();
}

//==============================================================================
void Simulator::resetLocked (const DeviceState& newState)
{
    // Handles stay in the set, and in getOpenHandleCount, until hid_close, but every read and
    // write on them now fails.
    for (auto* h : handles)
    {
        h->live = false;
        h->lastError = L"simulated ZRV51 was reset";
        h->reports.clear();
    }

    state = newState;
    plugged = true;
    // Bumping the generation changes every interface path, so paths enumerated before the reset no
    // longer open.
    ++plugGeneration;
    interfaceCount = 1;
    serialNumber = defaultSerialNumber;
    notifyAfterHostSet = false;
    pendingOpenFailures = 0;
    pendingWriteFailures = 0;
    badPacketCount = 0;
    packetLog.clear();
    // Wakes readers blocked in read so they see the dead handle and return -1.
    reportsChanged.notify_all();
}

bool Simulator::applyEnvironmentStateLocked (const std::string& text)
{
    // Adds the process-level keys on top of applyStateItem; resetLocked has already restored the
    // defaults, so only listed keys change.
    return forEachAssignment (text, [this] (const std::string& key, const std::string& value)
    {
        int number = 0;

        if (key == "plugged" && parseNumber (value, number))     { plugged = number != 0; return true; }
        if (key == "notify" && parseNumber (value, number))      { notifyAfterHostSet = number != 0; return true; }
        // An out-of-range count such as interfaces=9 falls through to applyStateItem, which does
        // not know the key, so the item is reported as not understood.
        if (key == "interfaces" && parseNumber (value, number) && number >= 1 && number <= 8)
        {
            interfaceCount = number;
            return true;
        }

        return applyStateItem (state, key, value);
    });
}

void Simulator::configureFromEnvironment()
{
    // The old reader is joined first so it cannot run control lines against the state being
    // rebuilt.
    stopControlChannel();

    const auto* stateText = std::getenv ("ZRV51_SIM_STATE");
    const auto* tracePath = std::getenv ("ZRV51_SIM_TRACE");
    const auto* controlPath = std::getenv ("ZRV51_SIM_CONTROL");

    {
        const std::lock_guard<std::mutex> lock (mutex);
        resetLocked ({});

        if (stateText != nullptr && ! applyEnvironmentStateLocked (stateText))
            warn (std::string ("parts of ZRV51_SIM_STATE were not understood: ") + stateText);

        // An earlier trace file is closed before the new path is opened, so only one is open at a
        // time; "w" truncates it.
        if (traceFile != nullptr)
        {
            std::fclose (traceFile);
            traceFile = nullptr;
        }

        if (tracePath != nullptr && *tracePath != 0)
        {
            traceFile = std::fopen (tracePath, "w");

            if (traceFile == nullptr)
                warn (std::string ("cannot write the trace file ") + tracePath);
        }
    }

    // The channel is made after the main mutex is released, since its thread takes that mutex
    // whenever it runs a line.
    if (controlPath != nullptr && *controlPath != 0)
    {
        const std::lock_guard<std::mutex> lock (controlMutex);
        controlChannel = std::make_unique<ControlChannel> (controlPath);
    }
}

void Simulator::stopControlChannel()
{
    // Moved out under controlMutex and destroyed after unlocking, so the join happens without
    // controlMutex held; with no channel nothing happens.
    std::unique_ptr<ControlChannel> channel;

    {
        const std::lock_guard<std::mutex> lock (controlMutex);
        channel = std::move (controlChannel);
    }

    channel.reset();    // joins its thread
}

//==============================================================================
ControlChannel::ControlChannel (std::string pathToRead)
    : path (std::move (pathToRead)),
      thread ([this] { run(); })
{
}

ControlChannel::~ControlChannel()
{
    // The flag is raised before the join so run can see it and return.
    stopRequested = true;
    thread.join();
}

void ControlChannel::runCompleteLines (std::string& pending)
{
    // Only complete lines run; text after the last newline stays in pending for the next chunk.
    // Example: "plug\r\nuns" runs "plug" and keeps "uns".
    for (auto newline = pending.find ('\n'); newline != std::string::npos; newline = pending.find ('\n'))
    {
        auto line = pending.substr (0, newline);
        pending.erase (0, newline + 1);

        if (! line.empty() && line.back() == '\r')
            line.pop_back();

        // A failed line is only reported on stderr; the following lines still run.
        if (! Simulator::get().runControlLine (line))
            std::fprintf (stderr, "zrv51sim: control line not understood: %s\n", line.c_str());
    }
}

bool Simulator::runControlLine (const std::string& rawLine)
{
    const auto line = trimmed (rawLine);

    // Blank and '#' lines count as understood so they draw no warning.
    if (line.empty() || line[0] == '#')
        return true;

    const auto space = line.find_first_of (" \t");
    const auto command = line.substr (0, space);
    const auto argument = space == std::string::npos ? std::string() : trimmed (line.substr (space + 1));

    auto countArgument = [&argument] (int& count)
    {
        // No count means 1; an explicit count must be a non-negative number, so "fail-open 3" sets
        // 3 and "fail-open -1" is refused.
        return argument.empty() ? (count = 1, true) : (parseNumber (argument, count) && count >= 0);
    };

    // Neither takes an argument: "unplug now" is not understood.
    if (command == "unplug" && argument.empty())   { setPlugged (false); return true; }
    if (command == "plug" && argument.empty())     { setPlugged (true); return true; }

    if (command == "report")
    {
        std::vector<std::uint8_t> bytes;

        // Empty hex is refused as well as malformed hex, so a bare "report" is not understood.
        if (! parseHex (argument, bytes) || bytes.empty())
            return false;

        // Goes through the public wrapper, which takes the mutex itself; this branch holds no
        // lock.
        zrv51sim::injectReport (bytes);
        return true;
    }

    if (command == "set")
    {
        // The lock covers both the copy and the apply, so no host set lands in between. Only state
        // keys are accepted here, not plugged, notify or interfaces.
        const std::lock_guard<std::mutex> lock (mutex);
        auto newState = state;

        // All or nothing: a line with a typo changes nothing.
        if (argument.empty() || ! parseState (argument, newState))
            return false;

        // Counts as a change on the device, so the notification goes out whenever nc or gain
        // differ, regardless of notify-host-set.
        applyDeviceChangeLocked (newState);
        return true;
    }

    int count = 0;

    if (command == "fail-open" && countArgument (count))    { zrv51sim::failNextOpens (count); return true; }
    if (command == "fail-write" && countArgument (count))   { zrv51sim::failNextWrites (count); return true; }

    if (command == "notify-host-set" && (argument == "on" || argument == "off"))
    {
        zrv51sim::setNotifyAfterHostSet (argument == "on");
        return true;
    }

    return false;
}

//==============================================================================
std::string Simulator::interfacePathLocked (int interfaceNumber) const
{
    // Example: with generation 3, interface 1 is "sim-zrv51:3:1".
    return "sim-zrv51:" + std::to_string (plugGeneration) + ":" + std::to_string (interfaceNumber);
}

bool Simulator::isKnownHandleLocked (hid_device* device) const
{
    // Only pointers handed out by open and not yet closed pass, so stale or foreign pointers are
    // rejected before any field is read.
    return device != nullptr && handles.count (device) != 0;
}

hid_device_info* Simulator::enumerate (unsigned short vendor, unsigned short product)
{
    const std::lock_guard<std::mutex> lock (mutex);

    hid_device_info* head = nullptr;
    // tail always points at the next link to fill, so nodes are appended in order without walking
    // the list.
    hid_device_info** tail = &head;

    auto add = [&] (hid_device_info* info)
    {
        // A zero vendor or product matches anything; a node that does not match is freed at once.
        // Example: (0, 0) with two interfaces returns three nodes, (0x1209, 0) only the foreign
        // one.
        if ((vendor == 0 || vendor == info->vendor_id) && (product == 0 || product == info->product_id))
        {
            *tail = info;
            tail = &info->next;
        }
        else
        {
            freeDeviceInfoList (info);
        }
    };

    add (makeInfo ("sim-foreign:0", foreignVendorId, foreignProductId, L"F00", L"Other", L"Keyboard", 0));

    if (plugged)
        for (int i = 0; i < interfaceCount; ++i)
            add (makeInfo (interfacePathLocked (i), DeviceProtocol::vendorId, state.productId,
                           serialNumber, L"ZRV", L"ZRV51", i));

    // Only non-empty lists are tracked; these are what getUnfreedEnumerationCount counts until
    // freeEnumeration removes them.
    if (head != nullptr)
        enumerations.insert (head);

    return head;
}

void Simulator::freeEnumeration (hid_device_info* list)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Erasing an untracked or null pointer does nothing; the nodes are freed after the lock is
        // released.
        enumerations.erase (list);
    }

    freeDeviceInfoList (list);
}

hid_device* Simulator::open (const char* path)
{
    const std::lock_guard<std::mutex> lock (mutex);

    // While unplugged nothing opens, not even a path listed earlier.
    if (path == nullptr || ! plugged)
        return nullptr;

    for (int i = 0; i < interfaceCount; ++i)
    {
        // Only paths of the current generation match, so a path kept from before a replug or reset
        // returns null.
        if (interfacePathLocked (i) != path)
            continue;

        // A pending failure is used up only by an open that would otherwise succeed; opens of
        // unknown paths leave it.
        if (pendingOpenFailures > 0)
        {
            --pendingOpenFailures;
            return nullptr;
        }

        auto* device = new hid_device_();
        device->path = path;
        device->interfaceNumber = i;
        handles.insert (device);
        return device;
    }

    return nullptr;
}

hid_device* Simulator::open (unsigned short vendor, unsigned short product, const wchar_t* serial)
{
    std::string path;

    {
        const std::lock_guard<std::mutex> lock (mutex);

        // The vendor must be the ZRV51's exactly, while product 0 and a null serial match
        // anything.
        if (! plugged || vendor != DeviceProtocol::vendorId || (product != 0 && product != state.productId)
            || (serial != nullptr && serialNumber != serial))
            return nullptr;

        // Always the first interface. The lock is dropped before open(path) takes it again, so a
        // replug in between makes the path stale and the open fail.
        path = interfacePathLocked (0);
    }

    return open (path.c_str());
}

void Simulator::close (hid_device* device)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (handles.erase (device) == 0)
            return;
    }

    // Freed outside the lock; the handle is already out of the set, so no other call can reach it.
    freeDeviceInfoList (device->info);
    delete device;
}

int Simulator::write (hid_device* device, const unsigned char* data, size_t length)
{
    const std::lock_guard<std::mutex> lock (mutex);

    // An unknown handle fails without an error text, since there is no handle to store it in.
    if (! isKnownHandleLocked (device) || data == nullptr)
        return -1;

    if (! device->live)
    {
        device->lastError = L"simulated ZRV51 is unplugged";
        return -1;
    }

    // Checked after liveness, so a dead handle does not use up a pending failure.
    if (pendingWriteFailures > 0)
    {
        --pendingWriteFailures;
        device->lastError = L"simulated write failure";
        return -1;
    }

    // Logged before the checks, so malformed packets appear in the log and trace as written;
    // answerLocked then counts them.
    logPacketLocked (true, data, length);
    answerLocked (data, length);
    device->lastError = L"Success";
    // The full length is returned even when answerLocked counted the packet as bad.
    return (int) length;
}

int Simulator::read (hid_device* device, unsigned char* data, size_t length, int milliseconds)
{
    std::unique_lock<std::mutex> lock (mutex);

    if (! isKnownHandleLocked (device) || data == nullptr)
        return -1;

    // Waiting releases the mutex, so writes and control calls go on meanwhile; the handle
    // itself stays valid because its owner does not close it during its own read.
    const auto ready = [device] { return ! device->live || ! device->reports.empty(); };

    // Negative waits without limit, positive up to that many milliseconds, zero not at all; the
    // predicate guards against spurious wakeups.
    if (milliseconds < 0)
        reportsChanged.wait (lock, ready);
    else if (milliseconds > 0)
        reportsChanged.wait_for (lock, std::chrono::milliseconds (milliseconds), ready);

    // Checked before the queue, so an unplug during the wait gives -1.
    if (! device->live)
    {
        device->lastError = L"simulated ZRV51 is unplugged";
        return -1;
    }

    if (device->reports.empty())
        return 0;

    const auto report = device->reports.front();
    device->reports.pop_front();

    // A buffer shorter than the report gets its start and the rest is dropped; only the delivered
    // bytes are logged.
    const auto n = std::min (length, report.size());
    std::memcpy (data, report.data(), n);
    logPacketLocked (false, report.data(), n);
    return (int) n;
}

int Simulator::setNonBlocking (hid_device* device, bool nonBlocking)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (! isKnownHandleLocked (device))
        return -1;

    device->nonBlocking = nonBlocking;
    return 0;
}

bool Simulator::isNonBlocking (hid_device* device)
{
    const std::lock_guard<std::mutex> lock (mutex);
    return isKnownHandleLocked (device) && device->nonBlocking;
}

int Simulator::getString (hid_device* device, int which, wchar_t* text, size_t maxLength)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (! isKnownHandleLocked (device) || text == nullptr || maxLength == 0)
        return -1;

    const std::wstring value = which == 0 ? L"ZRV" : which == 1 ? L"ZRV51" : serialNumber;
    // Keeps room for the terminator: with maxLength 4, "ZRV51" becomes "ZRV".
    const auto n = std::min (value.size(), maxLength - 1);
    std::wmemcpy (text, value.c_str(), n);
    text[n] = 0;
    return 0;
}

hid_device_info* Simulator::getDeviceInfo (hid_device* device)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (! isKnownHandleLocked (device))
        return nullptr;

    // Built once from the state at the first request and kept by the handle, so later product-id
    // or serial changes do not show in it; close frees it.
    if (device->info == nullptr)
        device->info = makeInfo (device->path, DeviceProtocol::vendorId, state.productId,
                                 serialNumber, L"ZRV", L"ZRV51", device->interfaceNumber);

    return device->info;
}

const wchar_t* Simulator::getError (hid_device* device)
{
    const std::lock_guard<std::mutex> lock (mutex);

    // A null handle, used for errors outside any device, always reads as success here.
    if (device == nullptr)
        return L"Success";

    return isKnownHandleLocked (device) ? device->lastError : L"not a simulated ZRV51 handle";
}

int Simulator::failRequest (hid_device* device)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (isKnownHandleLocked (device))
        device->lastError = L"not supported by the simulated ZRV51";

    return -1;
}

//==============================================================================
void Simulator::answerLocked (const unsigned char* data, size_t length)
{
    using namespace DeviceProtocol;

    // What the device takes: its report id, the marker, a length byte that fits the
    // operation (12 bytes for set and read, 10 for query) and a checksum that matches.
    const auto op = length >= 6 ? data[5] : 0;
    // The op byte at offset 5 sets the expected size: query 10 bytes, set and read 12, anything
    // else 0, which marks the packet bad.
    const std::size_t expected = op == Op::query ? 10 : (op == Op::set || op == Op::read ? 12 : 0);

    // Longer writes pass, a full 64-byte report included, but the length byte must be the expected
    // size minus one, e.g. 11 for a set.
    if (expected == 0 || length < expected || data[0] != outputReportId || data[1] != marker
        || data[2] + 1u != expected || ! hasValidChecksum (data, length))
    {
        // A bad packet is counted and gets no reply.
        ++badPacketCount;
        return;
    }

    const auto parameterId = wordAt (data, 6);
    // The value word is read as signed, so a set stores negative numbers as sent.
    const auto value = (std::int16_t) wordAt (data, 8);
    std::vector<std::uint16_t> values;

    if (op == Op::set)
    {
        applySetLocked (parameterId, value);
    }
    else if (op == Op::read && valuesOfLocked (parameterId, values))
    {
        // The request's value is the number of values wanted and is echoed back. Example: reading
        // the firmware version with value 2 answers {id, 2, major, minor, 0}; 0 or less sends only
        // id and count.
        std::uint16_t words[5] { parameterId, (std::uint16_t) value };

        for (std::size_t i = 0; i < 3 && i < values.size() && (int) i < value; ++i)
            words[2 + i] = values[i];

        const auto reply = buildPacket (outputReportId, Op::readReply, words, 5);
        queueReportLocked (reply.data(), reply.size);
    }
    else if (op == Op::query && valuesOfLocked (parameterId, values))
    {
        const std::uint16_t words[2] { parameterId, values[0] };
        // A query answers only the first value, e.g. the noise-cancellation state without the
        // gain.
        const auto reply = buildPacket (outputReportId, Op::queryReply, words, 2);
        queueReportLocked (reply.data(), reply.size);
    }
}

bool Simulator::valuesOfLocked (std::uint16_t parameterId, std::vector<std::uint16_t>& values) const
{
    using namespace DeviceProtocol::ParameterId;

    auto w = [] (int v) { return (std::uint16_t) v; };

    switch (parameterId)
    {
        // Unknown ids return false, so reads and queries for them get no reply.
        case deviceInformation:  values = { DeviceProtocol::vendorId, state.productId, state.modelWord }; return true;
        case firmwareVersion:    values = { w (state.firmwareMajor), w (state.firmwareMinor), w (state.firmwarePatch) }; return true;
        case noiseCancellation:  values = { w (state.noiseCancellation), w (state.gain) }; return true;
        case gain:               values = { w (state.gain) }; return true;
        case monitor:            values = { w (state.monitor) }; return true;
        case enhancement:        values = { w (state.enhancement) }; return true;
        default:                 return false;
    }
}

void Simulator::applySetLocked (std::uint16_t parameterId, std::int16_t value)
{
    using namespace DeviceProtocol::ParameterId;

    // Kept for comparison, so only a real change notifies: setting gain 50 when it is already 50
    // sends nothing.
    const auto before = state;

    switch (parameterId)
    {
        case noiseCancellation:  state.noiseCancellation = value; break;
        case gain:               state.gain = value; break;
        case monitor:            state.monitor = value; break;
        case enhancement:        state.enhancement = value; break;

        // A non-zero value restores only the four settable fields to DeviceState's defaults;
        // firmware, model and product id stay.
        case restoreDefaults:
            if (value != 0)
            {
                const DeviceState defaults;
                state.noiseCancellation = defaults.noiseCancellation;
                state.gain = defaults.gain;
                state.monitor = defaults.monitor;
                state.enhancement = defaults.enhancement;
            }
            break;

        default:    // the heartbeat and ids the device does not know: nothing to store
            break;
    }

    // Only nc and gain count; monitor and enhancement change without a notification.
    if (notifyAfterHostSet && (state.noiseCancellation != before.noiseCancellation || state.gain != before.gain))
        sendNotificationLocked();
}

void Simulator::applyDeviceChangeLocked (const DeviceState& newState)
{
    // Compared before the assignment; other fields in newState are taken over without any
    // notification.
    const bool notify = newState.noiseCancellation != state.noiseCancellation || newState.gain != state.gain;
    state = newState;

    if (notify)
        sendNotificationLocked();
}

void Simulator::sendNotificationLocked()
{
    using namespace DeviceProtocol;

    // Carries both current values as id/value pairs, whichever of them changed.
    const std::uint16_t words[4] { ParameterId::noiseCancellation, (std::uint16_t) state.noiseCancellation,
                                   ParameterId::gain, (std::uint16_t) state.gain };
    const auto report = buildPacket (outputReportId, Op::notification, words, 4);
    queueReportLocked (report.data(), report.size);
}

void Simulator::queueReportLocked (const std::uint8_t* bytes, size_t length)
{
    // Zero-initialised, so short input is padded with zeros and longer input is cut to 64 bytes.
    std::array<std::uint8_t, 64> report {};
    std::memcpy (report.data(), bytes, std::min (length, report.size()));

    // Dead handles get nothing, and with no handles the report is dropped; each live handle gets
    // its own copy.
    for (auto* h : handles)
        if (h->live)
            h->reports.push_back (report);

    reportsChanged.notify_all();
}

void Simulator::logPacketLocked (bool toDevice, const std::uint8_t* bytes, size_t length)
{
    LoggedPacket p;
    p.timeMs = millisecondsSinceStart();
    p.toDevice = toDevice;
    p.bytes.assign (bytes, bytes + length);

    if (traceFile != nullptr)
    {
        auto used = p.bytes;

        // Only the trace drops trailing zeros, so a 64-byte report shows up to its last non-zero
        // byte; the log keeps every byte.
        while (! used.empty() && used.back() == 0)
            used.pop_back();

        std::fprintf (traceFile, "%lld %c %s\n", (long long) p.timeMs, toDevice ? '>' : '<', toHex (used).c_str());
        // Flushed per line so another process can follow the trace while the simulator runs.
        std::fflush (traceFile);
    }

    packetLog.push_back (std::move (p));
}

//==============================================================================
void Simulator::setPlugged (bool shouldBePlugged)
{
    const std::lock_guard<std::mutex> lock (mutex);

    // A repeated plug or unplug changes nothing, so the generation moves only on a real replug.
    if (plugged == shouldBePlugged)
        return;

    plugged = shouldBePlugged;

    if (plugged)
    {
        ++plugGeneration;   // a replugged device shows up under new paths
        return;
    }

    // Handles are marked dead but kept; their error text is set on their next read or write.
    for (auto* h : handles)
    {
        h->live = false;
        h->reports.clear();
    }

    reportsChanged.notify_all();
}

//==============================================================================
// The control API of SimulatedZrv51.h.
namespace
{
    template <typename Fn>
    auto withLock (Fn&& fn)
    {
        auto& sim = Simulator::get();
        // Holds the main mutex for the whole call, so fn may use any Locked member but must not
        // call anything that takes the mutex again.
        const std::lock_guard<std::mutex> lock (sim.mutex);
        return fn (sim);
    }
}

void reset (const DeviceState& state)            { withLock ([&] (Simulator& s) { s.resetLocked (state); }); }
// These call straight through because the methods they use take the locks themselves.
void configureFromEnvironment()                  { Simulator::get().configureFromEnvironment(); }
bool runControlLine (const std::string& line)    { return Simulator::get().runControlLine (line); }
void plug()                                      { Simulator::get().setPlugged (true); }
void unplug()                                    { Simulator::get().setPlugged (false); }
bool isPlugged()                                 { return withLock ([] (Simulator& s) { return s.plugged; }); }
// Negative counts become 0; a new count replaces any pending one rather than adding to it.
void failNextOpens (int count)                   { withLock ([=] (Simulator& s) { s.pendingOpenFailures = std::max (0, count); }); }
void failNextWrites (int count)                  { withLock ([=] (Simulator& s) { s.pendingWriteFailures = std::max (0, count); }); }
void setNotifyAfterHostSet (bool shouldNotify)   { withLock ([=] (Simulator& s) { s.notifyAfterHostSet = shouldNotify; }); }
void setProductId (std::uint16_t productId)      { withLock ([=] (Simulator& s) { s.state.productId = productId; }); }
// Clamped below at 1; the new count applies to enumeration and open at once, without a replug.
void setInterfaceCount (int count)               { withLock ([=] (Simulator& s) { s.interfaceCount = std::max (1, count); }); }
void setSerialNumber (const std::wstring& serial) { withLock ([&] (Simulator& s) { s.serialNumber = serial; }); }
DeviceState getState()                           { return withLock ([] (Simulator& s) { return s.state; }); }
std::vector<LoggedPacket> getPacketLog()         { return withLock ([] (Simulator& s) { return s.packetLog; }); }
void clearPacketLog()                            { withLock ([] (Simulator& s) { s.packetLog.clear(); }); }
int getBadPacketCount()                          { return withLock ([] (Simulator& s) { return s.badPacketCount; }); }
int getOpenHandleCount()                         { return withLock ([] (Simulator& s) { return (int) s.handles.size(); }); }
int getUnfreedEnumerationCount()                 { return withLock ([] (Simulator& s) { return (int) s.enumerations.size(); }); }
// Built with the current generation, so the path goes stale after the next replug or reset.
std::string getInterfacePath (int number)        { return withLock ([=] (Simulator& s) { return s.interfacePathLocked (number); }); }

void injectReport (const std::vector<std::uint8_t>& bytes)
{
    // Queued like a device reply: it reaches only live handles and is not checked for validity.
    withLock ([&] (Simulator& s) { s.queueReportLocked (bytes.data(), bytes.size()); });
}

void changeOnDevice (int noiseCancellation, int gain)
{
    withLock ([=] (Simulator& s)
    {
        auto newState = s.state;

        // Negative values leave a field as is; e.g. changeOnDevice(-1, 20) with gain 50 changes
        // only the gain and sends the notification.
        if (noiseCancellation >= 0)
            newState.noiseCancellation = noiseCancellation;

        if (gain >= 0)
            newState.gain = gain;

        s.applyDeviceChangeLocked (newState);
    });
}

std::vector<std::string> getOpenHandlePaths()
{
    return withLock ([] (Simulator& s)
    {
        std::vector<std::string> paths;

        for (auto* h : s.handles)
            paths.push_back (h->path);

        return paths;
    });
}

std::vector<std::vector<std::uint8_t>> getPacketsToDevice()
{
    std::vector<std::vector<std::uint8_t>> packets;

    // The lock is held only while getPacketLog copies the log; filtering works on that copy.
    for (auto& p : getPacketLog())
        if (p.toDevice)
            packets.push_back (p.bytes);

    return packets;
}

} // namespace zrv51sim
