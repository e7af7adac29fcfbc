#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over Tamboro's sources (or
# the files given), from a compile database of a configure-only build
# without unity batches in build-tidy/. Exits 1 when a check fires.
# --changed checks only the files changed since the branch left main (a
# changed header through the file of its name), as CI does.
#   scripts/tidy.sh [-j N] [--changed | FILE...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=2
changed=false
while [[ $# -gt 0 ]]; do
    case "$1" in
        -j) jobs="$2"; shift 2 ;;
        --changed) changed=true; shift ;;
        *) break ;;
    esac
done
dir="$here/build-tidy"
# Configuring is enough: the database needs no object built.
configure() {
    cmake -S "$here" -B "$dir" -G Ninja -DTAMBORO_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
}
files=("$@")
if $changed; then
    cd "$here"
    base="$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || true)"
    if [[ -z "$base" ]]; then
        echo "tidy: no main branch to compare with" >&2
        exit 2
    fi
    mapfile -t touched < <(git diff --name-only --diff-filter=d "$base" -- Sources Tests Benchmarks |
        grep -E '\.(cpp|hpp)$' | sort -u || true)
    # Nothing to check needs no database either.
    [[ ${#touched[@]} -gt 0 ]] && configure
    # Only what the compile database builds: a header's own file, when it has one.
    for path in "${touched[@]}"; do
        [[ "$path" == *.hpp ]] && path="${path%.hpp}.cpp"
        if [[ -f "$path" ]] && grep -qF "\"file\": \"$here/$path\"" "$dir/compile_commands.json"; then
            files+=("$path")
        fi
    done
    if [[ ${#files[@]} -eq 0 ]]; then
        echo "tidy: no C++ file changed since main"
        exit 0
    fi
    mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
    echo "tidy: ${#files[@]} files changed since main"
else
    configure
    if [[ ${#files[@]} -eq 0 ]]; then
        mapfile -t files < <(cd "$here" && find Sources Tests Benchmarks -name '*.cpp' | sort)
    fi
fi
status=0
printf '%s\n' "${files[@]}" | (cd "$here" && xargs -P "$jobs" -n 8 clang-tidy -p "$dir" --quiet) || status=1
exit "$status"
