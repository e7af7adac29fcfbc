#!/bin/sh
# Removes the copy of Tamboro that `cmake --install` put in this prefix: each
# file that installed.txt (beside this script) lists, then Tamboro's own
# folders once they are empty. Your data (~/.local/share/Tamboro) and an
# "Open at login" entry are not part of the install and stay.
set -eu
list="$(dirname -- "$0")/installed.txt"
if [ ! -f "$list" ]; then
  echo "uninstall.sh: $list is missing, so nothing was removed" >&2
  exit 1
fi
# Read whole first: the list and this script are among the files removed.
entries=$(cat -- "$list")
printf '%s\n' "$entries" | while IFS= read -r line; do
  case $line in
    "f "*) rm -f -- "${line#f }" ;;
  esac
done
printf '%s\n' "$entries" | while IFS= read -r line; do
  case $line in
    "d "*) rmdir -- "${line#d }" 2>/dev/null || true ;;
  esac
done
echo "Tamboro is uninstalled."
