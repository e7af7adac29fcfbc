#!/usr/bin/env bash
# Fails when a test skips other than through TESTS_NEED / TESTS_MISSING
# (Tests/Support/Needs.hpp), the one path TAMBORO_TESTS_REQUIRE_ALL turns into
# a failure: a raw GTEST_SKIP for a missing tool would let CI pass without the
# test. A skip that is not about a missing tool says so where it stands, with
# a comment on its line or the line above:
#     // Not a missing tool: GTK opens one display per process.
#     GTEST_SKIP() << "GTK runs on another display in this process";
# A test whose name starts DISABLED_ (the suite's or its own) never runs
# and passes quietly, so it fails the check too. Every C and C++ file is
# read, whatever its suffix, Support/Needs.hpp too: its one skip stands in
# a macro that first fails the test when TAMBORO_TESTS_REQUIRE_ALL is set
# (`if (::testsupport::requireAll())` then GTEST_FAIL), and a skip of its
# without that failure before it fails the check like any other.
# Usage: check-skips.sh [Tests folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tests="$(cd "${1:-$here/Tests}" && pwd)"
cd "$tests"
# shellcheck disable=SC2016 # an awk program, not the shell's
find . -type f \( -name '*.[ch]' -o -name '*.[ch]pp' -o -name '*.[ch]xx' -o -name '*.cc' -o -name '*.hh' \
  -o -name '*.inl' -o -name '*.ipp' \) -print0 | sort -z |
  xargs -0 awk '
    FNR == 1 { previous = ""; inDefine = 0 }
    {
      # Within one macro of Needs.hpp: whether it failed the test under
      # TAMBORO_TESTS_REQUIRE_ALL before it skips.
      needs = FILENAME == "./Support/Needs.hpp"
      if (needs && $0 ~ /^[[:space:]]*#[[:space:]]*define/) { inDefine = 1; required = 0; failedFirst = 0 }
      if (needs && inDefine && $0 ~ /if \(::testsupport::requireAll\(\)\)/) required = 1
      if (needs && inDefine && required && $0 ~ /GTEST_FAIL\(\)/) failedFirst = 1
      sanctioned = needs && inDefine && failedFirst
      if (inDefine && $0 !~ /\\[[:space:]]*$/) inDefine = 0
      if ($0 ~ /GTEST_SKIP/ && $0 !~ /^[[:space:]]*\/\// && !sanctioned && (previous $0) !~ /Not a missing tool:/) {
        file = FILENAME; sub(/^\.\//, "", file)
        print "check-skips: " file ":" FNR ": skips without TESTS_NEED or TESTS_MISSING;" \
          " a skip that is not for a missing tool says \"// Not a missing tool: why\" where it stands" > "/dev/stderr"
        failures++
      }
      if ($0 ~ /(^|[^A-Za-z0-9_])DISABLED_/ && $0 !~ /^[[:space:]]*\/\//) {
        file = FILENAME; sub(/^\.\//, "", file)
        print "check-skips: " file ":" FNR ": a DISABLED_ test never runs; fix it, or remove it" > "/dev/stderr"
        failures++
      }
      previous = $0
    }
    END {
      if (failures > 0) {
        print "check-skips: " failures " raw skip(s) or disabled test(s)" > "/dev/stderr"
        exit 1
      }
    }' /dev/null
