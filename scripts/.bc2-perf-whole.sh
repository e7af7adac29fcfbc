#!/usr/bin/env bash
# Starts Tamboro under a private 1920x1080 Xvfb and D-Bus session with its
# 12-second preview break, then prints what the break costs over SECONDS (at
# most 9) after the screen settled: the CPU of the app and of the X server,
# the frames a second and the pixels a frame the app sends (from the X
# server's damage reports: the drawing of one frame arrives together, so
# reports less than 4 ms apart count as one frame) and the app's wake-ups a
# second. MEASURE_CHANGED=1 adds the pixels a frame changed (see
# scripts/watch-damage.py).
#
# MEASURE_BREAK_REAL=1 measures a real scheduled break instead: work of a
# minute, then a 20-second break, measured from 2 s in.
# MEASURE_BREAK_WHOLE=1 (with MEASURE_BREAK_REAL=1) measures that break whole
# instead, from its window's coming to its going (the entrance, the countdown,
# the celebration and the exit), and prints the CPU-seconds it cost the app
# and the X server.
# MEASURE_BREAK_COMPOSITOR=1 runs a compositing manager (xcompmgr) on the
# display first, as a desktop with one does.
#
#   scripts/measure-break.sh [SECONDS] [APP]
#
# With no panel on this display the app says so in a note from its fifth
# second on, measured with the break. MEASURE_BREAK_TRAY=1 has a stand-in
# tray own the display's tray selection, so the break is measured alone.
# MEASURE_BREAK_PERF=file.data records a profile of the app instead of the
# figures, MEASURE_BREAK_STRACE=file its system calls, thread by thread.
set -euo pipefail

seconds="${1:-8}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${2:-$here/build/tamboro}"
[[ "$seconds" =~ ^[1-9]$ ]] || { echo "SECONDS must be 1 to 9" >&2; exit 2; }
[[ -x "$app" ]] || { echo "no app at $app (build it first)" >&2; exit 2; }

if [[ "${MEASURE_BREAK_INNER:-}" != 1 ]]; then
    exec env MEASURE_BREAK_INNER=1 dbus-run-session -- "$0" "$seconds" "$app" 2> >(grep -v '^dbus-daemon\|^SpiRegistry' >&2)
fi

# shellcheck source=measure-common.sh
# shellcheck source=measure-common.sh source-path=SCRIPTDIR
source "$here/scripts/measure-common.sh"
make_scratch break
# Greeted today already: the day's greeting note would otherwise sit over the
# break for its first seconds and be measured with it.
write_state "\"greetedDay\":\"$(date +%F)\",\"welcomed\":true"

start_private_xvfb "$data"

tray_pid=""
if [[ "${MEASURE_BREAK_TRAY:-}" == 1 ]]; then
    # Owns _NET_SYSTEM_TRAY_S0 (the XEmbed tray's selection) until killed.
    /usr/bin/python3 - >"$data/tray" <<'PY' &
import ctypes, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 4 + [ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
x.XSetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0), w, 0)
x.XSync(d, 0)
print("owned", flush=True)
while True:
    time.sleep(60)
PY
    tray_pid=$!
    for _ in $(seq 100); do [[ -s "$data/tray" ]] && break; sleep 0.05; done
    [[ -s "$data/tray" ]] || { echo "the stand-in tray did not start" >&2; exit 1; }
fi
stop_tray() { if [[ -n "$tray_pid" ]]; then { kill "$tray_pid" && wait "$tray_pid"; } 2>/dev/null || true; fi }
trap 'stop_tray; stop_compositor; stop_and_clean' EXIT

compositor_pid=""
if [[ "${MEASURE_BREAK_COMPOSITOR:-}" == 1 ]]; then
    command -v xcompmgr >/dev/null || { echo "no xcompmgr (scripts/setup.sh installs it)" >&2; exit 2; }
    xcompmgr >/dev/null 2>&1 &
    compositor_pid=$!
    # Running once it owns the screen's compositing selection.
    /usr/bin/python3 - <<'PY' || { echo "xcompmgr did not start" >&2; exit 1; }
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
selection = x.XInternAtom(d, b"_NET_WM_CM_S0", 0)
for _ in range(100):
    if x.XGetSelectionOwner(d, selection):
        sys.exit(0)
    time.sleep(0.05)
sys.exit(1)
PY
    kill -0 "$compositor_pid" 2>/dev/null || { echo "xcompmgr did not start" >&2; exit 1; }
