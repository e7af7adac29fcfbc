#!/bin/sh
# Removes the copy of Tamboro that `cmake --install` put in this prefix: each
# file that installed.txt (beside this script) lists, then Tamboro's own
# folders once they are empty. An "Open at login" entry that starts this
# copy goes too (left behind, it would start a program no longer there);
# one that starts another copy stays, and so does your data
# (~/.local/share/Tamboro).
set -eu
list="$(dirname -- "$0")/installed.txt"
if [ ! -f "$list" ]; then
  echo "uninstall.sh: $list is missing, so nothing was removed" >&2
  exit 1
fi
# Read whole first: the list and this script are among the files removed.
entries=$(cat -- "$list")

# The program this copy runs, as listed.
program=
while IFS= read -r line; do
  case $line in
    "f "*/bin/tamboro) program=${line#f } ;;
  esac
done <<EOF
$entries
EOF

# The program a desktop entry starts: the first word of the first Exec key
# of its [Desktop Entry] group, with the entry's escapes, the Exec quoting
# and doubled percent signs undone. The file is read as text, never run.
started_by() {
  awk '
    /^\[/ { group = ($0 == "[Desktop Entry]"); next }
    group && /^Exec[ \t]*=/ {
      value = $0
      sub(/^Exec[ \t]*=[ \t]*/, "", value)
      text = ""
      n = length(value)
      for (i = 1; i <= n; i++) {
        c = substr(value, i, 1)
        if (c == "\\" && i < n) {
          i++
          c = substr(value, i, 1)
          if (c == "s") c = " "
          else if (c == "n") c = "\n"
          else if (c == "t") c = "\t"
          else if (c == "r") c = "\r"
        }
        text = text c
      }
      word = ""
      n = length(text)
      if (substr(text, 1, 1) == "\"") {
        for (i = 2; i <= n; i++) {
          c = substr(text, i, 1)
          if (c == "\\" && i < n) { i++; word = word substr(text, i, 1); continue }
          if (c == "\"") break
          word = word c
        }
        if (i > n) exit
      } else {
        for (i = 1; i <= n; i++) {
          c = substr(text, i, 1)
          if (c == " " || c == "\t") break
          word = word c
        }
      }
      gsub(/%%/, "%", word)
      printf "%s", word
      exit
    }
  ' < "$1"
}

# Where the app writes its login entry.
case ${XDG_CONFIG_HOME:-} in
  /*) autostart="$XDG_CONFIG_HOME/autostart/tamboro.desktop" ;;
  *) autostart="${HOME:-}/.config/autostart/tamboro.desktop" ;;
esac
# Decided before anything goes: the app writes its program's real path,
# which may reach this prefix through a link (/home -> /var/home).
login_entry=
if [ -n "$program" ] && [ -f "$autostart" ]; then
  started=$(started_by "$autostart") || started=
  real=
  if folder=$(cd -P -- "$(dirname -- "$program")" 2>/dev/null && pwd -P); then
    real="$folder/$(basename -- "$program")"
  fi
  if [ -n "$started" ] && { [ "$started" = "$program" ] || [ "$started" = "$real" ]; }; then
    login_entry=$autostart
  fi
fi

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
if [ -n "$login_entry" ] && rm -f -- "$login_entry"; then
  echo "Removed $login_entry, which opened this copy at login."
fi
echo "Tamboro is uninstalled."
