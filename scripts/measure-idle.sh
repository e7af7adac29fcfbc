#!/usr/bin/env bash
# Starts Tamboro under a private Xvfb and D-Bus session with a generated
# break history of LINES lines, then prints how long it took to put its tray
# item on the bus, and its idle CPU and resident memory over SECONDS, with
# that memory broken down by kind and the libraries' part by group. The watch
# starts 15 s after the start, or MEASURE_IDLE_SETTLE seconds (10 to 300).
# Benchmarks/IdleMemoryBenchmark gives the same breakdown in-process.
#
#   scripts/measure-idle.sh [LINES] [SECONDS] [APP]
#
# LINES defaults to 0, SECONDS to 30, APP to build/tamboro. The user has
# finished the welcome, so no window is open: this is the app at rest. With
# MEASURE_IDLE_AGAIN=1 the app starts twice and the second start is
# measured, the way every start after the first with a history goes.
set -euo pipefail

lines="${1:-0}"
seconds="${2:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${3:-$here/build/tamboro}"
[[ "$lines" =~ ^[0-9]+$ ]] || { echo "LINES must be a whole number" >&2; exit 2; }
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
    echo "SECONDS must be a positive whole number" >&2
    exit 2
fi
[[ -x "$app" ]] || { echo "no app at $app (build it first)" >&2; exit 2; }
settle="${MEASURE_IDLE_SETTLE:-15}"
[[ "$settle" =~ ^[1-9][0-9]*$ && "$settle" -ge 10 && "$settle" -le 300 ]] ||
    { echo "MEASURE_IDLE_SETTLE must be 10 to 300" >&2; exit 2; }

if [[ "${MEASURE_IDLE_INNER:-}" != 1 ]]; then
    # Run again inside a private session bus, so the tray item has a bus of its own.
    exec env MEASURE_IDLE_INNER=1 dbus-run-session -- "$0" "$lines" "$seconds" "$app" 2> >(grep -v '^dbus-daemon\|^SpiRegistry' >&2)
fi

