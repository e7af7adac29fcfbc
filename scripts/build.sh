#!/usr/bin/env bash
# Configures and builds Tamboro into build/ (or the folder given). Arguments
# go to the configure step; those after "--" name the targets to build
# (everything when none is named).
#   scripts/build.sh [DIR] [CMAKE-ARGS...] [-- TARGETS...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$here/build}"
shift || true
configure=()
while [[ $# -gt 0 && "$1" != "--" ]]; do configure+=("$1"); shift; done
[[ $# -gt 0 ]] && shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake -S "$here" -B "$dir" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$dir" "${targets[@]}"
