# calderwave_test_suites(<target> PROPERTIES <test properties>...)
# Registers one CTest test per Google Test suite of <target>, found when CTest starts (as
# gtest_discover_tests does in its PRE_TEST mode). A process per test spent more time starting
# the instrumented programs (loading, sanitizer set-up, JUCE and V8 start-up) than many tests
# take; a suite's tests share one process, and suites still run side by side, each on its own display.
# The suites named in tests/thread-suites.txt also carry the label "threads" (see ThreadStartCheck.h).
function(calderwave_test_suites target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  string(REPLACE ";" " " properties "${ARG_PROPERTIES}")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(executable [==[$<TARGET_FILE:${target}>]==])
if(NOT EXISTS \"\${executable}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  return()
endif()
set(CALDERWAVE_THREAD_SUITES [==[${PROJECT_SOURCE_DIR}/tests/thread-suites.txt]==])
if(NOT EXISTS [==[${suites_file}]==] OR NOT [==[${suites_file}]==] IS_NEWER_THAN \"\${executable}\"
   OR NOT [==[${suites_file}]==] IS_NEWER_THAN \"\${CALDERWAVE_THREAD_SUITES}\")
  set(CALDERWAVE_SUITE_PROPERTIES [==[${properties}]==])
  set(CALDERWAVE_SUITES_FILE [==[${suites_file}]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake]==])
endif()
include([==[${suites_file}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
