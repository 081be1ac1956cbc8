#pragma once

#include "update/FirmwareImage.h"
#include "update/FirmwareVersion.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace firmware
{

//==============================================================================
/**
    One transfer of a URL into a file, on a thread of its own.

    It works like the framework's download task: the target is deleted, a file is
    opened for writing with a 32768-byte buffer, then the connection is made and the
    body is copied into the file. Unlike it, connecting happens on the transfer's
    thread too, so a server that accepts and then never answers cannot hold up the
    caller: cancel() (or the destructor) ends a transfer that is connecting or
    between reads within about a second, and one that is waiting on a stalled body
    once the low-speed limit (connectTimeoutMs) gives up on it. The body is written beside the target (its name plus ".part") and takes
    the target's name only when it is complete.

    A transfer counts as "not created" when the target cannot be opened or no HTTP
    response arrives (the server cannot be reached); it counts as failed when the
    status is not 200, the body ends early, the stream reports an error, a write
    fails, the body is larger than the limit, or it was cancelled. A failed or
    cancelled transfer deletes its file, so nothing half-written or foreign is ever
    left where the image is expected.

    The limit bounds what is written, whatever the server claims: a declared length
    above it ends the transfer before any byte is written, and a body without a length
    (chunked, or one that runs on) is stopped as soon as one more byte would pass it.
    Either way the transfer logs why.

    @see downloadImage
*/
class FirmwareTransfer
{
public:
    enum class State
    {
        connecting,     ///< opening the target and waiting for the response
        notCreated,     ///< the target could not be opened or the server not reached
        transferring,   ///< a response arrived; the body is being copied
        finished        ///< done, successfully or not (see succeeded())
    };

    /** Starts the transfer. connectTimeoutMs bounds both the connection and any
        stretch in which the body moves slower than 100 bytes a second; maximumBytes
        is the largest body that is accepted. */
    FirmwareTransfer (const juce::URL& url, const juce::File& target, int connectTimeoutMs,
                      juce::int64 maximumBytes);

    /** Cancels a transfer that is still running and waits for its thread. */
    ~FirmwareTransfer();

    State getState() const noexcept                 { return state.load(); }

    /** True when finished with status 200, the whole body written and no error. */
    bool succeeded() const noexcept                 { return state.load() == State::finished && ! failed.load(); }

    /** The HTTP status of the response, or 0 before there is one. */
    int getStatusCode() const noexcept              { return statusCode.load(); }

    /** Ends the transfer as soon as the stream lets go; callable from any thread. */
    void cancel();

private:
    //==============================================================================
    class TransferThread;

    void run();
    bool copyBody (juce::FileOutputStream& out);

    /** Runs f on the stream under streamLock, so that it never overlaps cancel(). */
    template <typename Fn>
    auto withStream (Fn&& f)
    {
        const std::lock_guard<std::mutex> lock (streamLock);
        return f (*stream);
    }

    const juce::URL url;
    const juce::File target, partialFile;
    const int connectTimeoutMs;
    const juce::int64 maximumBytes;

    std::atomic<State> state { State::connecting };
    std::atomic<bool> failed { false }, cancelled { false };
    std::atomic<int> statusCode { 0 };

    std::mutex streamLock;                        // keeps cancel() apart from the other calls on the stream
    std::unique_ptr<juce::WebInputStream> stream;
    std::unique_ptr<TransferThread> thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareTransfer)
};

//==============================================================================
/** What one download run gives: whether a usable image is now stored, and the
    version read from it ("0", "0", "0" when there is none). */
struct DownloadResult
{
    bool succeeded = false;
    Version imageVersion { "0", "0", "0" };
};

/** The pauses of the download run. */
struct DownloadTiming
{
    int retryPauseMs = 500;        ///< between attempts while no transfer can be created
    int progressPauseMs = 500;     ///< between the "downloading..." lines
    int connectTimeoutMs = 10000;  ///< bounds the connection (see FirmwareTransfer)
};

/**
    Downloads the image to the target file and reads its version; the body of the
    program's download job, run on the job's thread.

    While no transfer can be created it logs "downloadtask could not be created" and
    tries again after a pause; while the transfer runs it prints "downloading..." to
    standard output. It logs "downloaded ok" or "download failed", then the version as
    "x=", "y=", "z=" lines. A body shorter than the version bytes is no image: it
    counts as failed and is deleted.

    A body larger than maximumBytes is stopped and deleted and counts as failed (see
    FirmwareTransfer).

    shouldExit is asked at least every 20 ms; when it gives true the run cancels its
    transfer, deletes the partial file and gives an empty optional (no result).
    An empty URL gives an empty optional at once.
*/
std::optional<DownloadResult> downloadImage (const juce::URL& url,
                                             const juce::File& target,
                                             const std::function<bool()>& shouldExit,
                                             const DownloadTiming& timing = {},
                                             juce::int64 maximumBytes = image::maximumDownloadSize);

} // namespace firmware
