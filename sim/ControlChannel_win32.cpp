// The control channel named by ZRV51_SIM_CONTROL, for the Windows form of the simulated
// device: a regular file from which control lines are taken while the program runs
// (Windows has no FIFOs in its file system). The file is read from its start and then
// followed as lines are appended to it; a file cut shorter is read again from its start.

#include "Simulator.h"

#include <windows.h>

namespace zrv51sim
{

namespace
{
    // How often the reader looks for a missing file, new lines or a stop request.
    constexpr DWORD pollIntervalMs = 20;

    void runCompleteLines (std::string& pending)
    {
        for (auto newline = pending.find ('\n'); newline != std::string::npos; newline = pending.find ('\n'))
        {
            auto line = pending.substr (0, newline);
            pending.erase (0, newline + 1);

            if (! line.empty() && line.back() == '\r')
                line.pop_back();

            if (! Simulator::get().runControlLine (line))
                std::fprintf (stderr, "zrv51sim: control line not understood: %s\n", line.c_str());
        }
    }
}

ControlChannel::ControlChannel (std::string pathToRead)
    : path (std::move (pathToRead)),
      thread ([this] { run(); })
{
}

ControlChannel::~ControlChannel()
{
    stopRequested = true;
    thread.join();
}

void ControlChannel::run()
{
    HANDLE file = INVALID_HANDLE_VALUE;
    LONGLONG offset = 0;
    std::string pending;
    char buffer[4096];

    while (! stopRequested)
    {
        if (file == INVALID_HANDLE_VALUE)
        {
            // Shared for writing and deleting, so whoever appends the lines can go on.
            file = CreateFileA (path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            offset = 0;
            pending.clear();

            if (file == INVALID_HANDLE_VALUE)
            {
                Sleep (pollIntervalMs);
                continue;
            }
        }

        LARGE_INTEGER size {};

        if (GetFileSizeEx (file, &size) && size.QuadPart < offset)
        {
            offset = 0;
            pending.clear();
        }

        OVERLAPPED at {};
        at.Offset = (DWORD) (offset & 0xffffffff);
        at.OffsetHigh = (DWORD) (offset >> 32);
        DWORD n = 0;

        if (ReadFile (file, buffer, sizeof (buffer), &n, &at) && n > 0)
        {
            offset += n;
            pending.append (buffer, (size_t) n);
            runCompleteLines (pending);
        }
        else
        {
            Sleep (pollIntervalMs);
        }
    }

    if (file != INVALID_HANDLE_VALUE)
        CloseHandle (file);
}

} // namespace zrv51sim
