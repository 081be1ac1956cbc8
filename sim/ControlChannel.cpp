// The control channel named by ZRV51_SIM_CONTROL: a FIFO or a regular file from which
// control lines are taken while the program runs, so a test or a person can unplug the
// simulated device, make it send reports or press its button from outside.

#include "Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrv51sim
{

namespace
{
    // How often the reader looks for a missing file, new lines in a file, or a stop
    // request: short enough for a test, rare enough to cost nothing.
    constexpr int pollIntervalMs = 20;
}

void ControlChannel::run()
{
    int fd = -1;
    bool isFifo = false;
    off_t offset = 0;
    std::string pending;
    char buffer[4096];

    while (! stopRequested)
    {
        if (fd < 0)
        {
            struct stat info {};

            if (::stat (path.c_str(), &info) == 0)
            {
                isFifo = S_ISFIFO (info.st_mode);
                // A FIFO is opened for writing too, so it never reads as ended when the
                // writers come and go, and opening it does not block.
                fd = ::open (path.c_str(), (isFifo ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
                offset = 0;
                pending.clear();
            }

            if (fd < 0)
            {
                ::usleep (pollIntervalMs * 1000);
                continue;
            }
        }

        if (isFifo)
        {
            pollfd p { fd, POLLIN, 0 };

            if (::poll (&p, 1, pollIntervalMs) > 0 && (p.revents & POLLIN) != 0)
            {
                const auto n = ::read (fd, buffer, sizeof (buffer));

                if (n > 0)
                {
                    pending.append (buffer, (size_t) n);
                    runCompleteLines (pending);
                }
            }

            continue;
        }

        // A regular file is followed like "tail -f": read from its start, then take the
        // lines appended to it. A file cut shorter is read again from its start.
        struct stat info {};

        if (::fstat (fd, &info) == 0 && info.st_size < offset)
        {
            offset = 0;
            pending.clear();
        }

        const auto n = ::pread (fd, buffer, sizeof (buffer), offset);

        if (n > 0)
        {
            offset += n;
            pending.append (buffer, (size_t) n);
            runCompleteLines (pending);
        }
        else
        {
            ::usleep (pollIntervalMs * 1000);
        }
    }

    if (fd >= 0)
        ::close (fd);
}

} // namespace zrv51sim
