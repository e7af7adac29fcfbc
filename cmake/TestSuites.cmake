# Registers a test executable's tests with ctest one suite at a time.
#
# A sanitized test process costs about half a second of start-up (loading a
# large instrumented executable, the sanitizers' own set-up), more than most
# test cases take: one process per suite instead of one per case saves most
# of that, while suites still run side by side. A suite's test is named
# "<Target>/<Suite>"; the executable's --gtest_filter picks a single case.
#
#   tests_discover_suites(TARGET [COST n] [ENVIRONMENT var=value])
set(TAMBORO_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)

function(tests_discover_suites target)
  cmake_parse_arguments(arg "" "COST;ENVIRONMENT" "" ${ARGN})
  if(NOT DEFINED arg_COST)
    set(arg_COST 0)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D "TARGET=${target}"
      -D "EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
      -D "CTEST_FILE=${ctest_file}"
      -D "COST=${arg_COST}"
      -D "ENVIRONMENT=${arg_ENVIRONMENT}"
      -P ${TAMBORO_SUITES_SCRIPT}
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # ctest reads the list the build wrote; before the first build there is none.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${ctest_file})
endfunction()
