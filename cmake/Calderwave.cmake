# Helpers shared by every source folder: one static library per top-level folder, sources found by glob.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(CALDERWAVE_SANITIZE_THREAD)
  add_compile_options(${CALDERWAVE_TSAN_FLAGS})
  add_link_options(-fsanitize=thread)
endif()

if(CALDERWAVE_SANITIZE_ADDRESS)
  add_compile_options(${CALDERWAVE_ASAN_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzzers share the AddressSanitizer tree's objects: our code there also carries libFuzzer's
# coverage hooks (the sanitizer runtime answers them in the test programs), which costs the tests
# little and saves compiling everything a third time.
if(CALDERWAVE_FUZZ)
  if(NOT CALDERWAVE_SANITIZE_ADDRESS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CALDERWAVE_FUZZ needs CALDERWAVE_SANITIZE_ADDRESS and clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Files per unity translation unit. Each unit parses JUCE's headers once (several seconds), so
# larger units compile the tree with much less work; 16 keeps one unit's memory and time modest.
set(CALDERWAVE_UNITY_BATCH 16 CACHE STRING "Source files per unity translation unit")

# calderwave_library(<target> [DEPENDS <libraries>...] [EXCLUDE <regex>])
# Builds every .cpp below the calling folder into one static library, as a unity build.
# File-local helpers must therefore have names unique within the library (a named namespace
# after the file, not an anonymous one).
function(calderwave_library target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder whose code is all in headers so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CALDERWAVE_UNITY_BATCH})
endfunction()
