# Run after a test executable is built (see TestSuites.cmake): lists its
# suites and writes one ctest test for each into CTEST_FILE.
execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${status}):\n${errors}${listed}")
endif()

# "Suite:cost" words: suites that cost more than their executable's others.
separate_arguments(suite_costs UNIX_COMMAND "${SUITE_COSTS}")
set(content "")
string(REPLACE "\n" ";" lines "${listed}")
foreach(line IN LISTS lines)
  # Suites stand at the start of a line, "Suite." or "Prefix/Suite." with an
  # optional "# TypeParam = ..." after; their cases are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    # Two executables may each have a suite of one name.
    set(name "${TARGET}/${suite}")
    set(cost ${COST})
    foreach(entry IN LISTS suite_costs)
      if(entry MATCHES "^(.+):([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
        set(cost ${CMAKE_MATCH_2})
      endif()
    endforeach()
    string(APPEND content
      "add_test([=[${name}]=] [=[${EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
      " COST ${cost} ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
