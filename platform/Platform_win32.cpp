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
