#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over Tamboro's sources (or
# the files given), from a compile database of a configure-only build
# without unity batches in build-tidy/. Exits 1 when a check fires.
#   scripts/tidy.sh [-j N] [FILE...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=2
if [[ "${1:-}" == "-j" ]]; then jobs="$2"; shift 2; fi
dir="$here/build-tidy"
# Configuring is enough: the database needs no object built.
cmake -S "$here" -B "$dir" -G Ninja -DTAMBORO_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
    mapfile -t files < <(cd "$here" && find Sources Tests Benchmarks -name '*.cpp' | sort)
fi
status=0
printf '%s\n' "${files[@]}" | (cd "$here" && xargs -P "$jobs" -n 8 clang-tidy -p "$dir" --quiet) || status=1
exit "$status"
