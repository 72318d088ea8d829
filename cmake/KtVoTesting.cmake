# ktvo_add_gtest(<target> APP Core|Gui|Widgets [WITH_CORE] SOURCES ... [LIBS ...])
#
# One GoogleTest binary per library. The shared test main creates the Qt
# application object, gives every test its own temporary XDG folders and,
# WITH_CORE, points KtVoCore's program folder at a temporary folder.
find_package(GTest REQUIRED)
include(GoogleTest)

set(KTVO_TEST_COMMON_DIR ${CMAKE_SOURCE_DIR}/tests/common)

function(ktvo_add_gtest target)
  cmake_parse_arguments(ARG "WITH_CORE" "APP;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_APP)
    set(ARG_APP Core)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Everything in tests/common is shared by all test binaries (Qt Core and Network only).
  file(GLOB _common CONFIGURE_DEPENDS ${KTVO_TEST_COMMON_DIR}/*.cpp ${KTVO_TEST_COMMON_DIR}/*.h)
  add_executable(${target} ${ARG_SOURCES} ${_common})
  target_include_directories(${target} PRIVATE ${KTVO_TEST_COMMON_DIR})
  ktvo_add_sanitizer_defaults(${target})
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
  target_compile_definitions(${target} PRIVATE
    KTVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KTVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Sanitizer options and the Qt platform come from the test main itself, so
  # child processes and a plain run of the binary behave like CTest's.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${target}."
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
