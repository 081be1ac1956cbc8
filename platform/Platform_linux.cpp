#include "Platform.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

void sleepMilliseconds (int milliseconds)
{
    if (milliseconds <= 0)
        return;

    timespec remaining { milliseconds / 1000, (long) (milliseconds % 1000) * 1000000L };

    // nanosleep returns early when a signal arrives; sleep out the rest.
    while (nanosleep (&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

juce::File roamingAppDataFolder()
{
    // The framework's user application-data location (~/.config, or $XDG_CONFIG_HOME),
    // the same folder its properties files use on this system.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

SmallFile readSmallRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& content)
{
    content.reset();

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The type
    // and size are then asked of what was opened, not of the name.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? SmallFile::missing : SmallFile::unreadable;

    struct Closer { int fd; ~Closer() { ::close (fd); } } closer { fd };

    struct stat info {};

    if (::fstat (fd, &info) != 0)
        return SmallFile::unreadable;

    if (! S_ISREG (info.st_mode))
        return SmallFile::notRegular;

    if (info.st_size < 0 || (unsigned long long) info.st_size > maxBytes)
        return SmallFile::tooLarge;

    juce::MemoryBlock bytes (maxBytes + 1);
    size_t total = 0;

    while (total < bytes.getSize())
    {
        const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return SmallFile::unreadable;

        if (got == 0)
            break;

        total += (size_t) got;
    }

    if (total > maxBytes)
        return SmallFile::tooLarge;

    bytes.setSize (total);
    content = std::move (bytes);
    return SmallFile::read;
}

juce::File executableFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
}

//==============================================================================
namespace
{
    // The handler may only do async-signal-safe things: it writes the signal's number
    // into a pipe that the message loop watches (the self-pipe pattern).
    int terminationPipe[2] { -1, -1 };
    std::atomic<int> terminationRequests { 0 };

    extern "C" void onTerminationSignal (int signalNumber)
    {
        if (terminationRequests.fetch_add (1) > 0)
        {
            // Asked again while the first request is still being handled: give the
            // signal its default effect.
            ::signal (signalNumber, SIG_DFL);
            ::raise (signalNumber);
            return;
        }

        const auto savedErrno = errno;
        const auto byte = (unsigned char) signalNumber;
        [[maybe_unused]] const auto written = ::write (terminationPipe[1], &byte, 1);
        errno = savedErrno;
    }
}

void callOnTerminationRequest (std::function<void()> onRequest)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (terminationPipe[0] < 0 && ::pipe2 (terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        juce::Logger::writeToLog ("termination signals: no pipe, signals keep their default effect");
        return;
    }

    juce::LinuxEventLoop::registerFdCallback (terminationPipe[0], [callback = std::move (onRequest)] (int fd)
    {
        unsigned char byte = 0;

        while (::read (fd, &byte, 1) == 1)
        {
        }

        if (callback != nullptr)
            callback();
    });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (auto signalNumber : { SIGTERM, SIGINT })
        ::sigaction (signalNumber, &action, nullptr);
}

} // namespace platform
