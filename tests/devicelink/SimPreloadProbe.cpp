// A plain hidapi program, linked against the real HID library. Run under
// scripts/with-simulated-zrv51 it must meet the simulated ZRV51 instead: it lists the
// device, asks for the monitor switch and prints the reply.

#include "devicelink/DeviceProtocol.h"

#include <hidapi.h>

#include <cstdio>

int main()
{
    hid_init();
    auto* list = hid_enumerate (DeviceProtocol::vendorId, 0);

    if (list == nullptr)
    {
        std::printf ("no ZRV51\n");
        return 1;
    }

    std::printf ("ZRV51 0x%04X found\n", list->product_id);
    auto* device = hid_open_path (list->path);
    hid_free_enumeration (list);

    if (device == nullptr)
        return 1;

    const auto query = DeviceProtocol::makeQueryPacket (DeviceProtocol::ParameterId::monitor);
    unsigned char reply[64] {};
    const bool answered = hid_write (device, query.data(), query.size) == (int) query.size
                       && hid_read_timeout (device, reply, sizeof (reply), 1000) > 0;
    hid_close (device);
    hid_exit();

    if (! answered)
        return 1;

    std::printf ("reply");

    for (int i = 0; i < 12; ++i)
        std::printf (" %02X", reply[i]);

    std::printf ("\n");
    return 0;
}
