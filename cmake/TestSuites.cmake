# Registers a test executable's tests with ctest one suite at a time.
#
# A sanitized test process costs about half a second of start-up (loading a
# large instrumented executable, the sanitizers' own set-up, the leak check
# at its end), more than most test cases take: one process per suite instead
# of one per case saves most of that, while suites still run side by side. A
# suite's test is named "<Target>/<Suite>"; the executable's --gtest_filter
# picks a single case.
#
# Suites that need no process of their own (no display, session bus, child
# process or GTK; see TestSuitesList.cmake) go eight to a test instead, named
# "<Target>/<SuiteA>+<SuiteB>+...": the output of a failing one still names
# its failed cases ("[  FAILED  ] Suite.Case").
#
#   tests_discover_suites(TARGET [COST n] [ENVIRONMENT var=value] [LABELS label])
#
# COST orders the tests of a fresh build folder (ctest keeps no timings there
# yet, as on CI): the costlier start first, so the long ones do not trail at
# the end of a parallel run. A suite named in TAMBORO_SUITE_COSTS
# ("<Target>/<Suite>=<cost>" entries) takes its cost from there. A suite
# named in TAMBORO_HOUR_SUITES ("<Target>/<Suite>" entries) is labelled
# "hour": the whole-app suites whose results depend on the time of day,
# which scripts/test.sh runs once more at a pinned hour; a name there that
# the target does not define fails the build.
set(TAMBORO_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)

function(tests_discover_suites target)
  cmake_parse_arguments(arg "" "COST;ENVIRONMENT;LABELS" "" ${ARGN})
  if(NOT DEFINED arg_COST)
    set(arg_COST 0)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  # This target's entries, as "Suite:cost" words (a list would split the
  # command below).
  set(suite_costs "")
  foreach(entry IN LISTS TAMBORO_SUITE_COSTS)
    if(entry MATCHES "^${target}/([^=]+)=([0-9]+)$")
      string(APPEND suite_costs " ${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
    endif()
  endforeach()
  string(STRIP "${suite_costs}" suite_costs)
  set(hour_suites "")
  foreach(entry IN LISTS TAMBORO_HOUR_SUITES)
    if(entry MATCHES "^${target}/(.+)$")
      string(APPEND hour_suites " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(STRIP "${hour_suites}" hour_suites)
  # The test files, read again after each build to tell which suites may
  # share a process.
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(source_paths "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
      string(APPEND source_paths "${path}\n")
    endif()
  endforeach()
  set(sources_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  file(WRITE ${sources_file} "${source_paths}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D "TARGET=${target}"
      -D "EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
      -D "CTEST_FILE=${ctest_file}"
      -D "COST=${arg_COST}"
      -D "SUITE_COSTS=${suite_costs}"
      -D "HOUR_SUITES=${hour_suites}"
      -D "ENVIRONMENT=${arg_ENVIRONMENT}"
      -D "LABELS=${arg_LABELS}"
      -D "SOURCES_FILE=${sources_file}"
      -D "TESTS_ROOT=${CMAKE_SOURCE_DIR}/Tests"
      -D "GROUP_SIZE=8"
      -P ${TAMBORO_SUITES_SCRIPT}
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # A change to the rules that write the list relinks, and so rewrites it.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TAMBORO_SUITES_SCRIPT})
  # ctest reads the list the build wrote. Without it (the target not built,
  # or its list lost) the target's tests do not drop out quietly: one test
  # in their place fails, naming the target. A run that picks tests by
  # label (the release build's quick run, which builds only some targets)
  # does not pick it.
  set(loader "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_if_built.cmake")
  file(WRITE ${loader} "if(EXISTS [=[${ctest_file}]=])\n  include([=[${ctest_file}]=])\nelse()\n"
    "  add_test([=[${target}/NoTestList]=] [=[${CMAKE_COMMAND}]=] -E echo\n"
    "    [=[${target} wrote no list of its tests: build it (its tests were not run)]=])\n"
    "  set_tests_properties([=[${target}/NoTestList]=] PROPERTIES WILL_FAIL TRUE)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${loader})
endfunction()
