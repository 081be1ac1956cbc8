#include "Platform.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <atomic>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    bool terminationCallbackRegistered = false;

    extern "C" void onTerminationSignal (int signalNumber)
    {
        if (terminationRequests.fetch_add (1) > 0)
        {
            // One closed terminal can bring two hangups (the terminal's and the one its
            // shell passes on to its jobs): a repeated hangup is the same request.
            if (signalNumber == SIGHUP)
                return;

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

    // A second call replaces the first one's callback and starts counting afresh.
    if (terminationCallbackRegistered)
        juce::LinuxEventLoop::unregisterFdCallback (terminationPipe[0]);

    terminationRequests = 0;
    terminationCallbackRegistered = true;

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

    for (auto signalNumber : { SIGTERM, SIGINT, SIGHUP, SIGQUIT })
    {
        struct sigaction previous {};
        ::sigaction (signalNumber, nullptr, &previous);

        // Started with nohup (or so), the hangup is meant to pass the program by.
        if (signalNumber == SIGHUP && previous.sa_handler == SIG_IGN)
            continue;

        ::sigaction (signalNumber, &action, nullptr);
    }
}

//==============================================================================
namespace
{
    std::function<void()> displayLostCallback;
    std::atomic<bool> displayLost { false };

    extern "C" int onDisplayConnectionBroken (::Display*)
    {
        // Xlib calls this once the connection is gone, from whichever thread found it so.
        // It must not return (Xlib would end the process with exit()), and nothing may
        // use the display any more: the callback saves what it can, then the process
        // ends without running the framework's shutdown, which would talk to the server.
        if (displayLost.exchange (true))
        {
            for (;;)
                ::pause();
        }

        if (displayLostCallback != nullptr)
            displayLostCallback();

        std::fflush (nullptr);
        std::_Exit (1);
    }
}

void callOnDisplayLost (std::function<void()> onLost)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The framework loads Xlib itself at run time (and installs a handler of its own,
    // which only stops the message loop before Xlib exits): reach the same library
    // without loading it a second time. Without it there is no display to lose.
    auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);

    if (xlib == nullptr)
        return;

    using SetHandler = XIOErrorHandler (*) (XIOErrorHandler);

    if (auto* setHandler = reinterpret_cast<SetHandler> (::dlsym (xlib, "XSetIOErrorHandler")))
    {
        displayLostCallback = std::move (onLost);
        setHandler (onDisplayConnectionBroken);
    }

    // The framework holds the library open for as long as it uses it.
    ::dlclose (xlib);
}

juce::String describeDisplay()
{
    const auto* name = std::getenv ("DISPLAY");

    if (name == nullptr || *name == 0)
        return "the X display \":0.0\" (DISPLAY is not set)";

    return "the X display " + juce::String (name).quoted();
}

//==============================================================================
struct ChildProcess::Native
{
    pid_t pid = 0;
};

ChildProcess::ChildProcess()  : native (std::make_unique<Native>()) {}

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::start (const juce::StringArray& programAndArguments)
{
    kill();

    if (programAndArguments.isEmpty())
        return false;

    // Everything the child needs is made before the fork: between fork and exec a
    // child of a threaded program may only make async-signal-safe calls.
    std::vector<std::string> texts;

    for (const auto& item : programAndArguments)
        texts.emplace_back (item.toStdString());

    std::vector<char*> argv;

    for (auto& text : texts)
        argv.push_back (text.data());

    argv.push_back (nullptr);

    const auto parent = ::getpid();

    // A pipe closed on exec tells the parent whether the exec worked.
    int execCheck[2];

    if (::pipe2 (execCheck, O_CLOEXEC) != 0)
        return false;

    const auto pid = ::fork();

    if (pid < 0)
    {
        ::close (execCheck[0]);
        ::close (execCheck[1]);
        return false;
    }

    if (pid == 0)
    {
        ::close (execCheck[0]);

        // The kernel kills the child when the thread that started it ends, which for
        // the message thread is when this program ends, however it ends. A parent that
        // died before this line is not seen by the kernel any more: check by hand.
        ::prctl (PR_SET_PDEATHSIG, SIGKILL);

        if (::getppid() != parent)
            ::_exit (127);

        if (const auto devNull = ::open ("/dev/null", O_RDWR); devNull >= 0)
        {
            ::dup2 (devNull, STDOUT_FILENO);
            ::dup2 (devNull, STDERR_FILENO);

            if (devNull > STDERR_FILENO)
                ::close (devNull);
        }

        ::execv (argv[0], argv.data());

        const char failed = 1;
        [[maybe_unused]] const auto written = ::write (execCheck[1], &failed, 1);
        ::_exit (127);
    }

    ::close (execCheck[1]);

    char failed = 0;
    ssize_t got;

    do
        got = ::read (execCheck[0], &failed, 1);
    while (got < 0 && errno == EINTR);

    ::close (execCheck[0]);

    if (got > 0)
    {
        // exec failed (no such file, not executable): collect the child at once.
        ::waitpid (pid, nullptr, 0);
        return false;
    }

    native->pid = pid;
    return true;
}

bool ChildProcess::isRunning()
{
    if (native->pid <= 0)
        return false;

    const auto result = ::waitpid (native->pid, nullptr, WNOHANG);

    if (result == 0)
        return true;

    // Ended and collected (or not ours any more): forget it.
    native->pid = 0;
    return false;
}

void ChildProcess::kill()
{
    if (! isRunning())
        return;

    ::kill (native->pid, SIGKILL);

    // Collects the ended child, so it does not linger as a zombie.
    for (int waited = 0; waited < 1000; waited += 5)
    {
        if (::waitpid (native->pid, nullptr, WNOHANG) != 0)
            break;

        sleepMilliseconds (5);
    }

    native->pid = 0;
}

} // namespace platform
