# zrv51_add_gtest (NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [OWN_DISPLAY] [TIMEOUT <s>] [LABELS <l...>])
#
# One GoogleTest binary per subsystem, registered as one CTest test. GUI tests get a
# main that starts the framework's message loop support and tolerates a bare X server
# without a window manager; they run on the display scripts/test provides, or, with
# OWN_DISPLAY (tests that drive the real pointer), on an X server of their own.
#
# In the fuzz build, and for GUI tests in the Windows build, the binary is still declared
# (so a folder may set properties on it) but is neither built by default nor registered.
function(zrv51_add_gtest)
    cmake_parse_arguments(T "GUI;OWN_DISPLAY" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    # The Windows build runs the tests that need no display (under wine).
    if(ZRV51_FUZZ OR (WIN32 AND T_GUI))
        set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
        return()
    endif()
    if(T_GUI)
        target_link_libraries(${T_NAME} PRIVATE zrv51_test_main_gui)
    else()
        target_link_libraries(${T_NAME} PRIVATE zrv51_test_main)
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock zrv51_warnings)
    if(T_OWN_DISPLAY)
        add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-own-display $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    # A debug build of the framework reports each broken rule of its own as an assertion
    # (and objects still alive at exit as leaks) on the output, and carries on: here
    # either fails the test.
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
        FAIL_REGULAR_EXPRESSION "JUCE Assertion failure|Leaked objects detected")
    if(ZRV51_SANITIZER_ENV)
        set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT ${ZRV51_SANITIZER_ENV})
    endif()
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# zrv51_add_fuzzer (NAME <name> SOURCES <files...> LIBS <targets...> [SECONDS <s>] [ARGS <args...>])
#
# A libFuzzer target (LLVMFuzzerTestOneInput). Built only in the fuzz build, where a
# bounded run of it (SECONDS, default 20) is a CTest test; elsewhere it is skipped.
if(ZRV51_FUZZ)
    add_custom_target(fuzzers)
endif()

function(zrv51_add_fuzzer)
    if(NOT ZRV51_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "NAME;SECONDS" "SOURCES;LIBS;ARGS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${F_NAME})
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} -max_total_time=${F_SECONDS} -timeout=10 ${F_ARGS})
    set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 300)
endfunction()
