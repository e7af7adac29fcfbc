#!/usr/bin/env bash
# Sets up, builds the app as users build it (with the benchmarks, so they keep
# building: all of them in one executable, AllBenchmarks, which compiles most
# of them in one batch) and runs its quick checks, then builds and runs the
# whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Every test runs: one that would skip for want of a tool or library fails
# instead, naming it (setup.sh installs them all; a test skips for a tool
# only through TESTS_NEED / TESTS_MISSING, which the suite's SkipCheck
# holds it to), and a library the tests need at build time (libatspi,
# XTest) missing stops the configure step.
export TAMBORO_TESTS_REQUIRE_ALL=1

# The sources keep the house format (.clang-format); scripts/format.sh
# applies it.
"$here/scripts/format.sh" --check

# The shell scripts pass shellcheck; every C++ file of Sources/ passes
# clang-tidy, checked over the batches of a configure of its own (about
# six CPU-minutes from a clean clone), and so do the C++ files this branch
# changed since it left main, the tests' and benchmarks' among them (on
# main, none: checking all of those would cost about as much again).
(cd "$here" && shellcheck -x scripts/*.sh .ci/run)
"$here/scripts/tidy.sh" -j "$jobs" --sources
"$here/scripts/tidy.sh" -j "$jobs" --changed

# Both builds compile each library's files in batches (TAMBORO_UNITY): about
# half the compile time of a from-scratch build. The app builds as Release,
# the type packagers build and scripts/run.sh builds for users, so a warning
# only its optimisation raises (-Werror holds for every type) stops CI too.
"$here/scripts/build.sh" "$here/build" -DTAMBORO_UNITY=ON -DCMAKE_BUILD_TYPE=Release -- tamboro AllBenchmarks \
  UxReviewRunTests SteadyAllocationTests ProbeRunTests InstallTests

# Both ctest runs fail when they find no test to run (a label or a filter
# that matches nothing would otherwise pass).
# The release build's quick run: the checks that cost minutes under the
# sanitizers for little they would find there (the UX review in its second
# look; the sanitized suite runs it in one), the install and the Debian
# packages, made from the build users install, and those that hold only at
# full speed without the sanitizers: a carried frame asks the heap for
# nothing, and the live-motion probe passes on the real app.
ctest --test-dir "$here/build" -L quick --no-tests=error --output-on-failure -j "$jobs"

# The suite runs once, in the build that checks the most: under the
# sanitizers, and in Debug so assertions and debug checks stay on (the
# standard library's own too: TAMBORO_SANITIZE defines _GLIBCXX_ASSERTIONS). (A second
# run in the normal build cost as much again.)
# Clang builds it: with the sanitizers on it compiles our code in less than
# half of GCC's time, and its instrumented tests run faster too; the app
# above stays GCC's, so both compilers' warnings keep the code clean.
# Line tables are enough for the sanitizers' reports and much cheaper to
# build. The libraries build at -O1, which runs the instrumented tests about
# twice as fast as -O0; the test files themselves build at -O0 (see
# Tests/CMakeLists.txt). TAMBORO_PCH precompiles the headers every file reads
# (the standard library's and JSON's once per library, the test framework's
# once for all tests).
"$here/scripts/build.sh" "$here/build-sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAMBORO_UNITY=ON -DTAMBORO_SANITIZE=ON -DTAMBORO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug -DTAMBORO_PCH=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
# The run itself leaves reports unsymbolized: every test process ends with a
# leak check, and matching the known library leaks against the suppressions
# would otherwise start llvm-symbolizer once per process (about a tenth of
# the run's CPU). The suppressions name libraries, so they match without it.
# Tests that fail show their output, then run again symbolized, so their
# reports name our code.
# The run also keeps ten frames of each allocation's stack (of 30) and 64 MB
# of freed memory in quarantine (of 256): the tests make and drop many
# frame-sized buffers, and the deeper stacks and the fresh pages a larger
# quarantine asks the kernel for cost about a sixth of the tests' CPU. The
# symbolized run of a failed test below keeps the full defaults.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
checks=detect_leaks=1:abort_on_error=1
sanitized_tests() {
  if ! ASAN_OPTIONS="$checks:symbolize=0:malloc_context_size=10:quarantine_size_mb=64" \
    ctest --test-dir "$here/build-sanitize" --no-tests=error --output-on-failure -j "$jobs" "$@"; then
    ASAN_OPTIONS="$checks" ctest --test-dir "$here/build-sanitize" --rerun-failed --output-on-failure -j "$jobs" || true
    exit 1
  fi
}
# The whole suite, in UTC (every test's TZ) at the real time of day.
sanitized_tests
# The whole-app suites whose results depend on the time of day (label
# "hour", listed in Tests/CMakeLists.txt) once more at a quarter to midnight.
TAMBORO_TEST_CLOCK_AT=23:45 sanitized_tests -L hour
# And one whole-app suite in a zone with a summer-time change, on the day of
# the change, half a minute before it: Berlin, 29 March 2026, 01:59:30 CET,
# when the clock goes to 03:00 CEST.
TAMBORO_TEST_TZ=Europe/Berlin TAMBORO_TEST_CLOCK_AT=1774745970 sanitized_tests -R '^ShellTests/AppIntegration$'

# A few hard kills at random moments of the app users run: every data file
# must still parse.
"$here/scripts/soak.sh" 4 "$here/build/tamboro"
