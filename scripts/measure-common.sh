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
    export DISPLAY=":$(head -n1 "$display_file")"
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
stop_and_clean() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$data"
}
