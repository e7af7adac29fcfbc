# shellcheck shell=bash
# The caller sets check, work and make_tree and reads failed (see below).
# shellcheck disable=SC2154,SC2034
# Shared by the checks' own tests (check-layers-test.sh, check-clock-test.sh):
# each sets `check` (the script under test), `work` (a scratch folder) and a
# `make_tree ROOT` that writes a small tree the check passes, then sources
# this file and calls expect_pass / expect_fail. `failed` ends up 1 when a
# case went wrong.
failed=0
# The check passes on `tree`; `what` says which tree, for the failure message.
expect_pass() {
  local tree="$1" what="$2"
  if ! "$check" "$tree" 2>"$work/out"; then
    echo "FAIL: $what: the check failed:" >&2; cat "$work/out" >&2; failed=1
  fi
}
# Plants `line` into `file` of a fresh tree; the check must fail and name it.
expect_fail() {
  local file="$1" line="$2" says="$3" tree="$work/tree$RANDOM"
  make_tree "$tree"
  mkdir -p "$(dirname "$tree/$file")"
  echo "$line" >>"$tree/$file"
  if "$check" "$tree" 2>"$work/out"; then
    echo "FAIL: $file with '$line' passed the check" >&2; failed=1
  elif ! grep -qF "$says" "$work/out"; then
    echo "FAIL: $file with '$line': expected '$says' in:" >&2; cat "$work/out" >&2; failed=1
  fi
}
