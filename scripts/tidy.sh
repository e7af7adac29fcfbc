#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy. Exits 1 when a check fires.
#   scripts/tidy.sh [-j N] [--sources | --changed | FILE...]
# --sources (CI) checks every C++ file of Sources/ over the batches a
#   TAMBORO_UNITY configure makes (build-tidy-batches/): each batch reads the
#   headers its files share once, so the whole tree costs about a twelfth of
#   checking its files one by one, and a clean clone can afford it on every
#   run. The check's findings in a batch's files and headers are reported
#   under their own paths (HeaderFilterRegex). It fails, too, when a file of
#   Sources/ is in no batch the configure made, so no file goes unchecked.
# --changed checks only the files of Sources/, Tests/ and Benchmarks/
#   changed since the branch left main (a changed header through the file of
#   its name), one by one.
# With files named, or none, it checks those (or every C++ file) one by one,
# from a compile database of a configure without batches (build-tidy/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=2
changed=false
sources=false
while [[ $# -gt 0 ]]; do
    case "$1" in
        -j) jobs="$2"; shift 2 ;;
        --changed) changed=true; shift ;;
        --sources) sources=true; shift ;;
        *) break ;;
    esac
done
# Findings in the project's own files only: not in the headers a build
# folder generates (the Wayland protocols' clients) under its own Sources/.
# shellcheck disable=SC2016 # a sed expression, not the shell's
root="$(printf '%s' "$here" | sed 's/[][\\.*^$()+?{}|]/\\&/g')"
filter="^$root/(Sources|Tests|Benchmarks)/"
# Configuring is enough: the database needs no object built. The Debug
# configuration keeps the assertions' code in what is checked.
configure() {
    cmake -S "$here" -B "$1" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${@:2}" >/dev/null
}

if $sources; then
    dir="$here/build-tidy-batches"
    configure "$dir" -DTAMBORO_UNITY=ON -DTAMBORO_BENCHMARKS=OFF
    # The headers the build generates (the Wayland protocols' clients).
    mapfile -t generated < <(ninja -C "$dir" -t targets all | grep -oE '^[^/:][^:]*-client-protocol\.h' | sort -u)
    [[ ${#generated[@]} -eq 0 ]] || ninja -C "$dir" "${generated[@]}" >/dev/null
    # The database's units of Sources/: batches and the files kept apart.
    mapfile -t units < <(grep -oE '"file": "[^"]+\.(cpp|cxx)"' "$dir/compile_commands.json" |
        sed -E 's/^"file": "(.*)"$/\1/' | grep -E "^($here/Sources/|$dir/Sources/)" | sort -u)
    # Every file of Sources/ is a unit or in a batch.
    covered="$(mktemp)"
    trap 'rm -f "$covered"' EXIT
    for unit in "${units[@]}"; do
        if [[ "$unit" == *.cxx ]]; then
            sed -nE "s|^#include \"$here/(.*)\"$|\1|p" "$unit"
        else
            echo "${unit#"$here/"}"
        fi
    done | sort -u >"$covered"
    missed="$(cd "$here" && find Sources -name '*.cpp' | sort | comm -23 - "$covered")"
    if [[ -n "$missed" ]]; then
        echo "tidy: in no batch of the configure, so not checked:" >&2
        echo "$missed" >&2
        exit 1
    fi
    echo "tidy: $(wc -l <"$covered") files of Sources/ in ${#units[@]} units"
    # A batch includes its files by path, which the include check would
    # take for a mistake; the files themselves never include a .cpp.
    status=0
    printf '%s\n' "${units[@]}" |
        (cd "$here" && xargs -P "$jobs" -n 1 clang-tidy -p "$dir" --quiet --header-filter="$filter" \
            --checks=-bugprone-suspicious-include) ||
        status=1
    exit "$status"
fi

dir="$here/build-tidy"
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
    [[ ${#touched[@]} -gt 0 ]] && configure "$dir" -DTAMBORO_UNITY=OFF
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
    configure "$dir" -DTAMBORO_UNITY=OFF
    if [[ ${#files[@]} -eq 0 ]]; then
        mapfile -t files < <(cd "$here" && find Sources Tests Benchmarks -name '*.cpp' | sort)
    fi
fi
status=0
printf '%s\n' "${files[@]}" | (cd "$here" && xargs -P "$jobs" -n 8 clang-tidy -p "$dir" --quiet --header-filter="$filter") || status=1
exit "$status"
