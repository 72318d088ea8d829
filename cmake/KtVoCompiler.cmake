# Warnings and sanitizer flags shared by every target.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(KTVO_SANITIZE AND KTVO_TSAN)
  message(FATAL_ERROR "KTVO_SANITIZE and KTVO_TSAN cannot be combined")
endif()

if(KTVO_SANITIZE)
  # vptr checks report false positives across shared libraries built with
  # hidden visibility (Qt's typeinfo is not unique there).
  set(_ktvo_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                -fno-sanitize-recover=undefined)
  add_compile_options(${_ktvo_san})
  add_link_options(${_ktvo_san})
endif()

if(KTVO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Every program and test binary carries the project's sanitizer defaults
# (full malloc stacks, suppressions of system libraries' one-time allocations).
function(ktvo_add_sanitizer_defaults target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
endfunction()
