# Compiler settings shared by every target of the project.

# Release builds optimise at -O2: -O3 costs compile time and buys this engine nothing.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)

find_program(KESTO_CCACHE ccache)
if(KESTO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KESTO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KESTO_CCACHE})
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
