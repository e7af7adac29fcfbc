# Run after a test executable is built (see TestSuites.cmake): lists its
# suites and writes their ctest tests into CTEST_FILE.
cmake_policy(VERSION 3.25)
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

# Suites that may share a process: those defined in files that start no
# display, session bus, child process or GTK, change no environment, locale
# or signal handling, and include none of the test headers that do.
# Anything else keeps a process of its own (GTK starts once per process, on
# the display of the suite that started it).
set(isolating "PrivateDisplay|XOpenDisplay|openDisplay|Xvfb|gtk_|Gtk|gdk_|Windowing|HeadlessRun|ProcessRun|dbus|DBus|fork\\(|spawn|TAMBORO_EXECUTABLE|setenv|putenv|locale|signal\\(|sigaction|AtSpi|chdir|current_path\\(")
# Sets `out` to whether `file` includes one of the isolating headers found so far.
function(includes_isolating_header file out)
  file(STRINGS "${file}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    if(line MATCHES "([^/\"]+\\.hpp)\"" AND CMAKE_MATCH_1 IN_LIST isolating_headers)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
file(GLOB headers "${TESTS_ROOT}/*/*.hpp")
set(isolating_headers "")
foreach(header IN LISTS headers)
  file(READ "${header}" text)
  if(text MATCHES "${isolating}")
    get_filename_component(name "${header}" NAME)
    list(APPEND isolating_headers "${name}")
  endif()
endforeach()
# A header that includes one of those isolates too.
foreach(pass 1 2)
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME)
    if(name IN_LIST isolating_headers)
      continue()
    endif()
    includes_isolating_header("${header}" includes_one)
    if(includes_one)
      list(APPEND isolating_headers "${name}")
    endif()
  endforeach()
endforeach()
file(STRINGS "${SOURCES_FILE}" sources)
set(pooled "")
set(alone "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  if(text MATCHES "${isolating}")
    set(isolated TRUE)
  else()
    includes_isolating_header("${source}" isolated)
  endif()
  file(STRINGS "${source}" defines REGEX "^(TYPED_)?TEST(_F|_P)?\\(")
  foreach(line IN LISTS defines)
    if(line MATCHES "^[A-Z_]+\\( *([A-Za-z0-9_]+)")
      if(isolated)
        list(APPEND alone "${CMAKE_MATCH_1}")
      else()
        list(APPEND pooled "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
endforeach()

# "Suite:cost" words: suites that cost more than their executable's others.
separate_arguments(suite_costs UNIX_COMMAND "${SUITE_COSTS}")
set(content "")
set(group "")
set(group_filter "")
set(group_size 0)
# Writes one ctest test running the suites `filter` picks. A run that
# skipped a test for a missing tool ends with 77 (Tests/Support/TestMain.cpp):
# ctest reports it as skipped, not passed.
set(labels "")
if(LABELS)
  set(labels " LABELS [=[${LABELS}]=]")
endif()
macro(write_test name filter cost)
  string(APPEND content
    "add_test([=[${name}]=] [=[${EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
    " COST ${cost} ENVIRONMENT [=[${ENVIRONMENT}]=] SKIP_RETURN_CODE 77${labels})\n")
endmacro()
# Writes one test for the suites gathered so far. Its name lists them
# ("<Target>/<A>+<B>+..."), so `ctest -R <Suite>` still picks it, and a
# failing case names itself in the output gtest prints.
macro(flush_group)
  if(group_size GREATER 0)
    write_test("${TARGET}/${group}" "${group_filter}" "${COST}")
    set(group "")
    set(group_filter "")
    set(group_size 0)
  endif()
endmacro()
string(REPLACE "\n" ";" lines "${listed}")
foreach(line IN LISTS lines)
  # Suites stand at the start of a line, "Suite." or "Prefix/Suite." with an
  # optional "# TypeParam = ..." after; their cases are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(cost ${COST})
    set(costly FALSE)
    foreach(entry IN LISTS suite_costs)
      if(entry MATCHES "^(.+):([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
        set(cost ${CMAKE_MATCH_2})
        set(costly TRUE)
      endif()
    endforeach()
    # "Prefix/Suite" (value-parameterized) and "Suite/0" (typed): the name
    # the source defines is one of the parts.
    string(REPLACE "/" ";" parts "${suite}")
    set(shares FALSE)
    foreach(part IN LISTS parts)
      if(part IN_LIST pooled)
        set(shares TRUE)
      endif()
    endforeach()
    foreach(part IN LISTS parts)
      if(part IN_LIST alone)
        set(shares FALSE)
      endif()
    endforeach()
    if(shares AND NOT costly)
      if(group_size GREATER 0)
        string(APPEND group "+")
        string(APPEND group_filter ":")
      endif()
      string(APPEND group "${suite}")
      string(APPEND group_filter "${suite}.*")
      math(EXPR group_size "${group_size} + 1")
      if(group_size GREATER_EQUAL GROUP_SIZE)
        flush_group()
      endif()
      continue()
    endif()
    # Two executables may each have a suite of one name.
    write_test("${TARGET}/${suite}" "${suite}.*" "${cost}")
  endif()
endforeach()
flush_group()
file(WRITE "${CTEST_FILE}" "${content}")
