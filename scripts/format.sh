#!/usr/bin/env bash
# Formats Tamboro's C++ sources with .clang-format, or with --check names
# the files that differ from it and exits 1 when there are any.
#   scripts/format.sh [--check] [FILE...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=false
if [[ "${1:-}" == "--check" ]]; then check=true; shift; fi
files=("$@")
cd "$here"
if [[ ${#files[@]} -eq 0 ]]; then
    mapfile -t files < <(find Sources Tests Benchmarks \( -name '*.cpp' -o -name '*.hpp' \) | sort)
fi
jobs="$(nproc)"
if ! $check; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" clang-format -i --style=file
    exit 0
fi
# The check formats a private copy in batches (one process per file costs
# minutes) and compares it with the tree.
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp .clang-format "$copy/"
printf '%s\0' "${files[@]}" | xargs -0 cp --parents -t "$copy"
(cd "$copy" && printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" clang-format -i --style=file)
# One diff per folder, not a process per file (that cost more than the
# formatting itself).
differ=0
while IFS= read -r line; do
    [[ "$line" =~ ^Files\ (.+)\ and\ .+\ differ$ ]] || continue
    echo "${BASH_REMATCH[1]}"
    differ=1
done < <(for top in "$copy"/*/; do top="$(basename "$top")"; diff -rq "$top" "$copy/$top" || true; done)
exit "$differ"
