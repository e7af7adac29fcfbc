#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a normal build, then
# one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# CI builds from scratch: the tests share one precompiled copy of the test
# framework's headers.
"$here/scripts/build.sh" "$here/build" -DTAMBORO_PCH=ON
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

# Debug keeps the assertions and debug checks on. Line tables are enough for
# the sanitizers' reports and much cheaper to build; -O1 costs no more to build
# than -O0 and runs the instrumented tests about twice as fast.
"$here/scripts/build.sh" "$here/build-sanitize" -DTAMBORO_SANITIZE=ON -DTAMBORO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug -DTAMBORO_PCH=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs"

# A few hard kills at random moments: every data file must still parse.
"$here/scripts/soak.sh" 4 "$here/build/Tamboro"
