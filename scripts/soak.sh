#!/usr/bin/env bash
# Kills Tamboro hard at random moments and checks that every data file still
# parses: usage: scripts/soak.sh [runs] [executable]
#
# The app runs on a scratch folder, a private X server and a private session
# bus, with a quick break falling due about three seconds after each start
# (the saved engine is moved on to just before it) and breaks of 10 s, so the
# kills land before, during and after breaks, saves and history appends.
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

# A private X server and session bus, each announcing itself on a pipe.
mkfifo "$scratch/display" "$scratch/bus"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <"$scratch/display" || { echo "soak: Xvfb did not start" >&2; exit 2; }
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 bus <"$scratch/bus" || { echo "soak: dbus-daemon did not start" >&2; exit 2; }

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

for ((run = 1; run <= runs; run++)); do
  check_and_prime || { echo "soak: damaged files before run $run" >&2; exit 1; }
  # A moment up to 20 s in: before the break, during it, at its end and after.
  delay="$((RANDOM % 200 + 2))"
  env DISPLAY=":$display" DBUS_SESSION_BUS_ADDRESS="$bus" PLUMI_DATA_DIR="$data" NO_AT_BRIDGE=1 \
    HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share" \
    "$app" >/dev/null 2>&1 &
  pid=$!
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
