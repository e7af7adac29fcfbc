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
# minutes) and compares it with a plain copy of the same files, so both
# sides hold exactly the files checked: a file only on one side, or a diff
# that fails (status 2: a file it cannot read), fails the check too.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
copy="$scratch/formatted" plain="$scratch/plain"
mkdir "$copy" "$plain"
cp .clang-format "$copy/"
printf '%s\0' "${files[@]}" | xargs -0 cp --parents -t "$plain"
printf '%s\0' "${files[@]}" | xargs -0 cp --parents -t "$copy"
(cd "$copy" && printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" clang-format -i --style=file)
rm "$copy/.clang-format"
# One diff of the two trees, not a process per file (that cost more than
# the formatting itself).
differ=0
status=0
diff -rq "$plain" "$copy" >"$scratch/diff" 2>&1 || status=$?
while IFS= read -r line; do
    if [[ "$line" =~ ^Files\ "$plain"/(.+)\ and\ .+\ differ$ ]]; then
        echo "${BASH_REMATCH[1]}"
    else
        echo "format: $line" >&2
    fi
    differ=1
done <"$scratch/diff"
if ((status > 1)); then
    echo "format: diff failed (status $status)" >&2
    exit 2
fi
exit "$differ"
