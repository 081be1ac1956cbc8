#include "Platform.h"

#include <juce_events/juce_events.h>

#include <windows.h>
#include <shlobj.h>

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

} // namespace platform
