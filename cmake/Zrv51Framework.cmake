# The framework's modules are INTERFACE libraries whose sources compile into every
# target that links them. They are compiled once here, into one static library that
# exports their include directories and definitions; every program and test links it.

set(ZRV51_JUCE_MODULES juce::juce_core juce::juce_events juce::juce_data_structures)
if(NOT ZRV51_DEVICELINK_ONLY)
    list(APPEND ZRV51_JUCE_MODULES
        juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
        # The layout engine's audio-side items (parameters, keyboard state, meters,
        # plots, the equaliser display). Each module is one object file in the
        # library, so a program that calls none of it links none of it.
        juce::juce_audio_basics juce::juce_audio_formats juce::juce_audio_processors
        juce::juce_audio_devices juce::juce_audio_utils juce::juce_dsp)
endif()

add_library(juce_deps STATIC)
target_link_libraries(juce_deps
    PRIVATE
        ${ZRV51_JUCE_MODULES}
    PUBLIC
        juce::juce_recommended_config_flags)

if(WIN32)
    # Debian's modules use the system's image and compression libraries in place of
    # their bundled copies; for Windows these come from the cross-built prefix (libpng,
    # libjpeg-turbo) and Debian's mingw-w64 zlib. Downloads go through WinINet.
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    target_link_libraries(juce_deps PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
else()
    target_link_libraries(juce_deps PUBLIC
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(juce_deps
    PUBLIC
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_CURL=1
        JUCE_WEB_BROWSER=$<IF:$<BOOL:${ZRV51_DEVICELINK_ONLY}>,0,1>
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        # No sound card is opened: MIDI and audio devices are the framework's stubs.
        JUCE_ALSA=0
        JUCE_JACK=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_STANDALONE_APPLICATION=1
        # Tests run message-thread work with MessageManager::runDispatchLoopUntil.
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_APPLICATION_NAME_STRING="ZRV51 Noise Cancellation Tool"
        JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

# The web view item's browser. On Linux the framework opens WebKitGTK and GTK at run time
# ("libwebkit2gtk-4.0.so", "libgtk-3.so"), so their headers are needed to compile it,
# but nothing links against them: the program gains no dependency on either. On Windows
# it hosts the system's web browser control (COM, through the Windows libraries that
# juce_core already links).
if(NOT ZRV51_DEVICELINK_ONLY AND NOT WIN32)
    pkg_check_modules(ZRV51_WEBKIT REQUIRED webkit2gtk-4.0 gtk+-x11-3.0)
    target_include_directories(juce_deps SYSTEM PRIVATE ${ZRV51_WEBKIT_INCLUDE_DIRS})
    target_compile_options(juce_deps PRIVATE ${ZRV51_WEBKIT_CFLAGS_OTHER})
endif()

# In an UndefinedBehaviorSanitizer build every report stops the program, and a report
# that stops it cannot be suppressed. The framework's graphics module has one finding
# of its own (tests/sanitizers/ubsan.supp): there, its index checks report and carry on,
# so the suppression file can name it; anything it does not name still stops the
# program (halt_on_error).
if(ZRV51_SANITIZE MATCHES "undefined")
    get_target_property(juce_graphics_sources juce::juce_graphics INTERFACE_SOURCES)
    foreach(source ${juce_graphics_sources})
        if(source MATCHES "juce_graphics\\.cpp$")
            set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fsanitize-recover=bounds)
        endif()
    endforeach()
endif()

# Export what the modules' interface gave this library to everyone who links it.
target_include_directories(juce_deps INTERFACE
    $<TARGET_PROPERTY:juce_deps,INCLUDE_DIRECTORIES>)
target_compile_definitions(juce_deps INTERFACE
    $<TARGET_PROPERTY:juce_deps,COMPILE_DEFINITIONS>)
set_target_properties(juce_deps PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Warnings for the project's own code (never -Werror on the framework).
add_library(zrv51_warnings INTERFACE)
target_compile_options(zrv51_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
