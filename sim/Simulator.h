#pragma once

#include "SimulatedZrv51.h"

#include <hidapi.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

/** One open handle. hidapi declares this struct and leaves its contents to each backend;
    this is the simulated backend's. */
struct hid_device_
{
    std::string path;
    int interfaceNumber = 0;
    bool live = true;               // false once the device was unplugged or reset
    bool nonBlocking = false;
    const wchar_t* lastError = L"Success";
    std::deque<std::array<std::uint8_t, 64>> reports;   // input reports not read yet
    hid_device_info* info = nullptr;                    // made on demand by hid_get_device_info
};

namespace zrv51sim
{

/** Reads control lines from a FIFO or a file on a thread of its own. */
class ControlChannel
{
public:
    explicit ControlChannel (std::string pathToRead);
    ~ControlChannel();

private:
    void run();

    /** Runs every complete line of `pending` (a line may end in "\r\n") and keeps the
        unfinished rest. */
    static void runCompleteLines (std::string& pending);

    std::string path;
    std::atomic<bool> stopRequested { false };
    std::thread thread;
};

//==============================================================================
/** The simulated device and its hidapi side. One instance per process, made on first
    use; the member functions above the data take `mutex` themselves. */
class Simulator
{
public:
    static Simulator& get();

    //==============================================================================
    hid_device_info* enumerate (unsigned short vendor, unsigned short product);
    void freeEnumeration (hid_device_info* list);
    hid_device* open (const char* path);
    hid_device* open (unsigned short vendor, unsigned short product, const wchar_t* serial);
    void close (hid_device* device);
    int write (hid_device* device, const unsigned char* data, size_t length);
    int read (hid_device* device, unsigned char* data, size_t length, int milliseconds);
    int setNonBlocking (hid_device* device, bool nonBlocking);
    bool isNonBlocking (hid_device* device);
    int getString (hid_device* device, int which, wchar_t* text, size_t maxLength);
    hid_device_info* getDeviceInfo (hid_device* device);
    const wchar_t* getError (hid_device* device);
    int failRequest (hid_device* device);

    //==============================================================================
    void configureFromEnvironment();
    bool runControlLine (const std::string& line);
    void setPlugged (bool shouldBePlugged);
    void stopControlChannel();

    //==============================================================================
    // Everything below is used with `mutex` held, here and by the control functions of
    // SimulatedZrv51.h.
    void resetLocked (const DeviceState& state);
    bool applyEnvironmentStateLocked (const std::string& text);
    std::string interfacePathLocked (int interfaceNumber) const;
    bool isKnownHandleLocked (hid_device* device) const;
    void answerLocked (const unsigned char* data, size_t length);
    void applySetLocked (std::uint16_t parameterId, std::int16_t value);
    bool valuesOfLocked (std::uint16_t parameterId, std::vector<std::uint16_t>& values) const;
    void applyDeviceChangeLocked (const DeviceState& newState);
    void sendNotificationLocked();
    void queueReportLocked (const std::uint8_t* bytes, size_t length);
    void logPacketLocked (bool toDevice, const std::uint8_t* bytes, size_t length);
    std::int64_t millisecondsSinceStart() const;

    std::mutex mutex;
    std::condition_variable reportsChanged;
    const std::chrono::steady_clock::time_point startTime;

    DeviceState state;
    bool plugged = true;
    int plugGeneration = 1;
    int interfaceCount = 1;
    std::wstring serialNumber;
    bool notifyAfterHostSet = false;
    int pendingOpenFailures = 0;
    int pendingWriteFailures = 0;
    int badPacketCount = 0;

    std::set<hid_device*> handles;
    std::set<hid_device_info*> enumerations;
    std::vector<LoggedPacket> packetLog;
    std::FILE* traceFile = nullptr;

private:
    Simulator();

    std::mutex controlMutex;                        // guards controlChannel only
    std::unique_ptr<ControlChannel> controlChannel;
};

/** Frees a list made by enumerate (or a single entry). */
void freeDeviceInfoList (hid_device_info* list);

} // namespace zrv51sim
