#!/usr/bin/env bash
# Formats Tamboro's C++ sources with .clang-format, or with --check names
# the files that differ from it and exits 1 when there are any.
#   scripts/format.sh [--check] [FILE...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=false
if [[ "${1:-}" == "--check" ]]; then check=true; shift; fi
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
    mapfile -t files < <(cd "$here" && find Sources Tests Benchmarks \( -name '*.cpp' -o -name '*.hpp' \) | sort)
fi
cd "$here"
if ! $check; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i --style=file
    exit 0
fi
differ=0
for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
        echo "$file"
        differ=1
    fi
done
exit "$differ"
