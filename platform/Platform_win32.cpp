#include "Platform.h"

#include <juce_events/juce_events.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace platform
{

void sleepMilliseconds (int milliseconds)
{
    if (milliseconds > 0)
        Sleep ((DWORD) milliseconds);
}

juce::File roamingAppDataFolder()
{
    WCHAR path[MAX_PATH + 256] = {};

    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE))
        return juce::File (juce::String (path));

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

SmallFile readSmallRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& content)
{
    content.reset();

    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();

        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return SmallFile::missing;

        // A folder cannot be opened this way (access denied).
        return file.isDirectory() ? SmallFile::notRegular : SmallFile::unreadable;
    }

    struct Closer { HANDLE h; ~Closer() { CloseHandle (h); } } closer { handle };

    if (GetFileType (handle) != FILE_TYPE_DISK)
        return SmallFile::notRegular;

    LARGE_INTEGER size {};

    if (! GetFileSizeEx (handle, &size))
        return SmallFile::unreadable;

    if (size.QuadPart < 0 || (unsigned long long) size.QuadPart > maxBytes)
        return SmallFile::tooLarge;

    juce::MemoryBlock bytes (maxBytes + 1);
    size_t total = 0;

    while (total < bytes.getSize())
    {
        DWORD got = 0;
        const auto wanted = (DWORD) juce::jmin ((size_t) 65536, bytes.getSize() - total);

        if (! ReadFile (handle, static_cast<char*> (bytes.getData()) + total, wanted, &got, nullptr))
            return SmallFile::unreadable;

        if (got == 0)
            break;

        total += got;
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
    std::function<void()> terminationCallback;
    LONG terminationRequests = 0;

    BOOL WINAPI onConsoleControl (DWORD controlType)
    {
        switch (controlType)
        {
            case CTRL_C_EVENT:
            case CTRL_BREAK_EVENT:
            case CTRL_CLOSE_EVENT:
            case CTRL_LOGOFF_EVENT:
            case CTRL_SHUTDOWN_EVENT:
                if (InterlockedIncrement (&terminationRequests) > 1)
                    return FALSE;    // the system's default: end the process

                juce::MessageManager::callAsync ([] { if (terminationCallback != nullptr) terminationCallback(); });
                return TRUE;

            default:
                return FALSE;
        }
    }
}

void callOnTerminationRequest (std::function<void()> onRequest)
{
    // A window's logoff and shutdown reach the framework as window messages already;
    // this covers a program started from a console.
    terminationCallback = std::move (onRequest);
    SetConsoleCtrlHandler (onConsoleControl, TRUE);
}

void callOnDisplayLost (std::function<void()>)
{
    // The desktop does not go away under a running program here; the end of a session
    // comes as a request to end (see callOnTerminationRequest).
}

juce::String describeDisplay()
{
    return "the desktop";
}

//==============================================================================
namespace
{
    /** One argument quoted the way the C run-time's command-line parser reads it back:
        backslashes count only before a quote, where they are doubled. */
    juce::String quoteArgument (const juce::String& argument)
    {
        if (argument.isNotEmpty() && ! argument.containsAnyOf (" \t\n\v\""))
            return argument;

        juce::String quoted ("\"");
        int backslashes = 0;

        for (auto c : argument)
        {
            if (c == '\\')
            {
                ++backslashes;
                continue;
            }

            if (c == '"')
                backslashes = backslashes * 2 + 1;

            quoted << juce::String::repeatedString ("\\", backslashes) << juce::String::charToString (c);
            backslashes = 0;
        }

        quoted << juce::String::repeatedString ("\\", backslashes * 2) << "\"";
        return quoted;
    }
}

struct ChildProcess::Native
{
    HANDLE process = nullptr;
    HANDLE job = nullptr;

    void close()
    {
        // Closing the last handle to the job kills whatever still runs in it.
        for (auto* handle : { &process, &job })
        {
            if (*handle != nullptr)
                CloseHandle (*handle);

            *handle = nullptr;
        }
    }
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

    juce::StringArray quoted;

    for (const auto& item : programAndArguments)
        quoted.add (quoteArgument (item));

    // CreateProcessW may write into the command line it is given.
    std::wstring commandLine (quoted.joinIntoString (" ").toWideCharPointer());

    // The job ends its processes when its last handle closes, which the system does for
    // this program when it ends, however it ends.
    auto* job = CreateJobObjectW (nullptr, nullptr);

    if (job == nullptr)
        return false;

    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;

    if (! SetInformationJobObject (job, JobObjectExtendedLimitInformation, &limits, sizeof (limits)))
    {
        CloseHandle (job);
        return false;
    }

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION info {};

    // Suspended until it is in the job, so not even its first instructions run outside.
    if (! CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info))
    {
        CloseHandle (job);
        return false;
    }

    if (! AssignProcessToJobObject (job, info.hProcess))
    {
        TerminateProcess (info.hProcess, 0);
        CloseHandle (info.hThread);
        CloseHandle (info.hProcess);
        CloseHandle (job);
        return false;
    }

    ResumeThread (info.hThread);
    CloseHandle (info.hThread);

    native->process = info.hProcess;
    native->job = job;
    return true;
}

bool ChildProcess::isRunning()
{
    return native->process != nullptr && WaitForSingleObject (native->process, 0) == WAIT_TIMEOUT;
}

void ChildProcess::kill()
{
    if (native->process == nullptr)
        return;

    if (isRunning())
    {
        TerminateProcess (native->process, 0);
        WaitForSingleObject (native->process, 1000);
    }

    native->close();
}

} // namespace platform
