#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

struct hid_device_;

/**
    The one link to the ZRV51: it finds the device among the HID devices, keeps one
    handle open, writes set, read and query requests, reads input reports on a worker
    thread and hands every accepted report and every link change to the message thread.

    Use it from the message thread like this:
    @code
    DeviceComm::reportCallback = handleDeviceReport;        // process-wide slots
    DeviceComm::connectionCallback = handleConnectionChanged;
    link = std::make_unique<DeviceComm>();
    link->startThreads();
    ...
    link->sendReadCommand (DeviceProtocol::ParameterId::firmwareVersion, 3);
    link->setHeartbeatValue (700);                           // 0 pauses the heartbeat
    @endcode

    Two jobs run on a pool of two threads. The scanner looks for a ZRV51 every 560 ms
    while none is open; it posts true to the connection callback each time it opens one,
    and false after every pass that opened none (so, every 560 ms while no device is
    present). The reader reads one report at a time (20 ms time-out, then a 20 ms pause)
    and posts each accepted one to the report callback. Requests are never answered
    directly: replies arrive later through the report callback, matched by parameter id.

    A request that cannot be written (no device, or the write fails) is dropped and the
    device is closed; the next scanner pass opens it again or reports false. Nothing is
    reported to the caller.

    Locks: ioLock guards the handle and every HID call on it; the reader holds readLock
    around each read and the posting of its result. readLock is always taken before
    ioLock, and senders on the message thread take only ioLock.

    Destroying the link stops both jobs (within a few tens of milliseconds), closes the
    device and shuts the HID library down.

    @see DeviceProtocol
*/
class DeviceComm
{
public:
    //==============================================================================
    /** Receives an accepted report on the message thread: parameter id (W0), W1 to W4 of
        the report, 0 where its kind does not carry them, and a sixth value that is
        always 0. */
    using ReportCallback = void (*) (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                                     juce::int16 w3, juce::uint16 w4, juce::int16 unused);

    /** Receives a link change on the message thread: true when a device was opened,
        false when a scan found none. */
    using ConnectionCallback = void (*) (bool connected);

    /** Process-wide callback slots, null until the control panel sets them. Written and
        read on the message thread only; the jobs never call them directly. */
    static ReportCallback reportCallback;
    static ConnectionCallback connectionCallback;

    //==============================================================================
    /** No device, jobs not started, heartbeat value 0, heart timer stopped. */
    DeviceComm();

    /** Stops both jobs and waits for them, closes the device, shuts the HID library
        down and stops the heart timer. */
    ~DeviceComm();

    //==============================================================================
    /** Starts the scanner and reader jobs on a new pool of two threads (deleting a
        previous pool and its jobs first). */
    void startThreads();

    /** Reads one input report into a buffer of DeviceProtocol::inputReportSize bytes,
        which is cleared first: the number of bytes read, 0 on time-out (20 ms), -1 on
        failure or when no device is open. Called by the reader job. */
    int readReport (juce::uint8* buffer);

    /** Writes one output packet: the HID write's result, -1 when no device is open. */
    int writeReport (const juce::uint8* data, size_t length);

    /** The protocol checksum over `count` bytes (0 for a null buffer).
        @see DeviceProtocol::calculateChecksum */
    static juce::uint16 calculateChecksum (const juce::uint8* bytes, int count);

    //==============================================================================
    /** Sets a parameter on the device. No log, no pause. */
    void sendSetCommand (juce::uint16 parameterId, juce::int16 value);

    /** Asks for `count` values of a parameter; the reply comes as a read-reply report.
        After a successful write it logs the packet and the write's result and blocks
        the calling thread for 60 ms. */
    void sendReadCommand (juce::uint16 parameterId, juce::int16 count);

    /** Asks for a parameter's current value; the reply comes as a query-reply report.
        Logs and pauses as sendReadCommand does. */
    void sendQueryCommand (juce::uint16 parameterId);

    /** Closes the device if one is open. */
    void closeDevice();

    /** Sets the heartbeat's value and (re)starts the 700 ms heart timer: 700 runs the
        heartbeat, 0 pauses it (the timer keeps running and sends nothing). */
    void setHeartbeatValue (juce::int16 value);

    //==============================================================================
    /** What the jobs post to the message thread: each calls its callback slot, when
        set, with the values bound at posting time. */
    static void deliverReport (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                               juce::int16 w3, juce::uint16 w4, juce::int16 unused);
    static void deliverConnectionState (bool connected);

    //==============================================================================
    /** Repeats the heartbeat request every 700 ms on the message thread. */
    class HeartTimer  : public juce::Timer
    {
    public:
        explicit HeartTimer (DeviceComm* ownerToUse) : owner (ownerToUse) {}
        ~HeartTimer() override;

        void timerCallback() override;

        DeviceComm* owner = nullptr;   // not owned; the link that holds this timer

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeartTimer)
    };

    //==============================================================================
    static constexpr int scanIntervalMs = 560;
    static constexpr int readTimeoutMs = 20;
    static constexpr int readPauseMs = 20;
    static constexpr int requestPauseMs = 60;
    static constexpr int heartbeatIntervalMs = 700;

private:
    //==============================================================================
    struct HidCloser  { void operator() (hid_device_*) const noexcept; };

    void scanForDevice();
    void readReports();
    void scanOnce();
    bool isDeviceOpen();
    bool shouldKeepRunning() const noexcept;
    bool pauseWhileRunning (int milliseconds) const;
    int sendPacket (const juce::uint8* data, size_t length);
    void sendRequestAndPause (const juce::uint8* data, size_t length);

    //==============================================================================
    std::atomic<bool> running { false };
    std::unique_ptr<hid_device_, HidCloser> hidDevice;
    juce::CriticalSection ioLock;
    juce::CriticalSection readLock;
    juce::WaitableEvent stopSignal { true };   // set while the jobs must stop; ends their pauses
    std::unique_ptr<juce::ThreadPool> threadPool;
    HeartTimer heartTimer { this };
    juce::uint16 heartbeatParameter = 0;
    juce::int16 heartbeatValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceComm)
};
