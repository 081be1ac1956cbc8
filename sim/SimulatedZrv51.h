#pragma once

#include <cstdint>
#include <string>
#include <vector>

/**
    A simulated ZRV51 behind the hidapi C API.

    The library defines the hidapi functions the device link calls (hid_init, hid_exit,
    hid_enumerate, hid_free_enumeration, hid_open_path, hid_write, hid_read_timeout,
    hid_close, and the rest of the handle functions so that no call can reach a real
    hidapi with one of its handles). Tests link the static library in place of hidapi;
    the shared library, preloaded, stands in for hidapi under the shipped program.

    The device enumerates as vendor 0x7A31, product 0x0105 (or 0x0107), next to one
    foreign HID device. It answers read and query requests with input reports, stores
    what set requests set, checks every packet it receives (length, marker, checksum)
    and counts the bad ones. When its noise-cancellation state or gain changes on the
    device itself (a "set" control line, like a press of its own button), it sends the
    0x2027 notification; after a host's set it does so only when asked to.

    This header is the control side for tests, all functions thread-safe. The same
    controls are open to other processes through the environment:
    - ZRV51_SIM_STATE: start state, e.g. "fw=1.0.6,model=0x3130,nc=1,gain=57,monitor=3000,enh=1,pid=0x0105"
      (also "plugged=0", "notify=1", "interfaces=2");
    - ZRV51_SIM_TRACE: a file that gets one line per packet, "<ms since start> <'>' or '<'> <hex bytes>";
    - ZRV51_SIM_CONTROL: a FIFO or a file from which control lines are taken
      ("unplug", "plug", "report <hex bytes>", "set nc=0,gain=20", "fail-open [n]",
      "fail-write [n]", "notify-host-set on|off").
*/
namespace zrv51sim
{
    //==============================================================================
    /** What the device holds. Values are stored as the host sends them. */
    struct DeviceState
    {
        int firmwareMajor = 1;
        int firmwareMinor = 0;
        int firmwarePatch = 9;
        std::uint16_t modelWord = 0x3130;
        int noiseCancellation = 1;      // 0 off, anything else on
        int gain = 50;                  // 1 to 100
        int monitor = 3000;             // 2000 on, 3000 off
        int enhancement = 0;            // 1 on, 0 off
        std::uint16_t productId = 0x0105;
    };

    /** One packet in the log: host to device as written, device to host as delivered. */
    struct LoggedPacket
    {
        std::int64_t timeMs = 0;        // since the simulator started
        bool toDevice = true;
        std::vector<std::uint8_t> bytes;
    };

    //==============================================================================
    /** Back to a freshly plugged device with the given state: one interface, default
        serial number, no pending failures, notification after host sets off, empty log
        and queues, bad-packet count 0. Handles still open stop working (as after an
        unplug) but stay counted until closed. The environment is not read again. */
    void reset (const DeviceState& state = {});

    /** Re-reads ZRV51_SIM_STATE, ZRV51_SIM_TRACE and ZRV51_SIM_CONTROL, as at start:
        resets, applies the state, reopens the trace file and restarts the control
        channel's reader. */
    void configureFromEnvironment();

    /** Parses a state text like ZRV51_SIM_STATE's into `state`; false on any item that
        is not understood (the others are still applied). */
    bool parseState (const std::string& text, DeviceState& state);

    /** Runs one control line as the control channel would; false when not understood. */
    bool runControlLine (const std::string& line);

    //==============================================================================
    /** Unplugging makes every open handle fail its reads and writes and empties the
        device list; plugging again gives the interfaces new paths. */
    void plug();
    void unplug();
    bool isPlugged();

    /** The next `count` opens or writes fail (NULL, -1). */
    void failNextOpens (int count = 1);
    void failNextWrites (int count = 1);

    /** Queues an input report (padded with zeros or cut to 64 bytes) on every open
        handle, malformed or not. Dropped when no handle is open. */
    void injectReport (const std::vector<std::uint8_t>& bytes);

    /** Changes noise cancellation and gain as the device's own button would, sending the
        0x2027 notification when either changed. Negative values leave a field as is. */
    void changeOnDevice (int noiseCancellation, int gain);

    void setNotifyAfterHostSet (bool shouldNotify);
    void setProductId (std::uint16_t productId);

    /** How many ZRV51 interfaces enumerate (all with the same serial number). */
    void setInterfaceCount (int count);

    /** The serial number the interfaces enumerate with; empty for none. */
    void setSerialNumber (const std::wstring& serialNumber);

    //==============================================================================
    DeviceState getState();
    std::vector<LoggedPacket> getPacketLog();
    /** The packets written to the device, in order. */
    std::vector<std::vector<std::uint8_t>> getPacketsToDevice();
    void clearPacketLog();
    int getBadPacketCount();

    /** Handles opened and not yet closed, and their paths. */
    int getOpenHandleCount();
    std::vector<std::string> getOpenHandlePaths();
    /** Device lists given out by hid_enumerate and not yet freed. */
    int getUnfreedEnumerationCount();

    /** The path of a ZRV51 interface as it enumerates now. */
    std::string getInterfacePath (int interfaceNumber);

    //==============================================================================
    /** Formats bytes as the trace does: upper-case hex pairs separated by blanks. */
    std::string toHex (const std::vector<std::uint8_t>& bytes);
    /** Reads hex pairs, blanks optional; false on anything else. */
    bool parseHex (const std::string& text, std::vector<std::uint8_t>& bytes);
}
