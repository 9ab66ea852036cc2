# Compiler settings shared by every target of the project.

# Release builds optimise at -O2: -O3 costs compile time and buys this engine nothing.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)

option(KESTO_UNITY_BUILD "Compile each floor of the engine as a few large translation units" OFF)
option(KESTO_PRECOMPILED_HEADERS "Precompile the standard and test headers once per target" ON)
option(KESTO_FUZZ "Build the coverage-guided fuzzers (clang only) in place of tests and benchmarks" OFF)

# ccache, when present, keyed on paths relative to the source tree, so that
# another clone or build folder of the same sources reuses the cache; debug
# information names the same relative paths, whichever clone built it.
find_program(KESTO_CCACHE ccache)
if(KESTO_CCACHE)
  set(kesto_ccache_launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${KESTO_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${kesto_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kesto_ccache_launcher})
  add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
  # clang writes the headers' times into a precompiled header unless told
  # not to, and then no file compiled with it is ever found in the cache
  # again. clang's precompiled header also holds the absolute path of its
  # build folder (CMake names it where ccache keeps paths as they are), so
  # with clang only the same build folder reuses the cache.
  add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

if(KESTO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTO_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  if(KESTO_SANITIZE_THREAD)
    message(FATAL_ERROR "KESTO_FUZZ and KESTO_SANITIZE_THREAD cannot be combined")
  endif()
  # Every floor is instrumented for coverage; only the fuzzers link
  # libFuzzer's main (kesto_add_fuzzer).
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(KESTO_SANITIZE ON)
endif()
if(KESTO_SANITIZE AND KESTO_SANITIZE_THREAD)
  message(FATAL_ERROR "KESTO_SANITIZE and KESTO_SANITIZE_THREAD cannot be combined")
endif()
if(KESTO_SANITIZE_THREAD)
  set(KESTO_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${KESTO_SANITIZER_FLAGS})
  add_link_options(${KESTO_SANITIZER_FLAGS})
endif()
if(KESTO_SANITIZE)
  set(KESTO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${KESTO_SANITIZER_FLAGS})
  add_link_options(${KESTO_SANITIZER_FLAGS})
endif()

# Warnings apply to the project's own targets only, never to third-party code.
function(kesto_project_target target)
  # Aggregates with default member initialisers are often built from a prefix
  # of their fields (event arguments); that is not a mistake here.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(KESTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The standard headers that most of the engine includes, compiled once per
# floor. Engine headers stay out, so that a file that forgets an include of
# the engine still fails to build.
set(KESTO_STANDARD_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <functional>
  <map> <memory> <string> <string_view> <utility> <vector>)

# One floor of the engine: a static library with the project's warnings, its
# standard headers precompiled and, in unity builds, its files compiled a few
# at a time.
function(kesto_floor target)
  kesto_project_target(${target})
  if(KESTO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${KESTO_STANDARD_HEADERS})
  endif()
  if(KESTO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()
