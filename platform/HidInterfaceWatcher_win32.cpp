#include "HidInterfaceWatcher.h"

#if JUCE_WINDOWS

#include <windows.h>
#include <dbt.h>

#include <atomic>
#include <cstddef>

namespace platform
{

// The portable decoding reads the record by these numbers.
static_assert (offsetof (DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) == DeviceChangeMessage::nameOffset);
static_assert (DBT_DEVICEARRIVAL == DeviceChangeMessage::deviceArrival);
static_assert (DBT_DEVICEREMOVECOMPLETE == DeviceChangeMessage::deviceRemoveComplete);
static_assert (DBT_DEVTYP_DEVICEINTERFACE == DeviceChangeMessage::deviceInterfaceType);

namespace
{
    const char* const windowClassName = "{2FCD1C73-42E0-4EF3-8A0C-96FE38475572}";

    // GUID_DEVINTERFACE_HID (hidclass.h), the interface class of every HID interface.
    const GUID hidInterfaceClass { 0x4D1E55B2, 0xF16F, 0x11CF, { 0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30 } };

    // The listener of the live windows and how many there are: one window, unless two
    // registrations on different threads raced. A window procedure runs on the thread
    // that made its window, inside that thread's message loop.
    std::atomic<HidInterfaceListener*> windowListener { nullptr };
    std::atomic<int> liveWindows { 0 };

    LRESULT CALLBACK deviceNotificationWindowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_DEVICECHANGE)
            return DefWindowProcA (window, message, wParam, lParam);

        if (auto* listener = windowListener.load(); lParam != 0 && listener != nullptr)
            handleDeviceChangeMessage ((std::uintptr_t) wParam, reinterpret_cast<const void*> (lParam), *listener);

        return 0;
    }

    //==============================================================================
    class WindowsHidInterfaceWatcher final  : public HidInterfaceWatcher
    {
    public:
        WindowsHidInterfaceWatcher (HWND windowToUse, HDEVNOTIFY registrationToUse)
            : window (windowToUse), registration (registrationToUse)
        {
            ++liveWindows;
        }

        ~WindowsHidInterfaceWatcher() override
        {
            UnregisterDeviceNotification (registration);
            DestroyWindow (window);

            if (--liveWindows == 0)
                windowListener = nullptr;
        }

    private:
        HWND window = nullptr;
        HDEVNOTIFY registration = nullptr;

        JUCE_DECLARE_NON_COPYABLE (WindowsHidInterfaceWatcher)
    };
}

//==============================================================================
std::unique_ptr<HidInterfaceWatcher> startWatchingHidInterfaces (HidInterfaceListener& listener)
{
    const auto module = GetModuleHandleA (nullptr);

    WNDCLASSEXA windowClass {};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = deviceNotificationWindowProc;
    windowClass.hInstance = module;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH> (COLOR_WINDOW + 1);
    windowClass.lpszClassName = windowClassName;

    // The class outlives a watcher: a watch started again after one was ended finds it
    // registered already.
    if (RegisterClassExA (&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return {};

    auto* window = CreateWindowExA (0, windowClassName, nullptr, WS_POPUP, 0, 0, 0, 0,
                                    nullptr, nullptr, module, nullptr);

    if (window == nullptr)
        return {};

    ShowWindow (window, SW_HIDE);
    UpdateWindow (window);

    DEV_BROADCAST_DEVICEINTERFACE_A filter {};
    filter.dbcc_size = sizeof (filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = hidInterfaceClass;

    auto* registration = RegisterDeviceNotificationA (window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);

    if (registration == nullptr)
    {
        DestroyWindow (window);
        return {};
    }

    windowListener = &listener;
    return std::make_unique<WindowsHidInterfaceWatcher> (window, registration);
}

} // namespace platform

#endif
