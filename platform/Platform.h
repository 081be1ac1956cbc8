#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/**
    The few operating-system services the program needs that the framework does not
    already give in the same form: the fixed pauses, the roaming application-data
    folder, a bounded read of a small file, the folder of the running executable, the
    requests to end the process, a lost display, and child processes tied to the
    program's life.

    Each function has one implementation per system, in Platform_linux.cpp and
    Platform_win32.cpp; the build picks the file. Nothing outside this folder tests
    an operating-system macro.
*/
namespace platform
{
    /** Blocks the calling thread for the given number of milliseconds. The device link
        and the panels use it for the fixed pauses of the device protocol. */
    void sleepMilliseconds (int milliseconds);

    /** The user's roaming application-data folder: where the settings file, the
        downloaded firmware image and the updater's progress file live. */
    juce::File roamingAppDataFolder();

    /** What readSmallRegularFile found. */
    enum class SmallFile
    {
        read,         ///< a regular file of at most the given size; its bytes were read
        missing,      ///< nothing of that name
        notRegular,   ///< a folder, a FIFO, a device or a socket: not opened for reading
        tooLarge,     ///< a regular file larger than the given size: not read
        unreadable    ///< there, but it could not be opened or read
    };

    /** Reads a whole file, but only a regular one of at most maxBytes bytes, into content.
        Opening never waits (a FIFO does not block the caller until a writer comes), and no
        more than maxBytes + 1 bytes are ever read, so a file that grows meanwhile is
        still refused as too large. content is left empty unless the result is read. */
    SmallFile readSmallRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& content);

    /** The folder that holds the running executable. */
    juce::File executableFolder();

    /** Arranges for onRequest to run on the message thread when the system asks the
        process to end (SIGTERM, SIGINT, SIGHUP or SIGQUIT here, as a desktop logout,
        Ctrl+C, a closed terminal or Ctrl+Backslash send them; console close and logoff events on
        Windows), so that the program can shut down as if its window had been closed.
        A second request while the first is being handled ends the process at once, the
        system's way, except a repeated hangup (a terminal and its shell both send one).
        A hangup that the process was started to ignore (nohup) stays ignored. Call on
        the message thread, once the message manager exists; a second call replaces the
        callback. */
    void callOnTerminationRequest (std::function<void()> onRequest);

    /** Arranges for onLost to run when the connection to the display breaks while the
        program runs (the X server went away here; nothing on Windows, whose desktop
        does not go away under a running program). The window system cannot be used any
        more: onLost gets to save what it can without it (files, child processes), then
        the process ends with exit status 1. It runs on the thread that found the
        connection broken, normally the message thread, and a second thread that finds
        it broken meanwhile waits for the end. Call on the message thread after the
        framework has connected to the display. */
    void callOnDisplayLost (std::function<void()> onLost);

    /** The display the program uses, for a message that it cannot be opened: the X
        display named by DISPLAY here, the desktop on Windows. */
    juce::String describeDisplay();

    //==============================================================================
    /**
        A child process that cannot outlive this program.

        The program and its arguments go to the system one by one (no shell or
        command-line parser sees them); the child's standard output and error go
        nowhere. However this program ends, even killed outright, the system ends the
        child too: here the child asks the kernel for SIGKILL when its parent dies; on
        Windows it runs in a job object that is killed when the program's handle to
        it closes. Start it from a thread that lives as long as the program (the
        message thread): on Linux the parent's death is the starting thread's.
    */
    class ChildProcess
    {
    public:
        ChildProcess();

        /** Kills the child if it still runs. */
        ~ChildProcess();

        /** Starts the program (the first item) with the arguments. False when it could
            not be started; a child already started is killed first. */
        bool start (const juce::StringArray& programAndArguments);

        /** True while the started child has not ended. */
        bool isRunning();

        /** Ends the child if it still runs (on Windows with exit code 0) and waits up
            to a second for it to be gone, collecting it. */
        void kill();

    private:
        struct Native;
        std::unique_ptr<Native> native;

        JUCE_DECLARE_NON_COPYABLE (ChildProcess)
    };
}
