// Starts the program given on the command line as a platform::ChildProcess, then waits
// to be killed. The platform tests kill it outright and watch its child.

#include "platform/Platform.h"

#include <unistd.h>

int main (int argc, char* argv[])
{
    juce::StringArray programAndArguments;

    for (int i = 1; i < argc; ++i)
        programAndArguments.add (argv[i]);

    platform::ChildProcess child;

    if (! child.start (programAndArguments))
        return 2;

    for (;;)
        ::pause();
}
