#!/usr/bin/env bash
# Starts Tamboro under a private 1920x1080 Xvfb and D-Bus session with its
# 12-second preview break, then prints the CPU the app and the X server use
# while the break runs, over SECONDS (at most 9) after the screen settled.
#
#   scripts/measure-break.sh [SECONDS] [APP]
set -euo pipefail

seconds="${1:-8}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${2:-$here/build/Tamboro}"
[[ "$seconds" =~ ^[1-9]$ ]] || { echo "SECONDS must be 1 to 9" >&2; exit 2; }
[[ -x "$app" ]] || { echo "no app at $app (build it first)" >&2; exit 2; }

if [[ "${MEASURE_BREAK_INNER:-}" != 1 ]]; then
    exec env MEASURE_BREAK_INNER=1 dbus-run-session -- "$0" "$seconds" "$app" 2> >(grep -v '^dbus-daemon\|^SpiRegistry' >&2)
fi

# shellcheck source=measure-common.sh
source "$here/scripts/measure-common.sh"
make_scratch break
# Greeted today already: the day's greeting note would otherwise sit over the
# break for its first seconds and be measured with it.
printf '{"days":{},"greetedDay":"%s","name":"Plumi","welcomed":true}' "$(date +%F)" > "$data/plumi.json"

start_private_xvfb "$data"

PLUMI_DATA_DIR="$data" "$app" --demo-break >"$data/app.log" 2>&1 &
app_pid=$!
# The break screen comes in with its entrance; measure it running.
sleep 2.5
kill -0 "$app_pid" 2>/dev/null || { echo "the app quit:" >&2; cat "$data/app.log" >&2; exit 1; }
app_before="$(cpu_ns "$app_pid")"
x_before="$(cpu_ns "$xvfb_pid")"
sleep "$seconds"
app_after="$(cpu_ns "$app_pid")"
x_after="$(cpu_ns "$xvfb_pid")"
awk -v secs="$seconds" -v app=$((app_after - app_before)) -v x=$((x_after - x_before)) 'BEGIN {
    printf "break running, over %ds: app %.2f%% of a core, X server %.2f%%\n", secs, 100 * app / 1e9 / secs, 100 * x / 1e9 / secs
}'
