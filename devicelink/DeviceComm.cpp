#include "DeviceComm.h"

#include "DeviceProtocol.h"
#include "platform/Platform.h"

#include <hidapi.h>

#include <array>
#include <cmath>
#include <cwchar>

DeviceComm::ReportCallback DeviceComm::reportCallback = nullptr;
DeviceComm::ConnectionCallback DeviceComm::connectionCallback = nullptr;

namespace
{
    bool sameSerialNumber (const wchar_t* a, const wchar_t* b) noexcept
    {
        if (a == nullptr || b == nullptr)
            return a == b;

        return std::wcscmp (a, b) == 0;
    }

    /** Opens the interface that a matching entry of the full device list names. The
        entry is looked up again in a list of just its vendor and product id, by
        interface number and serial number (by interface number alone when the entry
        has no serial number), and opened by the path found there. */
    hid_device* openInterface (const hid_device_info& entry)
    {
        hid_device* handle = nullptr;
        auto* list = hid_enumerate (entry.vendor_id, entry.product_id);

        for (auto* candidate = list; candidate != nullptr; candidate = candidate->next)
        {
            if (candidate->vendor_id != entry.vendor_id
                || candidate->product_id != entry.product_id
                || candidate->interface_number != entry.interface_number)
                continue;

            if (entry.serial_number != nullptr
                && ! sameSerialNumber (entry.serial_number, candidate->serial_number))
                continue;

            if (candidate->path != nullptr)
                handle = hid_open_path (candidate->path);

            break;
        }

        hid_free_enumeration (list);
        return handle;
    }
}

//==============================================================================
void DeviceComm::HidCloser::operator() (hid_device_* device) const noexcept
{
    hid_close (device);
}

DeviceComm::HeartTimer::~HeartTimer()
{
    stopTimer();
}

void DeviceComm::HeartTimer::timerCallback()
{
    if (owner != nullptr && owner->heartbeatValue != 0)
        owner->sendSetCommand (owner->heartbeatParameter, owner->heartbeatValue);
}

//==============================================================================
DeviceComm::DeviceComm() = default;

DeviceComm::~DeviceComm()
{
    running = false;
    stopSignal.signal();

    if (threadPool != nullptr)
    {
        threadPool->removeAllJobs (true, -1);
        threadPool.reset();
    }

    closeDevice();
    hid_exit();
    heartTimer.stopTimer();
}

void DeviceComm::startThreads()
{
    // A previous pool's jobs see the cleared flag, leave their pauses at once and return
    // before the pool is deleted. They are waited for without a time limit: the pool's
    // own deletion waits a few seconds for a job and then stops its thread by force,
    // which would leave a job that a busy machine held up cut off in the middle of its
    // work, perhaps holding a lock.
    running = false;
    stopSignal.signal();

    if (threadPool != nullptr)
        threadPool->removeAllJobs (true, -1);

    threadPool.reset();
    stopSignal.reset();

    // hidapi asks for one hid_init before several threads use it.
    hid_init();

    running = true;
    threadPool = std::make_unique<juce::ThreadPool> (2);
    threadPool->addJob ([this] { scanForDevice(); });
    threadPool->addJob ([this] { readReports(); });
}

//==============================================================================
int DeviceComm::readReport (juce::uint8* buffer)
{
    const juce::ScopedLock sl (ioLock);

    if (hidDevice == nullptr)
        return -1;

    std::fill_n (buffer, DeviceProtocol::inputReportSize, (juce::uint8) 0);
    return hid_read_timeout (hidDevice.get(), buffer, DeviceProtocol::inputReportSize, readTimeoutMs);
}

int DeviceComm::writeReport (const juce::uint8* data, size_t length)
{
    const juce::ScopedLock sl (ioLock);

    if (hidDevice == nullptr)
        return -1;

    return hid_write (hidDevice.get(), data, length);
}

juce::uint16 DeviceComm::calculateChecksum (const juce::uint8* bytes, int count)
{
    return DeviceProtocol::calculateChecksum (bytes, (size_t) juce::jmax (0, count));
}

void DeviceComm::closeDevice()
{
    const juce::ScopedLock sl (ioLock);
    hidDevice.reset();
}

bool DeviceComm::isDeviceOpen()
{
    const juce::ScopedLock sl (ioLock);
    return hidDevice != nullptr;
}

