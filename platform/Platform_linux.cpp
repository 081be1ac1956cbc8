#include "Platform.h"

#include <cerrno>
#include <ctime>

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

juce::File executableFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
}

} // namespace platform
