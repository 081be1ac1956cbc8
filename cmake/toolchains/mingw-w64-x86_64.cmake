# Cross-compiling the program for 64-bit Windows with Debian's mingw-w64 (posix threads:
# the framework needs std::thread and std::mutex).
#
#   cmake -S . -B build-windows -G Ninja \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
#       [-DZRV51_WINDOWS_DEPS=<prefix made by scripts/cross-deps-windows>]
#
# Without ZRV51_WINDOWS_DEPS the first configure runs scripts/cross-deps-windows into the
# build folder. Libraries come from that prefix (libpng, libjpeg-turbo, hidapi) and from Debian's own
# mingw-w64 packages (zlib, the Windows API); the framework's modules and its CMake
# support come from the same juce-modules-source package as the Linux build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZRV51_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZRV51_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZRV51_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZRV51_MINGW_TARGET}-windres)
set(CMAKE_AR ${ZRV51_MINGW_TARGET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZRV51_MINGW_TARGET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${ZRV51_MINGW_TARGET}-strip CACHE FILEPATH "")

# Without a prefix given, make (or find) one in the build folder.
if(NOT ZRV51_WINDOWS_DEPS)
    execute_process(
        COMMAND "${CMAKE_CURRENT_LIST_DIR}/../../scripts/cross-deps-windows" "${CMAKE_BINARY_DIR}/windows-deps"
        OUTPUT_VARIABLE deps_output
        RESULT_VARIABLE deps_result)
    if(NOT deps_result EQUAL 0)
        message(FATAL_ERROR "scripts/cross-deps-windows failed")
    endif()
    string(STRIP "${deps_output}" deps_output)
    string(REGEX REPLACE ".*\n" "" deps_output "${deps_output}")
    set(ZRV51_WINDOWS_DEPS "${deps_output}" CACHE PATH "Prefix of the cross-built Windows libraries")
endif()

# Try-compiles re-read this file: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZRV51_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${ZRV51_MINGW_TARGET})
if(ZRV51_WINDOWS_DEPS)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${ZRV51_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The framework's CMake package is a host one (it is the same sources for every target).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
if(NOT JUCE_DIR)
    file(GLOB juce_config_dirs /usr/lib/*/cmake/JUCE-*)
    if(juce_config_dirs)
        list(GET juce_config_dirs 0 juce_config_dir)
        set(JUCE_DIR "${juce_config_dir}" CACHE PATH "The framework's CMake package" FORCE)
    endif()
endif()

# pkg-config sees the Windows libraries only.
set(ENV{PKG_CONFIG_LIBDIR} "${ZRV51_WINDOWS_DEPS}/lib/pkgconfig:/usr/${ZRV51_MINGW_TARGET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
