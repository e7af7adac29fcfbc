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
  cat >"$root/Support/Needs.hpp" <<'EOF'
#define TESTS_MISSING(what)                       \
    do {                                          \
        if (::testsupport::requireAll())          \
            GTEST_FAIL() << "missing " << what;   \
        GTEST_SKIP() << "missing " << what;       \
    } while (0)
#define TESTS_NEED(condition, what) if (!(condition)) TESTS_MISSING(what)
EOF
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

# Needs.hpp is read too: its skip holds only after the failure that
# TAMBORO_TESTS_REQUIRE_ALL asks for.
expect_fail Support/Needs.hpp '#define TESTS_SKIP_QUIETLY(what) GTEST_SKIP() << what' \
  'Support/Needs.hpp:8: skips without TESTS_NEED'
expect_fail Support/Needs.hpp '#define TESTS_HAVE(c, what) if (!(c)) GTEST_SKIP() << what' \
  'Support/Needs.hpp:8: skips without TESTS_NEED'
# A Needs.hpp changed in place: the failure line gone, or its test turned.
expect_fail_edited() {
  local edit="$1" says="$2" tree="$work/tree$RANDOM"
  make_tree "$tree"
  sed -i "$edit" "$tree/Support/Needs.hpp"
  if "$check" "$tree" 2>"$work/out"; then
    echo "FAIL: Needs.hpp edited with '$edit' passed the check" >&2; failed=1
  elif ! grep -qF "$says" "$work/out"; then
    echo "FAIL: Needs.hpp edited with '$edit': expected '$says' in:" >&2; cat "$work/out" >&2; failed=1
  fi
}
expect_fail_edited '/GTEST_FAIL/d' 'Support/Needs.hpp:4: skips without TESTS_NEED'
expect_fail_edited 's/if (::testsupport::requireAll())/if (!::testsupport::requireAll())/' \
  'Support/Needs.hpp:5: skips without TESTS_NEED'
expect_fail_edited 's/if (::testsupport::requireAll())/if (false)/' 'Support/Needs.hpp:5: skips without TESTS_NEED'

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "check-skips: all cases behave"
