#!/usr/bin/env bash
# Tests scripts/check-skips.sh: the tests and a tree that skips only through
# TESTS_NEED / TESTS_MISSING or with a marked reason pass; each planted raw
# skip fails the check and is named.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check="$here/scripts/check-skips.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Needs.hpp itself, a test that needs a tool, and a marked skip.
make_tree() {
  local root="$1"
  mkdir -p "$root"/{Support,Shell}
  echo '#define TESTS_MISSING(what) GTEST_SKIP() << what' >"$root/Support/Needs.hpp"
  printf '%s\n' 'TEST(Sway, Idles) {' '    TESTS_NEED(sway, "sway (Debian package sway)");' \
    '    // A raw GTEST_SKIP() here would let CI pass.' \
    '    // Not a missing tool: a child run checks its own zone.' \
    '    if (child) GTEST_SKIP() << "a child run";' \
    '    if (other) GTEST_SKIP() << "not ours";  // Not a missing tool: another suite owns GTK.' \
    '}' >"$root/Shell/SwayTests.cpp"
}

# shellcheck source=scripts/check-test-cases.sh
source "$here/scripts/check-test-cases.sh"

make_tree "$work/clean"
expect_pass "$work/clean" "a tree that skips through TESTS_NEED or says why"
expect_pass "$here/Tests" "the tests"

sway=Shell/SwayTests.cpp
expect_fail $sway '    if (!sway) GTEST_SKIP() << "no sway here";' "$sway:8: skips without TESTS_NEED"
expect_fail $sway 'if (!ready) { GTEST_SKIP(); }' "$sway:8: skips without TESTS_NEED"
expect_fail Support/Session.hpp '#define NEEDS_BUS() if (!bus) GTEST_SKIP() << "no bus"' \
  'Support/Session.hpp:1: skips without TESTS_NEED'
expect_fail BreakScreen/FocusTests.cpp '        GTEST_SKIP() << "no XTest";' \
  'BreakScreen/FocusTests.cpp:1: skips without TESTS_NEED'

# Every suffix is read: a header's raw skip is one too.
expect_fail Support/Session.h '#define NEEDS_BUS() if (!bus) GTEST_SKIP() << "no bus"' \
  'Support/Session.h:1: skips without TESTS_NEED'
expect_fail Shell/Idle.cc '    GTEST_SKIP() << "no sway";' 'Shell/Idle.cc:1: skips without TESTS_NEED'
expect_fail Shell/Idle.inl '    GTEST_SKIP() << "no sway";' 'Shell/Idle.inl:1: skips without TESTS_NEED'
# A disabled test, or a disabled suite, never runs.
expect_fail $sway 'TEST(Sway, DISABLED_ChecksTheBreak) {}' "$sway:8: a DISABLED_ test never runs"
expect_fail $sway 'TEST_F(DISABLED_SwayBreak, Shows) {}' "$sway:8: a DISABLED_ test never runs"
expect_fail Shell/SwayCases.hpp 'INSTANTIATE_TEST_SUITE_P(DISABLED_Sizes, SwayBreak, Values(1));' \
  'Shell/SwayCases.hpp:1: a DISABLED_ test never runs'

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "check-skips: all cases behave"
