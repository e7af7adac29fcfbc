#!/usr/bin/env bash
# Runs Tamboro through two breaks and checks it kept the rhythm it was set
# and that its memory and open files stayed flat, then kills it hard at
# random moments and checks that every data file still parses:
# usage: scripts/soak.sh [runs] [executable]
#
# The app runs on a scratch folder, a private X server and private session
# and system buses, with a quick break falling due about three seconds after
# each start (the saved engine is moved on to just before it), breaks of
# 10 s and 60 s of work between them, so the kills land before, during and
# after breaks, saves and history appends.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-20}"
app="${2:-$here/build/tamboro}"
python=/usr/bin/python3  # Debian's, whatever comes first on PATH

[[ -x "$app" ]] || { echo "soak: no executable at $app (build first)" >&2; exit 2; }

scratch="$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/tamboro-soak-XXXXXX")"
data="$scratch/data"
mkdir -m 700 "$data"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A private X server, session bus and system bus (a second bus of the
# session's kind: the machine's logind, whose idle inhibitors could hold the
# breaks, stays out of it), each announcing itself on a pipe.
mkfifo "$scratch/display" "$scratch/bus" "$scratch/system-bus"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <"$scratch/display" || { echo "soak: Xvfb did not start" >&2; exit 2; }
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 bus <"$scratch/bus" || { echo "soak: dbus-daemon did not start" >&2; exit 2; }
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/system-bus" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 system_bus <"$scratch/system-bus" || { echo "soak: the system bus did not start" >&2; exit 2; }

# Starts the app in the background on all of that; its pid is in `pid`.
start_app() {
  env DISPLAY=":$display" DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$system_bus" \
    PLUMI_DATA_DIR="$data" NO_AT_BRIDGE=1 HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" \
    XDG_DATA_HOME="$scratch/share" XDG_RUNTIME_DIR="$scratch" "$app" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
}

cat >"$data/settings.json" <<'JSON'
{"workInterval":60,"shortBreakDuration":10,"longBreaksEnabled":false,"nudgesBetween":0,"nudgeInterval":0,
 "headsUp":"off","countdownDuration":0,"enforcement":"casual","showBreakOnAllScreens":false,
 "pauseAfterInactivity":300,"holdOffWhileTyping":false,"smartPauseMeetings":false,"smartPauseVideo":false,
 "smartPauseGames":false,"smartPauseScreenSharing":false,"breakSoundsEnabled":false,"alertSoundsEnabled":false,
 "reminderSoundsEnabled":false,"lockMacWhenBreakStarts":false,"officeHoursEnabled":false}
JSON
echo '{"days":{},"name":"Plumi","welcomed":true}' >"$data/plumi.json"

# Every file parses: the JSON files whole, the history line by line; no copy
# was kept aside as unreadable. Then the saved engine is moved on so that a
# break falls due three seconds into the next start.
check_and_prime() {
  "$python" - "$data" <<'PY'
import datetime, json, os, sys
folder = sys.argv[1]
problems = []
for name in ("settings.json", "plumi.json", "engine.json"):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        continue
    try:
        with open(path, encoding="utf-8") as f:
            if not isinstance(json.load(f), dict):
                problems.append(name + " is not an object")
    except ValueError as error:
        problems.append(f"{name} does not parse: {error}")
history = os.path.join(folder, "history.jsonl")
if os.path.exists(history):
    with open(history, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.endswith("\n"):
                problems.append(f"history.jsonl line {number} is torn: {line!r}")
            elif line.strip():
                try:
                    json.loads(line)
                except ValueError as error:
                    problems.append(f"history.jsonl line {number} does not parse: {error}")
problems += [name + " was kept aside" for name in os.listdir(folder) if ".unreadable" in name]
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
engine_path = os.path.join(folder, "engine.json")
now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
engine = {"snoozesThisBreak": 0, "snoozesToday": 0, "snoozeDay": now, "stopped": False, "manualPause": False}
if os.path.exists(engine_path):
    with open(engine_path, encoding="utf-8") as f:
        engine = json.load(f)
engine["savedAt"] = now
if "activeBreak" not in engine:
    engine["workElapsed"] = 57
with open(engine_path + ".soak", "w", encoding="utf-8") as f:
    json.dump(engine, f, sort_keys=True, separators=(",", ":"))
os.replace(engine_path + ".soak", engine_path)
PY
}

history_lines() { if [[ -f "$data/history.jsonl" ]]; then wc -l <"$data/history.jsonl"; else echo 0; fi; }
# The app's resident memory (kB) and open files.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
open_files() { find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l; }
# Waits until the history holds `lines` lines, the app still running, for
# at most `seconds`; the seconds since `started` when it did.
await_history() {
  local lines="$1" seconds="$2"
  local until=$((${EPOCHREALTIME/./} + seconds * 1000000))
  while (($(history_lines) < lines)); do
    if ! kill -0 "$pid" 2>/dev/null; then echo "soak: the app ended on its own" >&2; return 1; fi
    if ((${EPOCHREALTIME/./} > until)); then
      echo "soak: the history did not reach $lines breaks within $seconds s (it holds $(history_lines))" >&2
      return 1
    fi
    sleep 0.2
  done
  echo "$(((${EPOCHREALTIME/./} - started) / 1000))"
}

# The rhythm: the first break falls due three seconds in and lasts 10 s,
# the next after 60 s of work. Each is taken whole, at that rhythm by the
# app's own record and by the watch here; what the app holds after the
# second is what it held after the first.
check_and_prime || { echo "soak: damaged files before the first run" >&2; exit 1; }
before="$(history_lines)"
start_app
started="${EPOCHREALTIME/./}"
# Each sample waits out the app's return of freed memory (a second after a
# window closes).
first_ms="$(await_history $((before + 1)) 60)" || exit 1
sleep 3
first_rss="$(rss_kb)" first_files="$(open_files)"
second_ms="$(await_history $((before + 2)) 120)" || exit 1
sleep 3
second_rss="$(rss_kb)" second_files="$(open_files)"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
"$python" - "$data/history.jsonl" "$before" "$first_ms" "$second_ms" "$first_rss" "$second_rss" \
  "$first_files" "$second_files" <<'PY' || exit 1
import datetime, json, sys
path, before, first_ms, second_ms, first_rss, second_rss, first_files, second_files = sys.argv[1:]
with open(path, encoding="utf-8") as f:
    records = [json.loads(line) for line in f if line.strip()][int(before):]
def moment(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()
problems = []
for number, record in enumerate(records[:2], 1):
    rest = moment(record["end"]) - moment(record["start"])
    if record.get("kind") != "short" or record.get("outcome") != "completed" or not 9 <= rest <= 13:
        problems.append(f"break {number} is not a whole quick break of 10 s: {record}")
if len(records) >= 2:
    work = moment(records[1]["start"]) - moment(records[0]["end"])
    if not 58 <= work <= 66:
        problems.append(f"{work:.1f} s of work between the breaks, not 60")
first, second = int(first_ms) / 1000, int(second_ms) / 1000
if not 12 <= first <= 45:
    problems.append(f"the first break ended {first:.1f} s after the start, not about 13")
if not 68 <= second - first <= 90:
    problems.append(f"the second break ended {second - first:.1f} s after the first, not about 70")
first_rss, second_rss = int(first_rss), int(second_rss)
if second_rss > first_rss * 1.1 + 2048:
    problems.append(f"memory grew from {first_rss} kB to {second_rss} kB over a break")
if int(second_files) > int(first_files):
    problems.append(f"open files grew from {first_files} to {second_files} over a break")
if problems:
    print("soak: " + "\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"soak: breaks ended {first:.1f} s and {second:.1f} s in; {first_rss} then {second_rss} kB; "
      f"{first_files} then {second_files} open files")
PY

for ((run = 1; run <= runs; run++)); do
  check_and_prime || { echo "soak: damaged files before run $run" >&2; exit 1; }
  # A moment up to 20 s in: before the break, during it, at its end and after.
  delay="$((RANDOM % 200 + 2))"
  start_app
  sleep "$((delay / 10)).$((delay % 10))"
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "soak: run $run: the app ended on its own before the kill" >&2
    exit 1
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  echo "soak: run $run killed after $((delay / 10)).$((delay % 10)) s"
done
check_and_prime || { echo "soak: damaged files after the last run" >&2; exit 1; }
lines=0
[[ -f "$data/history.jsonl" ]] && lines="$(wc -l <"$data/history.jsonl")"
echo "soak: $runs hard kills, every file parses ($lines breaks in the history)"
