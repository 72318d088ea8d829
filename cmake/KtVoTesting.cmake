# ktvo_add_gtest(<target> APP Core|Gui|Widgets [WITH_CORE] [DISPLAY] [SERIAL] [TIMEOUT s]
#                SOURCES ... [LIBS ...] [ISOLATE suite...])
#
# One GoogleTest binary per library, run by CTest once per suite (see
# KtVoSuiteTests.cmake; ISOLATE names suites that need a process per case,
# TIMEOUT is the ceiling of one case). The shared test main creates the Qt
# application object, gives every test its own temporary XDG folders and,
# WITH_CORE, points KtVoCore's program folder at a temporary folder. Suites
# named *Xvfb*, or all of them with DISPLAY, run on the shared X server.
find_package(GTest REQUIRED)
include(KtVoSuiteTests)

# No absolute path in a target's flags: it would make every object of a
# clone in another folder a compiler-cache miss. Paths go on the one source
# that reads them (ktvo_test_source_definitions), and Qt Test's build-folder
# define (only QFINDTESTDATA reads it, and no test uses that) is dropped.
find_package(Qt5 COMPONENTS Test REQUIRED)
get_target_property(_ktvo_qttest_defs Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
if(_ktvo_qttest_defs)
  list(FILTER _ktvo_qttest_defs EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
  set_property(TARGET Qt5::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS "${_ktvo_qttest_defs}")
endif()

# ktvo_test_source_definitions(<target> SOURCES files... DEFINITIONS defs...)
function(ktvo_test_source_definitions target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEFINITIONS" ${ARGN})
  set_property(SOURCE ${ARG_SOURCES} TARGET_DIRECTORY ${target}
    APPEND PROPERTY COMPILE_DEFINITIONS ${ARG_DEFINITIONS})
endfunction()

# The shared X server: started before the first test that needs it, stopped
# after the last one.
set(KTVO_XVFB_DISPLAY_FILE ${CMAKE_BINARY_DIR}/xvfb/display)
add_test(NAME ktvo_xvfb_start COMMAND ${CMAKE_SOURCE_DIR}/cmake/ktvo_xvfb.sh start ${KTVO_XVFB_DISPLAY_FILE})
add_test(NAME ktvo_xvfb_stop COMMAND ${CMAKE_SOURCE_DIR}/cmake/ktvo_xvfb.sh stop ${KTVO_XVFB_DISPLAY_FILE})
set_tests_properties(ktvo_xvfb_start PROPERTIES FIXTURES_SETUP ktvo_xvfb TIMEOUT 60)
set_tests_properties(ktvo_xvfb_stop PROPERTIES FIXTURES_CLEANUP ktvo_xvfb TIMEOUT 60)

# A private PulseAudio server (null sink, sine source) for the suites whose
# name contains "Pulse": they get PULSE_SERVER pointing at its socket.
set(KTVO_PULSE_DIR ${CMAKE_BINARY_DIR}/pulse)
add_test(NAME ktvo_pulse_start COMMAND ${CMAKE_SOURCE_DIR}/cmake/ktvo_pulse.sh start ${KTVO_PULSE_DIR})
add_test(NAME ktvo_pulse_stop COMMAND ${CMAKE_SOURCE_DIR}/cmake/ktvo_pulse.sh stop ${KTVO_PULSE_DIR})
set_tests_properties(ktvo_pulse_start PROPERTIES FIXTURES_SETUP ktvo_pulse TIMEOUT 60)
set_tests_properties(ktvo_pulse_stop PROPERTIES FIXTURES_CLEANUP ktvo_pulse TIMEOUT 60)

set(KTVO_TEST_COMMON_DIR ${CMAKE_SOURCE_DIR}/tests/common)
set(KTVO_TEST_OPT -O0)
# In the sanitizer trees the test code itself carries no line tables: a
# sixth less compile time for the test binaries. A report still names every
# function, and gives file and line in the code under test; the tests'
# assertions carry their own.
if(KTVO_SANITIZE OR KTVO_TSAN)
  list(APPEND KTVO_TEST_OPT -g0)
endif()

# The helpers of tests/common compile once, for every test binary (Qt Core and
# Network only); the test main compiles in each binary, which picks its kind
# of application.
add_library(ktvo_test_common STATIC
  ${KTVO_TEST_COMMON_DIR}/ktvotest.cpp ${KTVO_TEST_COMMON_DIR}/httpservice.cpp
  ${KTVO_TEST_COMMON_DIR}/sioevents.cpp ${KTVO_TEST_COMMON_DIR}/packedbody.cpp
  ${KTVO_TEST_COMMON_DIR}/unprivileged.cpp)
target_include_directories(ktvo_test_common PUBLIC ${KTVO_TEST_COMMON_DIR})
target_compile_options(ktvo_test_common PRIVATE ${KTVO_TEST_OPT})
find_package(ZLIB REQUIRED)
target_link_libraries(ktvo_test_common PUBLIC GTest::gtest GTest::gmock Qt5::Core Qt5::Network
                      PRIVATE ZLIB::ZLIB)
set_property(SOURCE ${KTVO_TEST_COMMON_DIR}/ktvotest.cpp PROPERTY COMPILE_DEFINITIONS
  KTVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KTVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
# A test binary's sources compile in batches of one translation unit each:
# they share most headers, and parsing those once per batch halves the
# compile time. A source that cannot share its unit says so with
# SKIP_UNITY_BUILD_INCLUSION.
option(KTVO_TEST_UNITY "Compile the sources of each test binary in batches" ON)
set(KTVO_TEST_UNITY_BATCH 8)

function(ktvo_add_gtest target)
  cmake_parse_arguments(ARG "WITH_CORE;DISPLAY;SERIAL" "APP;TIMEOUT" "SOURCES;LIBS;ISOLATE" ${ARGN})
  if(NOT ARG_APP)
    set(ARG_APP Core)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES} ${KTVO_TEST_COMMON_DIR}/testmain.cpp)
  target_link_libraries(${target} PRIVATE ktvo_test_common)
  ktvo_add_sanitizer_defaults(${target})
  # The test code itself builds without optimisation: under the sanitizers
  # that takes a third of the compile time of -O2, with the same checks; the
  # libraries under test keep the build's own level.
  target_compile_options(${target} PRIVATE ${KTVO_TEST_OPT})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${KTVO_TEST_UNITY})
  if(KTVO_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${KTVO_TEST_UNITY_BATCH})
    # A fixture in a source's anonymous namespace reads as one in a header
    # once the source is included into its batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock Qt5::Core Qt5::Network ${ARG_LIBS})
  if(ARG_APP STREQUAL "Widgets")
    find_package(Qt5 COMPONENTS Widgets REQUIRED)
    target_link_libraries(${target} PRIVATE Qt5::Widgets)
    target_compile_definitions(${target} PRIVATE KTVO_TEST_APP_WIDGETS=1)
  elseif(ARG_APP STREQUAL "Gui")
    target_link_libraries(${target} PRIVATE Qt5::Gui)
    target_compile_definitions(${target} PRIVATE KTVO_TEST_APP_GUI=1)
  endif()
  if(ARG_WITH_CORE)
    target_link_libraries(${target} PRIVATE KtVoCore)
    target_compile_definitions(${target} PRIVATE KTVO_TEST_WITH_CORE=1)
  endif()
  # Sanitizer options and the Qt platform come from the test main itself, so
  # child processes and a plain run of the binary behave like CTest's.
  set(_suite_flags)
  if(ARG_DISPLAY)
    list(APPEND _suite_flags DISPLAY)
  endif()
  if(ARG_SERIAL)
    list(APPEND _suite_flags SERIAL)
  endif()
  ktvo_add_suite_tests(${target} TIMEOUT ${ARG_TIMEOUT} ISOLATE ${ARG_ISOLATE} ${_suite_flags})
endfunction()
