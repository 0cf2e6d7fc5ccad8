# Run by CTest through a test program's include file: lists the program's suites and writes the
# add_test calls for them to CALDERWAVE_SUITES_FILE. Expects `executable` and CALDERWAVE_SUITE_PROPERTIES.
execute_process(COMMAND "${executable}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${executable} could not list its tests (${result})")
endif()

# The listing names each suite at the start of a line ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."),
# then its tests indented below it. Suites and tests turned off by their name's DISABLED_ prefix
# are left out; a suite whose tests are all turned off runs nothing and is left out too.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(suite "")
set(enabled FALSE)
macro(add_suite)
  if(NOT suite STREQUAL "" AND enabled)
    string(APPEND content "add_test([==[${suite}]==] [==[${executable}]==] [==[--gtest_filter=${suite}.*]==])\n"
                          "set_tests_properties([==[${suite}]==] PROPERTIES ${CALDERWAVE_SUITE_PROPERTIES})\n")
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