//==============================================================================
int DeviceComm::sendPacket (const juce::uint8* data, size_t length)
{
    const auto result = writeReport (data, length);

    // No device, or it is gone: the request is dropped and the scanner restores the link.
    if (result < 0)
        closeDevice();

    return result;
}

void DeviceComm::sendSetCommand (juce::uint16 parameterId, juce::int16 value)
{
    const auto packet = DeviceProtocol::makeSetPacket (parameterId, value);
    sendPacket (packet.data(), packet.size);
}

void DeviceComm::sendReadCommand (juce::uint16 parameterId, juce::int16 count)
{
    const auto packet = DeviceProtocol::makeReadPacket (parameterId, count);
    sendRequestAndPause (packet.data(), packet.size);
}

void DeviceComm::sendQueryCommand (juce::uint16 parameterId)
{
    const auto packet = DeviceProtocol::makeQueryPacket (parameterId);
    sendRequestAndPause (packet.data(), packet.size);
}

void DeviceComm::sendRequestAndPause (const juce::uint8* data, size_t length)
{
    const auto result = sendPacket (data, length);

    if (result < 0)
        return;

    // The packet's bytes in decimal, then the write's result, as two debug lines.
    juce::String bytes;

    for (size_t i = 0; i < length; ++i)
        bytes << (int) data[i] << ' ';

    juce::Logger::outputDebugString (bytes);
    juce::Logger::outputDebugString (juce::String (result));

    // Gives the device time to answer before the caller sends its next request.
    platform::sleepMilliseconds (requestPauseMs);
}

void DeviceComm::setHeartbeatValue (juce::int16 value)
{
    JUCE_ASSERT_MESSAGE_THREAD

    heartbeatParameter = DeviceProtocol::ParameterId::heartbeat;
    heartbeatValue = value;
    heartTimer.startTimer (heartbeatIntervalMs);
}

//==============================================================================
void DeviceComm::deliverReport (juce::uint16 parameterId, juce::int16 w1, juce::uint16 w2,
                                juce::int16 w3, juce::uint16 w4, juce::int16 unused)
{
    if (reportCallback != nullptr)
        reportCallback (parameterId, w1, w2, w3, w4, unused);
}

void DeviceComm::deliverConnectionState (bool connected)
{
    if (connectionCallback != nullptr)
        connectionCallback (connected);
}

//==============================================================================
bool DeviceComm::shouldKeepRunning() const noexcept
{
    if (! running.load())
        return false;

    // Also stop when our pool is being deleted while `running` is still set (a second
    // startThreads replaces the pool).
    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    return job == nullptr || ! job->shouldExit();
}

bool DeviceComm::pauseWhileRunning (int milliseconds) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    for (;;)
    {
        if (! shouldKeepRunning())
            return false;

        const auto left = end - juce::Time::getMillisecondCounterHiRes();

        if (left <= 0)
            return true;

        // Woken early only when the link stops, so destruction never waits out a whole
        // 560 ms scan pause, and an idle job costs one wake-up per pause.
        stopSignal.wait ((int) std::ceil (left));
    }
}

void DeviceComm::scanForDevice()
{
    while (shouldKeepRunning())
    {
        if (! isDeviceOpen())
            scanOnce();

        pauseWhileRunning (scanIntervalMs);
    }
}

void DeviceComm::scanOnce()
{
    auto* list = hid_enumerate (0, 0);
    bool opened = false;

    for (auto* entry = list; entry != nullptr && ! opened; entry = entry->next)
    {
        if (! DeviceProtocol::isZrv51 (entry->vendor_id, entry->product_id))
            continue;

        const juce::ScopedLock sl (ioLock);

        if (auto* handle = openInterface (*entry))
        {
            hidDevice.reset (handle);
            opened = true;
        }
    }

    hid_free_enumeration (list);
    juce::MessageManager::callAsync ([opened] { deliverConnectionState (opened); });
}

void DeviceComm::readReports()
{
    std::array<juce::uint8, DeviceProtocol::inputReportSize> buffer;

    while (shouldKeepRunning())
    {
        if (isDeviceOpen())
        {
            const juce::ScopedLock sl (readLock);
            const auto result = readReport (buffer.data());

            if (const auto words = DeviceProtocol::decodeReport (buffer.data(), result))
            {
                juce::MessageManager::callAsync ([w = *words]
                {
                    deliverReport (w.parameterId, w.w1, w.w2, w.w3, w.w4, 0);
                });
            }
        }

        pauseWhileRunning (readPauseMs);
    }
}
