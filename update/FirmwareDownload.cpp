#include "update/FirmwareDownload.h"

#include "update/FirmwareImage.h"

#include <iostream>

namespace firmware
{

//==============================================================================
class FirmwareTransfer::TransferThread  : public juce::Thread
{
public:
    explicit TransferThread (FirmwareTransfer& t)  : juce::Thread ("Firmware transfer"), transfer (t) {}

    void run() override    { transfer.run(); }

private:
    FirmwareTransfer& transfer;
};

//==============================================================================
FirmwareTransfer::FirmwareTransfer (const juce::URL& u, const juce::File& t, int timeoutMs, juce::int64 maxBytes)
    : url (u), target (t), partialFile (partialDownloadFile (t)),
      connectTimeoutMs (timeoutMs), maximumBytes (maxBytes)
{
    thread = std::make_unique<TransferThread> (*this);
    thread->startThread();
}

FirmwareTransfer::~FirmwareTransfer()
{
    cancel();
    thread->stopThread (-1);
}

void FirmwareTransfer::cancel()
{
    cancelled = true;

    // The framework's stream is not safe to cancel while another of its calls runs: its
    // checks of the connection read the handle that cancelling frees, without its lock.
    // So cancelling waits for the transfer thread's current call on the stream, except
    // the first connect, which the stream guards against a cancel itself (and which is
    // the call that a server that accepts and never answers can hold up).
    const std::lock_guard<std::mutex> lock (streamLock);

    if (stream != nullptr)
        stream->cancel();
}

void FirmwareTransfer::run()
{
    constexpr size_t bufferSize = 32768;

    // The body goes into a file beside the target, which takes the target's name only
    // once it is complete: the target is never there half-written.
    // A new user's roaming folder may not exist yet (on Windows it always does).
    target.getParentDirectory().createDirectory();
    target.deleteFile();
    partialFile.deleteFile();
    auto out = partialFile.createOutputStream (bufferSize);

    if (out == nullptr)
    {
        state = State::notCreated;
        return;
    }

    {
        const std::lock_guard<std::mutex> lock (streamLock);

        if (cancelled)
        {
            out.reset();
            partialFile.deleteFile();
            failed = true;
            state = State::finished;
            return;
        }

        stream = std::make_unique<juce::WebInputStream> (url, false);

        // No redirects: the image must come from the address that was checked (a
        // redirect could lead from https to plain http); a 3xx is then just not 200.
        stream->withConnectionTimeout (connectTimeoutMs)
               .withNumRedirectsToFollow (0);
    }

    // The stream's first connect needs no lock of ours (see cancel()); every later call
    // on it takes streamLock, so that it never overlaps a cancel.
    const bool connected = stream->connect (nullptr);
    const int status = connected ? withStream ([] (auto& s) { return s.getStatusCode(); }) : 0;

    if (status <= 0)
    {
        // No response at all: the server is not reachable (or the attempt was cancelled).
        out.reset();
        partialFile.deleteFile();
        failed = true;
        state = cancelled ? State::finished : State::notCreated;
        return;
    }

    statusCode = status;
    state = State::transferring;

    bool ok = status == 200 && copyBody (*out) && ! cancelled;

    out.reset();
    ok = ok && partialFile.moveFileTo (target);

    if (! ok)
        partialFile.deleteFile();

    failed = ! ok;
    state = State::finished;
}

bool FirmwareTransfer::copyBody (juce::FileOutputStream& out)
{
    constexpr int chunkSize = 32768;
    juce::HeapBlock<char> buffer (chunkSize);

    const auto contentLength = withStream ([] (auto& s) { return s.getTotalLength(); });
    const auto streamEnded = [this] { return withStream ([] (auto& s) { return s.isExhausted() || s.isError(); }); };
    juce::int64 written = 0;

    const auto refuse = [this] (const juce::String& why)
    {
        juce::Logger::writeToLog ("firmware download stopped: " + why + " (an image may have at most "
                                  + juce::String (maximumBytes) + " bytes); nothing is kept");
        return false;
    };

    if (contentLength > maximumBytes)
        return refuse ("the server announces " + juce::String (contentLength) + " bytes");

    while (! (cancelled || streamEnded()))
    {
        const auto wanted = contentLength < 0 ? (juce::int64) chunkSize
                                              : juce::jmin ((juce::int64) chunkSize, contentLength - written);
        if (wanted <= 0)
            break;

        // A read blocks until its bytes arrive, the body ends or the stream's low-speed
        // limit (connectTimeoutMs) gives up on a stalled server.
        const auto got = withStream ([&] (auto& s) { return s.isError() ? -1 : s.read (buffer.get(), (int) wanted); });

        if (got < 0 || withStream ([] (auto& s) { return s.isError(); }))
            return false;

        // Checked before the write, so the partial file never grows past the limit.
        if (got > maximumBytes - written)
            return refuse ("the body runs on past the limit");

        if (got > 0 && ! out.write (buffer.get(), (size_t) got))
            return false;

        written += got;
    }

    if (cancelled || withStream ([] (auto& s) { return s.isError(); }))
        return false;

    if (contentLength >= 0 && written != contentLength)
        return false;

    out.flush();
    return out.getStatus().wasOk();
}

//==============================================================================
namespace
{
    /** Waits up to ms milliseconds in short slices; false when told to exit meanwhile
        or when done() became true (then it returns early, true). */
    bool waitFor (int ms, const std::function<bool()>& shouldExit, const std::function<bool()>& done = {})
    {
        constexpr int slice = 20;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, ms);

