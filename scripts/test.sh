#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a normal build, then
# one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

"$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

# Line tables are enough for the sanitizers' reports and much cheaper to build.
"$here/scripts/build.sh" "$here/build-sanitize" -DTAMBORO_SANITIZE=ON -DTAMBORO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs"

# A few hard kills at random moments: every data file must still parse.
"$here/scripts/soak.sh" 4 "$here/build/Tamboro"
