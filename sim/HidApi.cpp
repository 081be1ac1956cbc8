// The hidapi C functions, answered by the simulated ZRV51. The declarations come from
// the installed hidapi.h, so a program built against the real library finds the same
// ABI here when this library is preloaded in its place.

#include "Simulator.h"

using zrv51sim::Simulator;

// C linkage keeps these definitions under the plain hidapi symbol names, which is what lets them
// take the real library's place at link or preload time.
extern "C"
{

int HID_API_EXPORT HID_API_CALL hid_init (void)
{
    // The first call creates the simulator, which reads ZRV51_SIM_STATE, ZRV51_SIM_TRACE and
    // ZRV51_SIM_CONTROL; later calls only return it, so repeated hid_init calls change nothing and
    // always report success.
    Simulator::get();
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit (void)
{
    // Nothing is torn down: handles, device lists and the simulator itself stay as they are, so
    // tests can still inspect them afterwards.
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate (unsigned short vendor_id, unsigned short product_id)
{
    return Simulator::get().enumerate (vendor_id, product_id);
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration (struct hid_device_info* devs)
{
    Simulator::get().freeEnumeration (devs);
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open (unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    return Simulator::get().open (vendor_id, product_id, serial_number);
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path (const char* path)
{
    return Simulator::get().open (path);
}

int HID_API_EXPORT HID_API_CALL hid_write (hid_device* dev, const unsigned char* data, size_t length)
{
    return Simulator::get().write (dev, data, length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout (hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    return Simulator::get().read (dev, data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read (hid_device* dev, unsigned char* data, size_t length)
{
    auto& sim = Simulator::get();
    // hid_read has no timeout of its own, so the handle's mode picks one: 0 returns at once with 0
    // when nothing is queued, -1 waits until a report arrives or the handle dies.
    return sim.read (dev, data, length, sim.isNonBlocking (dev) ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking (hid_device* dev, int nonblock)
{
    return Simulator::get().setNonBlocking (dev, nonblock != 0);
}

// The ZRV51 has no feature reports and answers no input-report requests.
int HID_API_EXPORT HID_API_CALL hid_send_feature_report (hid_device* dev, const unsigned char*, size_t)
{
    // Always -1; the handle's error text says the request is not supported.
    return Simulator::get().failRequest (dev);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report (hid_device* dev, unsigned char*, size_t)
{
    return Simulator::get().failRequest (dev);
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report (hid_device* dev, unsigned char*, size_t)
{
    return Simulator::get().failRequest (dev);
}

void HID_API_EXPORT HID_API_CALL hid_close (hid_device* dev)
{
    Simulator::get().close (dev);
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string (hid_device* dev, wchar_t* string, size_t maxlen)
{
    // The number picks the string: 0 the manufacturer, 1 the product name, 2 the serial number,
    // cut to fit maxlen including the terminator.
    return Simulator::get().getString (dev, 0, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string (hid_device* dev, wchar_t* string, size_t maxlen)
{
    return Simulator::get().getString (dev, 1, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string (hid_device* dev, wchar_t* string, size_t maxlen)
{
    return Simulator::get().getString (dev, 2, string, maxlen);
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info (hid_device* dev)
{
    // The returned info is cached in the handle and freed by hid_close, so the caller must not
    // free it.
    return Simulator::get().getDeviceInfo (dev);
}

int HID_API_EXPORT_CALL hid_get_indexed_string (hid_device* dev, int, wchar_t*, size_t)
{
    return Simulator::get().failRequest (dev);
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error (hid_device* dev)
{
    // A null handle gives "Success"; a pointer the simulator did not open gives a fixed message
    // instead of being dereferenced.
    return Simulator::get().getError (dev);
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version (void)
{
    // Built from the installed header's macros, so the reported version matches the hidapi.h the
    // program was compiled against.
    static const hid_api_version version { HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH };
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str (void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
