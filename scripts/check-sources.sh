#!/usr/bin/env bash
# Every .cpp of the build is listed by name: in the Sources.cmake of the
# nearest folder above it that has one, or in a CMakeLists.txt of its own
# folder (the executables' mains, targets that list their files). Names the
# files that no list holds and exits 1.
#   scripts/check-sources.sh           check
#   scripts/check-sources.sh --write   write every Sources.cmake from what is on disk
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

# The folders that keep a Sources.cmake: one per library layer, test folder
# and the benchmarks.
lists=(Sources/PlumiCore Sources/Platform Sources/Tamboro/System Sources/Tamboro/Plumi Sources/Tamboro/App
  Sources/Tamboro/UI Sources/Tamboro/Tools Sources/Tamboro/Shell Benchmarks)
for dir in Tests/*/; do
  dir="${dir%/}"
  case "$dir" in Tests/Fixtures | Tests/Support | Tests/EndToEnd | Tests/Install) continue ;; esac
  ls "$dir"/*.cpp >/dev/null 2>&1 && lists+=("$dir")
done

# What a folder's list should hold: its .cpp files, those of subfolders too
# for a library layer; the shell's main belongs to the executable.
on_disk() {
  local dir="$1" depth=()
  [[ "$dir" == Sources/* ]] || depth=(-maxdepth 1)
  (cd "$dir" && find . "${depth[@]}" -name '*.cpp' ! -path './main.cpp' | sed 's|^\./||' | LC_ALL=C sort)
}

if [[ "${1:-}" == "--write" ]]; then
  for dir in "${lists[@]}"; do
    {
      echo "# This folder's sources, one a line: a new file is a reviewed line."
      echo "set(listed_sources"
      on_disk "$dir" | sed 's/^/  /'
      echo ")"
    } >"$dir/Sources.cmake"
  done
  exit 0
fi

missing=0
for dir in "${lists[@]}"; do
  if [[ ! -f "$dir/Sources.cmake" ]]; then
    echo "$dir has .cpp files but no Sources.cmake"
    missing=1
    continue
  fi
  listed="$(sed -n 's/^  *\([^ #)][^ )]*\.cpp\)$/\1/p' "$dir/Sources.cmake" | LC_ALL=C sort)"
  while IFS= read -r file; do
    [[ -z "$file" ]] && continue
    echo "$dir/$file is not listed in $dir/Sources.cmake"
    missing=1
  done < <(LC_ALL=C comm -23 <(on_disk "$dir") <(echo "$listed"))
done
# Files outside those folders are named by a CMakeLists.txt beside them.
# (Shell parameter expansions, not dirname and basename: a process per file
# cost most of the check's time.)
while IFS= read -r file; do
  dir="${file%/*}"
  covered=false
  for d in "${lists[@]}"; do
    if [[ "$dir" == "$d" || ( "$d" == Sources/* && "$dir" == "$d"/* ) ]]; then covered=true; fi
  done
  [[ "$file" == Sources/Tamboro/Shell/main.cpp ]] && covered=false
  $covered && continue
  cmakelists="$dir/CMakeLists.txt"
  [[ "$file" == Sources/Tamboro/Shell/main.cpp ]] && cmakelists=Sources/Tamboro/CMakeLists.txt
  [[ "$file" == Tests/Support/* ]] && cmakelists=Tests/CMakeLists.txt
  if ! grep -qw "${file##*/}" "$cmakelists" 2>/dev/null; then
    echo "$file is in no list"
    missing=1
  fi
done < <(find Sources Tests Benchmarks -name '*.cpp' | LC_ALL=C sort)
exit "$missing"
