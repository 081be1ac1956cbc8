#include "Platform.h"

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

} // namespace platform
