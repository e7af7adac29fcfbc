#!/usr/bin/env bash
# Starts Tamboro under a private 1920x1080 Xvfb and D-Bus session with a fresh
# data folder, opens one window the way a user would, waits for it to settle,
# then prints what it costs over SECONDS (at most 30): the CPU of the app and
# of the X server, the frames a second and pixels a frame the app puts on the
# screen, and its wake-ups a second (see measure_cost in measure-common.sh).
#
#   scripts/measure-window.sh welcome|popover|crew|settings [SECONDS] [APP]
#
# welcome  first launch: the welcome window opens by itself
# popover  the panel item is clicked (its D-Bus Activate, as a panel host sends)
# crew     --open-collage: the settings at this week's crew
# settings --open-settings
#
# Instead of the figures, MEASURE_WINDOW_PERF=file.data records a profile of
# the app and MEASURE_WINDOW_STRACE=file its system calls, thread by thread.
#
# The figures start 3 s after the window opened, while its mascot still
# draws poses for the first time (its frame cache fills over the first half
# minute). MEASURE_WINDOW_SETTLE=S (3 to 120) starts them S seconds after
# instead: 40 gives what a window left open costs from then on.
set -euo pipefail

which="${1:-}"
seconds="${2:-8}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${3:-$here/build/tamboro}"
case "$which" in
    welcome|popover|crew|settings) ;;
    *) echo "usage: $0 welcome|popover|crew|settings [SECONDS] [APP]" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[1-9][0-9]?$ && "$seconds" -le 30 ]] || { echo "SECONDS must be 1 to 30" >&2; exit 2; }
[[ -x "$app" ]] || { echo "no app at $app (build it first)" >&2; exit 2; }
settle="${MEASURE_WINDOW_SETTLE:-3}"
[[ "$settle" =~ ^[1-9][0-9]*$ && "$settle" -ge 3 && "$settle" -le 120 ]] ||
    { echo "MEASURE_WINDOW_SETTLE must be 3 to 120" >&2; exit 2; }

if [[ "${MEASURE_WINDOW_INNER:-}" != 1 ]]; then
    exec env MEASURE_WINDOW_INNER=1 dbus-run-session -- "$0" "$which" "$seconds" "$app" \
        2> >(grep -v '^dbus-daemon\|^SpiRegistry' >&2)
fi

# shellcheck source=measure-common.sh
# shellcheck source=measure-common.sh source-path=SCRIPTDIR
source "$here/scripts/measure-common.sh"
make_scratch window
# The welcome opens only on a first launch; every other window is measured
# with the welcome and today's greeting behind it, so they alone are drawn.
if [[ "$which" != welcome ]]; then
    write_state "\"greetedDay\":\"$(date +%F)\",\"welcomed\":true"
else
    write_state '"welcomed":false'
fi

start_private_xvfb "$data"

options=()
case "$which" in
    crew) options=(--open-collage) ;;
    settings) options=(--open-settings) ;;
esac
PLUMI_DATA_DIR="$data" "$app" "${options[@]}" >"$data/app.log" 2>&1 &
app_pid=$!

# The bus name of the app's connection that serves the panel item (the app
# holds more than one connection).
panel_item_bus_name() {
    local name pid
    for name in $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
        pid="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | grep -o '[0-9]\+,' | tr -d ,)"
        [[ "$pid" == "$app_pid" ]] || continue
        [[ "$(timeout 2 gdbus introspect --session --dest "$name" --object-path /StatusNotifierItem 2>/dev/null)" == *Activate* ]] &&
            { echo "$name"; return 0; }
    done
    return 1
}

# Five seconds after its start the app looks for a panel to show its item
# in; finding none on this private display, it says so in a note that stays
# about five seconds, with a living mascot. Measure after it has gone.
sleep 11
kill -0 "$app_pid" 2>/dev/null || { echo "the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }

if [[ "$which" == popover ]]; then
    bus=""
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        bus="$(panel_item_bus_name || true)"
        [[ -n "$bus" ]] && break
        sleep 0.1
    done
    [[ -n "$bus" ]] || { echo "the panel item did not appear on the bus:" >&2; cat "$data/app.log" >&2; exit 1; }
    # A click near the top right corner, where a panel's item sits.
    gdbus call --session --dest "$bus" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate 1800 0 >/dev/null
fi

# The window comes in with its entrance; measure it once it settled.
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { echo "the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }
if [[ -n "${MEASURE_WINDOW_PERF:-}" ]]; then
    # A profile instead of the figures: MEASURE_WINDOW_PERF=file.data.
    perf record --call-graph dwarf,16384 -F 1999 -o "$MEASURE_WINDOW_PERF" -p "$app_pid" -- sleep "$seconds" >/dev/null 2>&1
    exit 0
fi
if [[ -n "${MEASURE_WINDOW_STRACE:-}" ]]; then
    # Every system call of every thread instead: MEASURE_WINDOW_STRACE=file.
    timeout "$seconds" strace -f -tt -o "$MEASURE_WINDOW_STRACE" -p "$app_pid" >/dev/null 2>&1 || true
    exit 0
fi
measure_cost "$app_pid" "$seconds"
echo "$which open, over ${seconds}s: $(cost_line)"
