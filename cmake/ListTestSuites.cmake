# Run by CTest through a test program's include file: lists the program's suites and writes the
# add_test calls for them to CALDERWAVE_SUITES_FILE. Expects `executable`, CALDERWAVE_SUITE_PROPERTIES
# and CALDERWAVE_THREAD_SUITES, the list of the suites that also carry the label "threads".
execute_process(COMMAND "${executable}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${executable} could not list its tests (${result})")
endif()

# The listing names each suite at the start of a line ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."),
# then its tests indented below it. Suites and tests turned off by their name's DISABLED_ prefix
# are left out; a suite whose tests are all turned off runs nothing and is left out too.
# One suite a line; "#" starts a comment line.
file(STRINGS "${CALDERWAVE_THREAD_SUITES}" thread_suites REGEX "^[ \t]*[^# \t]")
list(TRANSFORM thread_suites STRIP)
# CTest's test files have no way to append to a property: the program's own labels are set again
# with "threads".
string(REGEX MATCH "LABELS ([^ ]+)" labels "${CALDERWAVE_SUITE_PROPERTIES}")
set(labels "${CMAKE_MATCH_1}")
# A line naming the test program stands for all its suites.
get_filename_component(program "${executable}" NAME)
list(FIND thread_suites "${program}" every_suite_threads)
if(every_suite_threads GREATER -1)
  set(every_suite_threads TRUE)
else()
  set(every_suite_threads FALSE)
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(suite "")
set(enabled FALSE)
macro(add_suite)
  if(NOT suite STREQUAL "" AND enabled)
    string(APPEND content "add_test([==[${suite}]==] [==[${executable}]==] [==[--gtest_filter=${suite}.*]==])\n"
                          "set_tests_properties([==[${suite}]==] PROPERTIES ${CALDERWAVE_SUITE_PROPERTIES})\n")
    list(FIND thread_suites "${suite}" thread_suite)
    if(thread_suite GREATER -1 OR every_suite_threads)
      string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES LABELS [==[${labels};threads]==])\n")
    endif()
  endif()
endmacro()
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" name)
  if(name STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^[^ ]")
    add_suite()
    string(REGEX REPLACE "\\.$" "" suite "${name}")
    set(enabled FALSE)
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(NOT name MATCHES "^DISABLED_")
    set(enabled TRUE)
  endif()
endforeach()
add_suite()
file(WRITE "${CALDERWAVE_SUITES_FILE}" "${content}")
