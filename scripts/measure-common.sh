# shellcheck shell=bash
# Shared by the measuring scripts (sourced, not run): a private X server and
# the CPU a process used.

# Starts Xvfb at 1920x1080 with its display number written into FOLDER,
# sets xvfb_pid (for the caller's clean-up) and exports DISPLAY.
#   start_private_xvfb FOLDER
start_private_xvfb() {
    local display_file="$1/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.05; done
    [[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$display_file")"
    export DISPLAY
}

# Nanoseconds on a CPU, all threads together.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f", sum}'; }

# Makes the private data folder $data and, when the script ends, stops the app
# ($app_pid) and the X server ($xvfb_pid) and removes the folder.
#   make_scratch NAME
make_scratch() {
    data="$(mktemp -d "/tmp/tamboro-$1-XXXXXX")"
    xvfb_pid=""
    app_pid=""
    trap stop_and_clean EXIT
}
# The app's saved state: today's mascot fixed (it is drawn at random
# otherwise, and mascots differ in what they cost to draw, so runs would not
# compare), plus the given fields.
#   write_state '"welcomed":true,...'
write_state() {
    local today
    today="$(date +%F)"
    printf '{"days":{"%s":{"base":"strawberry","day":"%s","rests":0,"skips":0,"spriteVersion":3,"traits":{"accessory":"bandage","cheeks":"freckles","eyes":"droopy","keepsake":"book","mouth":"wavy","personality":"particular"}}},"name":"Plumi"%s}' \
        "$today" "$today" "${1:+,$1}" >"$data/plumi.json"
}
stop_and_clean() {
    if [[ -n "$app_pid" ]]; then { kill "$app_pid" && wait "$app_pid"; } 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then { kill "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true; fi
    [[ -n "${MEASURE_KEEP_LOG:-}" ]] && cp "$data/app.log" "$MEASURE_KEEP_LOG"
    rm -rf "$data"
}

# Where a process's resident memory lies, from /proc/PID/smaps, in MB: the
# main heap, other anonymous memory (the allocator's thread arenas, thread
# stacks, pictures kept by mapping), fonts, our executable, shared libraries
# and the rest.
#   memory_breakdown PID
memory_breakdown() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : ""; next }
        /^Rss:/ {
            kind = "other files"
            if (name == "[heap]") kind = "main heap"
            else if (name == "" || name ~ /^\[(anon|stack)/) kind = "anonymous (arenas, stacks)"
            else if (name ~ /\.(ttf|otf|ttc|pcf|pfb)(\.gz)?$/ || name ~ /fontconfig|\.cache-/) kind = "fonts and their caches"
            else if (name ~ /\.so(\.[0-9.]*)?$/) kind = "shared libraries"
            else if (name ~ /\/Tamboro$/ || name ~ /\/tamboro$/) kind = "the executable"
            kb[kind] += $2
            total += $2
        }
        END {
            printf "resident memory by kind (MB):\n"
            n = split("main heap|anonymous (arenas, stacks)|shared libraries|the executable|fonts and their caches|other files", order, "|")
            for (i = 1; i <= n; ++i) printf "  %-28s %6.1f\n", order[i], kb[order[i]] / 1024
            printf "  %-28s %6.1f\n", "total", total / 1024
        }' "/proc/$1/smaps"
}

# The times a process's threads went to sleep and were woken again (their
# voluntary context switches, the count `perf stat -e context-switches`
# reads), all threads together.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {sum += $2} END {print sum + 0}'; }

# What a process and the X server cost over SECONDS while the screen is
# watched: sets cost_app and cost_x (percent of a core), cost_wakeups (a
# second), and cost_frames, cost_sent and cost_changed from
# scripts/watch-damage.py (frames; median pixels sent and changed a frame).
# MEASURE_CHANGED=1 reads the changed pixels back from the server, which
# costs it: that run's X server figure is left out.
#   measure_cost PID SECONDS
measure_cost() {
    local pid="$1" seconds="$2" changed=()
    [[ "${MEASURE_CHANGED:-}" == 1 ]] && changed=(--changed)
    local app_before x_before wake_before started elapsed watch
    app_before="$(cpu_ns "$pid")"
    x_before="$(cpu_ns "$xvfb_pid")"
    wake_before="$(wakeups "$pid")"
    started="$(date +%s%N)"
    watch="$("$(dirname "${BASH_SOURCE[0]}")/watch-damage.py" "$seconds" "${changed[@]}")"
    elapsed=$(($(date +%s%N) - started))
    read -r cost_frames cost_sent cost_changed <<<"$watch"
    cost_app="$(awk -v ns="$(($(cpu_ns "$pid") - app_before))" -v t="$elapsed" 'BEGIN {printf "%.2f", 100 * ns / t}')"
    cost_x="$(awk -v ns="$(($(cpu_ns "$xvfb_pid") - x_before))" -v t="$elapsed" 'BEGIN {printf "%.2f", 100 * ns / t}')"
    [[ "${MEASURE_CHANGED:-}" == 1 ]] && cost_x="?"
    cost_wakeups="$(awk -v n="$(($(wakeups "$pid") - wake_before))" -v t="$elapsed" 'BEGIN {printf "%.1f", n * 1e9 / t}')"
    cost_fps="$(awk -v n="$cost_frames" -v t="$elapsed" 'BEGIN {printf "%.1f", n * 1e9 / t}')"
}

# One line of measure_cost's figures.
cost_line() {
    printf 'app %s%% of a core, X server %s%%, %s frames a second, %s pixels sent a frame (%s changed), %s wake-ups a second\n' \
        "$cost_app" "$cost_x" "$cost_fps" "$cost_sent" "$cost_changed" "$cost_wakeups"
}
