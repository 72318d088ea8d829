# ktvo_add_suite_tests(<target> TIMEOUT <s> [ISOLATE <suite>...] [DISPLAY] [SERIAL])
#
# CTest runs a test binary once per GoogleTest suite (--gtest_filter=Suite.*),
# so Qt, the sanitizer runtime and the suite's shared peers start once per
# suite instead of once per case. Suites named in ISOLATE keep one process per
# case (they leave process-wide state behind). Suites whose name contains
# "Xvfb", or every suite with DISPLAY, get the shared X server fixture.
# SERIAL suites run alone, after the parallel ones (whole programs under load).
# KtVoTestCosts.cmake gives known-long suites a COST, so CTest starts them
# first even without the cost data of an earlier run, and may split one into
# shards (CTest entries <target>.<suite>.shard<k>of<n>) that run side by side.
# The list is read from the binary when CTest starts, as gtest's PRE_TEST mode does.
set(KTVO_SUITE_DISCOVERY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KtVoSuiteDiscovery.cmake)
# Costs (and shards) of the known-long entries, read with the suite lists.
set(KTVO_SUITE_COSTS_FILE ${CMAKE_CURRENT_LIST_DIR}/KtVoTestCosts.cmake)

function(ktvo_add_suite_tests target)
  cmake_parse_arguments(ARG "DISPLAY;SERIAL" "TIMEOUT" "ISOLATE" ${ARGN})
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/ktvo_suites)
  set(_include ${_dir}/${target}_include.cmake)
  set(_list ${_dir}/${target}_suites.cmake)
  file(MAKE_DIRECTORY ${_dir})
  file(GENERATE OUTPUT ${_include} CONTENT
"set(KTVO_SUITE_BINARY \"$<TARGET_FILE:${target}>\")
set(KTVO_SUITE_TARGET \"${target}\")
set(KTVO_SUITE_OUTPUT \"${_list}\")
set(KTVO_SUITE_INCLUDE \"${_include}\")
set(KTVO_SUITE_TIMEOUT \"${ARG_TIMEOUT}\")
set(KTVO_SUITE_ISOLATE \"${ARG_ISOLATE}\")
set(KTVO_SUITE_DISPLAY \"${ARG_DISPLAY}\")
set(KTVO_SUITE_SERIAL \"${ARG_SERIAL}\")
set(KTVO_SUITE_WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
set(KTVO_XVFB_DISPLAY_FILE \"${KTVO_XVFB_DISPLAY_FILE}\")
set(KTVO_PULSE_DIR \"${KTVO_PULSE_DIR}\")
set(KTVO_SUITE_COSTS_FILE \"${KTVO_SUITE_COSTS_FILE}\")
include(\"${KTVO_SUITE_DISCOVERY_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