data="$(mktemp -d /tmp/tamboro-measure-XXXXXX)"
xvfb_pid=""
app_pid=""
monitor_pid=""
cleanup() {
    if [[ -n "$monitor_pid" ]]; then kill "$monitor_pid" 2>/dev/null || true; fi
    if [[ -n "$app_pid" ]]; then { kill "$app_pid" && wait "$app_pid"; } 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then { kill "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true; fi
    rm -rf "$data"
}
trap cleanup EXIT

# A break every ten minutes up to now, a quarter of them time away; the same
# shape as the history benchmarks'.
python3 - "$data/history.jsonl" "$lines" <<'PY'
import sys, time, uuid, datetime
path, count = sys.argv[1], int(sys.argv[2])
now = int(time.time())
kinds = ["short", "short", "long", "natural"]
def stamp(t):
    return datetime.datetime.fromtimestamp(t, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
with open(path, "w") as out:
    for i in range(count):
        kind = kinds[i % 4]
        start = now - (count - i) * 600
        length = 300 if kind == "long" else 420 if kind == "natural" else 20
        outcome = "skipped" if i % 7 == 0 else "completed"
        out.write('{"end":"%s","id":"%s","kind":"%s","outcome":"%s","scheduledDuration":%d,"snoozes":%d,"start":"%s"}\n'
                  % (stamp(start + length), str(uuid.uuid4()).upper(), kind, outcome, length, i % 3, stamp(start)))
PY

# shellcheck source=measure-common.sh
# shellcheck source=measure-common.sh source-path=SCRIPTDIR
source "$here/scripts/measure-common.sh"
write_state '"welcomed":true'

# The shared libraries' part of resident memory in groups worth watching, in
# MB, and the largest single libraries: library pages count only once
# touched, so these show which work at start left its code behind.
#   library_breakdown PID
library_breakdown() {
    local per_library
    per_library="$(awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : ""; next }
        /^Rss:/ && name ~ /\.so(\.[0-9.]*)?$/ { base = name; sub(/.*\//, "", base); kb[base] += $2 }
        END { for (b in kb) print kb[b], b }' "/proc/$1/smaps" | sort -rn)"
    awk '{
            group = "other libraries"
            if ($2 ~ /^lib(rsvg|xml2)/) group = "librsvg and libxml2"
            else if ($2 ~ /^libicu/) group = "ICU"
            else if ($2 ~ /^lib(gtk|gdk)-3/) group = "GTK and GDK"
            else if ($2 ~ /^lib(atk|atspi)/) group = "accessibility (ATK, AT-SPI)"
            else if ($2 ~ /^lib(pango|harfbuzz|freetype|fontconfig|cairo|pixman|fribidi|png)/) group = "text and drawing"
            else if ($2 ~ /^lib(glib|gobject|gio|gmodule)-2/) group = "GLib and GIO"
            else if ($2 ~ /^lib(c|m|stdc\+\+|gcc_s)\.so|^ld-linux/) group = "C and C++ runtime"
            else if ($2 ~ /^lib(X|xcb)/) group = "X11"
            else if ($2 ~ /pulse|sndfile|vorbis|FLAC|ogg|opus|mpg123|mp3lame/) group = "sound"
            kb[group] += $1
        }
        END {
            printf "shared libraries by group (MB):\n"
            n = split("GTK and GDK|text and drawing|ICU|librsvg and libxml2|GLib and GIO|C and C++ runtime|X11|accessibility (ATK, AT-SPI)|sound|other libraries", order, "|")
            for (i = 1; i <= n; ++i) printf "  %-28s %6.1f\n", order[i], kb[order[i]] / 1024
        }' <<<"$per_library"
    echo "largest libraries (MB):"
    head -n 8 <<<"$per_library" | awk '{ printf "  %-28s %6.1f\n", $2, $1 / 1024 }'
}
start_private_xvfb "$data"
now_ms() { date +%s%3N; }

# The tray item watches for a tray host right after it serves its object: a
# bus monitor started first timestamps that call without polling the app.
monitor_log="$data/monitor.log"
dbus-monitor --session "type='method_call',arg0='org.kde.StatusNotifierWatcher'" >"$monitor_log" 2>/dev/null &
monitor_pid=$!
for _ in $(seq 100); do [[ -s "$monitor_log" ]] && break; sleep 0.02; done

bus_call() {
    timeout 5 gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method "org.freedesktop.DBus.$1" "${@:2}" 2>/dev/null
}

# Starts the app and sets app_pid, and tray_ms to the time until its tray
# item was up: once one of its bus connections serves /StatusNotifierItem.
start_app() {
    started="$(now_ms)"
    PLUMI_DATA_DIR="$data" "$app" >"$data/app.log" 2>&1 &
    app_pid=$!
    tray_ms=""
    local deadline=$(($(now_ms) + 60000))
    while (($(now_ms) < deadline)); do
        kill -0 "$app_pid" 2>/dev/null || { echo "the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }
        for name in $(bus_call ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
            [[ "$(bus_call GetConnectionUnixProcessID "$name" | sed -n 's/.*uint32 \([0-9]*\).*/\1/p')" == "$app_pid" ]] || continue
            if timeout 5 gdbus introspect --session --dest "$name" --object-path /StatusNotifierItem 2>/dev/null |
                grep -q org.kde.StatusNotifierItem; then
                # The monitor's time of the app's first watch call, in ms since the epoch.
                local seen
                seen="$(awk -v who="$name" '$1 == "method" && index($0, "sender=" who " ") {
                            for (i = 1; i <= NF; ++i) if ($i ~ /^time=/) { sub("time=", "", $i); printf "%.0f", $i * 1000; exit } }' \
                        "$monitor_log")"
                tray_ms=$(( ${seen:-$(now_ms)} - started ))
                return
            fi
        done
        sleep 0.025
    done
}

start_app
if [[ "${MEASURE_IDLE_AGAIN:-}" == 1 ]]; then
    # The first start with a history keeps its day summary; measure the next.
    first_tray_ms="$tray_ms"
    { kill "$app_pid" && wait "$app_pid"; } 2>/dev/null || true
    start_app
fi
kill "$monitor_pid" 2>/dev/null || true

# Let the start settle, then watch the app at rest. The private display has
# no panel, so five seconds in the app says so in a note that stays about
# five seconds, with a living mascot: the watch begins after it has gone.
sleep "$settle"
before="$(cpu_ns "$app_pid")"
x_before="$(cpu_ns "$xvfb_pid")"
wake_before="$(wakeups "$app_pid")"
peak_kb=0
sum_kb=0
samples=0
for _ in $(seq "$seconds"); do
    sleep 1
    rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status")"
    sum_kb=$((sum_kb + rss))
    samples=$((samples + 1))
    ((rss > peak_kb)) && peak_kb=$rss
done
after="$(cpu_ns "$app_pid")"
x_after="$(cpu_ns "$xvfb_pid")"
wake_after="$(wakeups "$app_pid")"
hwm_kb="$(awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status")"
breakdown="$(memory_breakdown "$app_pid")"
libraries="$(library_breakdown "$app_pid")"

awk -v lines="$lines" -v secs="$seconds" -v tray="${tray_ms:-none}" -v first="${first_tray_ms:-}" -v used=$((after - before)) \
    -v xused=$((x_after - x_before)) -v woke=$((wake_after - wake_before)) \
    -v avg=$((sum_kb / samples)) -v peak="$peak_kb" -v hwm="$hwm_kb" 'BEGIN {
    printf "history lines:        %d\n", lines
    if (first != "") printf "first start to tray:  %s ms\n", first
    printf "start to tray:        %s%s\n", tray, (tray == "none" ? "" : " ms")
    printf "idle CPU over %ds:    %.2f%% of a core (X server %.2f%%), %.1f wake-ups a second\n", secs,
        100 * used / 1e9 / secs, 100 * xused / 1e9 / secs, woke / secs
    printf "resident memory:      %.1f MB (at most %.1f MB while idle, %.1f MB at the peak)\n",
        avg / 1024, peak / 1024, hwm / 1024
}'
echo "$breakdown"
echo "$libraries"
