// Preloaded into the shipped program, this looks up hid_register_device_notification by
// name as other code in the process would, before the program's own start: it prints
// where the name was found, sets a notification up and removes it again through what it
// found, and ends the process.

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>

namespace
{
    using Callback = void (*) (unsigned short, unsigned short, const char*, bool, void*);
    using Registration = void (*) (Callback, void*);

    void ignoreNotification (unsigned short, unsigned short, const char*, bool, void*) {}

    __attribute__ ((constructor)) void probe()
    {
        auto* program = dlopen (nullptr, RTLD_NOW);
        auto* function = program != nullptr ? dlsym (program, "hid_register_device_notification") : nullptr;

        if (function == nullptr)
        {
            std::printf ("hid_register_device_notification not found\n");
        }
        else
        {
            // Which loaded object holds it: the program, not a library beside it.
            link_map* programMap = nullptr;
            link_map* holder = nullptr;
            Dl_info where {};
            dlinfo (program, RTLD_DI_LINKMAP, &programMap);
            dladdr1 (function, &where, reinterpret_cast<void**> (&holder), RTLD_DL_LINKMAP);

            std::printf ("hid_register_device_notification found in %s\n",
                         holder != nullptr && holder == programMap ? "the program"
                                                                   : (where.dli_fname != nullptr ? where.dli_fname : "?"));

            auto* registration = reinterpret_cast<Registration> (function);
            int user = 0;
            registration (ignoreNotification, &user);
            registration (nullptr, nullptr);
            std::printf ("registered and removed\n");
        }

        std::fflush (stdout);
        _exit (0);
    }
}
