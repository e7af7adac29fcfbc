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
# and doubled percent signs undone. The file is read as text, never run, and
# only its first 64 KiB (real entries are a few kilobytes): a huge one must
# not keep the uninstall busy. A word that runs to the end of what was read
# may have been cut there, and a word longer than a path can be names no
# program: either gives nothing.
started_by() {
  dd if="$1" bs=65536 count=1 2>/dev/null | LC_ALL=C awk -v budget=65536 '
    # The next character of the value with the entry escapes undone; at its
    # end, more is 0.
    function next_char(   c) {
      if (at > n) { more = 0; return "" }
      c = substr(value, at, 1)
      at++
      if (c == "\\" && at <= n) {
        c = substr(value, at, 1)
        at++
        if (c == "s") c = " "
        else if (c == "n") c = "\n"
        else if (c == "t") c = "\t"
        else if (c == "r") c = "\r"
      }
      more = 1
      return c
    }
    { read += length($0) + 1 }
    /^\[/ { group = ($0 == "[Desktop Entry]"); next }
    group && /^Exec[ \t]*=/ {
      cut = read > budget
      value = $0
      sub(/^Exec[ \t]*=[ \t]*/, "", value)
      n = length(value)
      at = 1
      word = ""
      ended = 0
      c = next_char()
      if (more && c == "\"") {
        while (length(word) <= 4096) {
          c = next_char()
          if (!more) break
          if (c == "\\") {
            c = next_char()
            if (!more) break
            word = word c
            continue
          }
          if (c == "\"") { ended = 1; break }
          word = word c
        }
      } else {
        while (more && length(word) <= 4096) {
          if (c == " " || c == "\t") { ended = 1; break }
          word = word c
          c = next_char()
        }
        if (!more && !cut) ended = 1
      }
      if (!ended || length(word) > 4096) exit
      gsub(/%%/, "%", word)
      printf "%s", word
      exit
    }
  '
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
