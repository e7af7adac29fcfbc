#!/usr/bin/env bash
# Starts Tamboro under a private 1920x1080 Xvfb and D-Bus session with its
# 12-second preview break, then prints the CPU the app and the X server use
# while the break runs, over SECONDS (at most 9) after the screen settled,
# and the frames a second the app sends (counted from the X server's damage
# reports on the screen: the tiles of one frame arrive together, so reports
# less than 4 ms apart count as one frame).
#
#   scripts/measure-break.sh [SECONDS] [APP]
#
# With no panel on this display the app says so in a note from its fifth
# second on, measured with the break. MEASURE_BREAK_TRAY=1 has a stand-in
# tray own the display's tray selection, so the break is measured alone.
# MEASURE_BREAK_PERF=file.data records a profile of the app instead of the
# figures.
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
printf '{"days":{},"greetedDay":"%s","name":"Plumi","welcomed":true}' "$(date +%F)" > "$data/plumi.json"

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
trap 'stop_tray; stop_and_clean' EXIT

PLUMI_DATA_DIR="$data" "$app" --demo-break >"$data/app.log" 2>&1 &
app_pid=$!
# The break screen comes in with its entrance; measure it running.
sleep 2.5
kill -0 "$app_pid" 2>/dev/null || { echo "the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }
if [[ -n "${MEASURE_BREAK_PERF:-}" ]]; then
    perf record --call-graph dwarf,16384 -F 1999 -o "$MEASURE_BREAK_PERF" -p "$app_pid" -- sleep "$seconds" >/dev/null 2>&1
    exit 0
fi
# Counts frames over the same seconds as the CPU below.
/usr/bin/python3 - "$seconds" >"$data/frames" <<'PY' &
import ctypes, select, sys, time
seconds = float(sys.argv[1])
x = ctypes.cdll.LoadLibrary("libX11.so.6")
dmg = ctypes.cdll.LoadLibrary("libXdamage.so.1")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
dmg.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
dmg.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
dmg.XDamageCreate.restype = ctypes.c_ulong
dmg.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
d = x.XOpenDisplay(None)
base, err = ctypes.c_int(), ctypes.c_int()
if not d or not dmg.XDamageQueryExtension(d, ctypes.byref(base), ctypes.byref(err)):
    print("?")
    sys.exit(0)
# XDamageReportNonEmpty: one report each time the screen goes from undamaged to damaged.
damage = dmg.XDamageCreate(d, x.XDefaultRootWindow(d), 3)
x.XFlush(d)
event = ctypes.create_string_buffer(192)
fd = x.XConnectionNumber(d)
end = time.monotonic() + seconds
frames, last = 0, -1.0
while True:
    left = end - time.monotonic()
    if left <= 0:
        break
    if not x.XPending(d):
        select.select([fd], [], [], left)
        continue
    x.XNextEvent(d, event)
    if ctypes.c_int.from_buffer(event).value != base.value:
        continue
    now = time.monotonic()
    if now - last > 0.004:
        frames += 1
    last = now
    dmg.XDamageSubtract(d, damage, 0, 0)
    x.XFlush(d)
print(frames)
PY
frames_pid=$!
app_before="$(cpu_ns "$app_pid")"
x_before="$(cpu_ns "$xvfb_pid")"
sleep "$seconds"
app_after="$(cpu_ns "$app_pid")"
x_after="$(cpu_ns "$xvfb_pid")"
wait "$frames_pid" || true
frames="$(cat "$data/frames")"
awk -v secs="$seconds" -v app=$((app_after - app_before)) -v x=$((x_after - x_before)) -v frames="$frames" 'BEGIN {
    fps = frames == "?" ? "?" : sprintf("%.1f", frames / secs)
    printf "break running, over %ds: app %.2f%% of a core at %s fps, X server %.2f%%\n", secs, 100 * app / 1e9 / secs, fps, 100 * x / 1e9 / secs
}'
