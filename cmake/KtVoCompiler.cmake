# Warnings and sanitizer flags shared by every target.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(KTVO_SANITIZE AND KTVO_TSAN)
  message(FATAL_ERROR "KTVO_SANITIZE and KTVO_TSAN cannot be combined")
endif()

# Sanitizer builds keep line tables only (-g1): their reports still give file
# and line, at three quarters of the compile time of full debug information.
# They compile without optimisation (-O0): every check stays (at -O0 none of
# the accesses they watch is optimised away), and the project's own code is a
# small part of what their tests run (Qt, the loader and the checkers'
# runtimes are most of it). Against -O1 the AddressSanitizer tree compiles in
# a fifth less time and its tests take a few per cent more; the ThreadSanitizer
# stages' targets a sixth less. The release tree measures speed.
if((KTVO_SANITIZE OR KTVO_TSAN) AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  set(_ktvo_olevel -O0)
  foreach(_lang C CXX)
    string(REPLACE "-O2" "${_ktvo_olevel}" CMAKE_${_lang}_FLAGS_RELWITHDEBINFO
                   "${CMAKE_${_lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
  add_compile_options(-g1)
endif()

# Code that works per pixel or per sample while the tests run keeps -O1 where
# the rest of its tree compiles at -O0 (the RTC engine stand-in draws every
# frame it sends: at -O0 it alone took a sixth of a scene's CPU). Such a
# target compiles without the shared precompiled headers, which are -O0.
function(ktvo_keep_optimised target)
  if(_ktvo_olevel STREQUAL "-O0")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

if(KTVO_SANITIZE)
  # vptr checks report false positives across shared libraries built with
  # hidden visibility (Qt's typeinfo is not unique there).
  set(_ktvo_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                -fno-sanitize-recover=undefined)
  add_compile_options(${_ktvo_san})
  add_link_options(${_ktvo_san})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan_ignore.txt)
    # The stack-use-after-return check is off at run time (the runtime's
    # default; no run of ours turns it on), so its code is left out: its test
    # in every function with a local array cost compile time for nothing (a
    # sixth of the heaviest unit, a thirtieth of the whole tree).
    add_compile_options(-fsanitize-address-use-after-return=never)
  endif()
endif()

if(KTVO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# clang's trees link with lld when the machine has it: the sanitizer trees'
# sixty-odd programs and test binaries link in a fifth of the linker's CPU
# time of GNU ld.
option(KTVO_LLD "Link the clang builds with lld when it is installed" ON)
find_program(KTVO_LLD_PROGRAM ld.lld)
if(KTVO_LLD AND KTVO_LLD_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_link_options(-fuse-ld=lld)
endif()

# Every program and test binary carries the project's sanitizer defaults
# (full malloc stacks, suppressions of system libraries' one-time allocations).
function(ktvo_add_sanitizer_defaults target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
endfunction()

# ccache when the machine has it: its folder lives outside the checkout
# (/var/cache/ccache when writable, else ccache's own default), paths are taken
# relative to the checkout so another clone hits the same entries.
option(KTVO_CCACHE "Compile through ccache when it is installed" ON)
find_program(KTVO_CCACHE_PROGRAM ccache)
if(KTVO_CCACHE AND KTVO_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ccache-launch.sh.in
                 ${CMAKE_BINARY_DIR}/ccache-launch @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_BINARY_DIR}/ccache-launch)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_BINARY_DIR}/ccache-launch)
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # ccache caches compilations that use a precompiled header only so.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()