        for (;;)
        {
            if (shouldExit())
                return false;

            if (done != nullptr && done())
                return true;

            const auto now = juce::Time::getMillisecondCounter();

            if (now >= end)
                return true;

            juce::Thread::sleep ((int) juce::jmin ((juce::uint32) slice, end - now));
        }
    }
}

std::optional<DownloadResult> downloadImage (const juce::URL& url,
                                             const juce::File& target,
                                             const std::function<bool()>& shouldExit,
                                             const DownloadTiming& timing,
                                             juce::int64 maximumBytes)
{
    if (url.isEmpty())
        return {};

    std::unique_ptr<FirmwareTransfer> transfer;

    // Connect, retrying while there is no transfer to be had.
    for (;;)
    {
        if (shouldExit())
            return {};

        transfer = std::make_unique<FirmwareTransfer> (url, target, timing.connectTimeoutMs, maximumBytes);

        const auto connected = [&] { return transfer->getState() != FirmwareTransfer::State::connecting; };

        while (! connected())
        {
            if (! waitFor (timing.progressPauseMs, shouldExit, connected))
                return {};    // the transfer's destructor cancels it and removes its file
        }

        if (transfer->getState() != FirmwareTransfer::State::notCreated)
            break;

        juce::Logger::writeToLog ("downloadtask could not be created\n");
        transfer.reset();

        if (! waitFor (timing.retryPauseMs, shouldExit))
            return {};
    }

    const auto finished = [&] { return transfer->getState() == FirmwareTransfer::State::finished; };

    while (! finished())
    {
        std::cout << "downloading...\n" << std::flush;

        if (! waitFor (timing.progressPauseMs, shouldExit, finished))
            return {};
    }

    DownloadResult result;
    result.succeeded = transfer->succeeded();

    if (result.succeeded)
    {
        juce::Logger::writeToLog ("downloaded ok\n");

        if (target.getSize() < image::minimumSize)
        {
            // Too short to hold a version: not an image anyone should flash.
            juce::Logger::writeToLog ("firmware image too short: " + juce::String (target.getSize()) + " bytes");
            target.deleteFile();
            result.succeeded = false;
        }
    }
    else
    {
        juce::Logger::writeToLog ("download failed\n");

        if (transfer->getStatusCode() != 200)
            juce::Logger::writeToLog ("http status " + juce::String (transfer->getStatusCode()));
    }

    result.imageVersion = readImageVersion (target);

    juce::Logger::writeToLog ("x=" + result.imageVersion.major);
    juce::Logger::writeToLog ("y=" + result.imageVersion.minor);
    juce::Logger::writeToLog ("z=" + result.imageVersion.patch);

    return result;
}

} // namespace firmware