fi
stop_compositor() { if [[ -n "$compositor_pid" ]]; then { kill "$compositor_pid" && wait "$compositor_pid"; } 2>/dev/null || true; fi }

kind="preview break"
options=(--demo-break)
if [[ "${MEASURE_BREAK_REAL:-}" == 1 ]]; then
    kind="real break"
    options=()
    # The shortest work the settings allow, then a short break with no countdown.
    # Nobody touches this display: with the default pause after a minute
    # without input, the work would stop counting just as the break fell due.
    printf '{"workInterval":60,"shortBreakDuration":20,"longBreaksEnabled":false,"countdownDuration":0,"pauseAfterInactivity":300}' \
        >"$data/settings.json"
fi
PLUMI_DATA_DIR="$data" "$app" "${options[@]}" >"$data/app.log" 2>&1 &
app_pid=$!
# The break's own window on screen: as large as the screen, mapped, and named
# by its role. Size alone is not enough: where a compositor runs, the nudge
# halfway through the work dims the screen behind it with a veil as large as
# the screen, which goes again within seconds.
covering() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/ 1920x1080\+0\+0 /{print $1}'); do
        xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"break-screen"' || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    done
    return 1
}
if [[ "${MEASURE_BREAK_REAL:-}" == 1 && "${MEASURE_BREAK_WHOLE:-}" == 1 ]]; then
    # From the window's coming (checked every 20 ms) to its going.
    for _ in $(seq 6000); do covering && break; sleep 0.02; done
    covering || { echo "no break came" >&2; exit 1; }
    perf record --call-graph dwarf,8192 -F 999 -o "$BC2_PERF" -p "$app_pid" -- sleep 26 >/dev/null 2>&1 &
    app_before="$(cpu_ns "$app_pid")"
    x_before="$(cpu_ns "$xvfb_pid")"
    started="$(date +%s%N)"
    # Gone for half a second: a window made anew (the screens changed) is
    # missing only for a moment.
    missing=0
    for _ in $(seq 3000); do
        if covering; then missing=0; else missing=$((missing + 1)); fi
        [[ "$missing" -ge 25 ]] && break
        sleep 0.02
    done
    [[ "$missing" -ge 25 ]] || { echo "the break did not end" >&2; exit 1; }
    app_cpu="$(awk -v ns="$(($(cpu_ns "$app_pid") - app_before))" 'BEGIN {printf "%.3f", ns / 1e9}')"
    x_cpu="$(awk -v ns="$(($(cpu_ns "$xvfb_pid") - x_before))" 'BEGIN {printf "%.3f", ns / 1e9}')"
    lasted="$(awk -v ns="$(($(date +%s%N) - started))" 'BEGIN {printf "%.1f", ns / 1e9}')"
    compositor_cpu=""
    [[ -n "$compositor_pid" ]] && compositor_cpu=", compositor $(awk -v ns="$(cpu_ns "$compositor_pid")" 'BEGIN {printf "%.3f", ns / 1e9}') CPU-s since it started"
    echo "real break whole, ${lasted}s on screen: app ${app_cpu} CPU-s, X server ${x_cpu} CPU-s${compositor_cpu}"
    exit 0
fi
# The break screen comes in with its entrance; measure it running.
if [[ "${MEASURE_BREAK_REAL:-}" == 1 ]]; then
    # Due once a minute of work is counted: wait for its window to cover the screen.
    for _ in $(seq 240); do
        covering && break
        sleep 0.5
    done
    covering || { echo "no break came" >&2; exit 1; }
    sleep 2
else
    sleep 2.5
fi
kill -0 "$app_pid" 2>/dev/null || { echo "the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }
if [[ -n "${MEASURE_BREAK_PERF:-}" ]]; then
    perf record --call-graph dwarf,16384 -F 1999 -o "$MEASURE_BREAK_PERF" -p "$app_pid" -- sleep "$seconds" >/dev/null 2>&1
    exit 0
fi
if [[ -n "${MEASURE_BREAK_STRACE:-}" ]]; then
    timeout "$seconds" strace -f -tt -o "$MEASURE_BREAK_STRACE" -p "$app_pid" >/dev/null 2>&1 || true
    exit 0
fi
measure_cost "$app_pid" "$seconds"
echo "$kind running, over ${seconds}s: $(cost_line)"
