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
stop_and_clean() {
    if [[ -n "$app_pid" ]]; then { kill "$app_pid" && wait "$app_pid"; } 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then { kill "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true; fi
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

# Counts the frames the app puts on the private display over SECONDS: each
# burst of drawing (X damage) on a window of the screen's top level is one
# frame. Prints the count.
#   count_frames SECONDS
count_frames() {
    /usr/bin/python3 - "$1" <<'PY'
import ctypes, select, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
xd = ctypes.cdll.LoadLibrary("libXdamage.so.1")
vp, ul, ci = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
x.XOpenDisplay.restype = vp
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.argtypes = [vp]
x.XDefaultRootWindow.restype = ul
x.XConnectionNumber.argtypes = [vp]
x.XPending.argtypes = [vp]
x.XNextEvent.argtypes = [vp, vp]
x.XFlush.argtypes = [vp]
x.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul), ctypes.POINTER(ctypes.POINTER(ul)),
                         ctypes.POINTER(ctypes.c_uint)]
xd.XDamageQueryExtension.argtypes = [vp, ctypes.POINTER(ci), ctypes.POINTER(ci)]
xd.XDamageCreate.argtypes = [vp, ul, ci]
xd.XDamageCreate.restype = ul
xd.XDamageSubtract.argtypes = [vp, ul, ul, ul]
# Windows that take no drawing (input only) refuse a damage record: skipped.
handler_type = ctypes.CFUNCTYPE(ci, vp, vp)
ignore_errors = handler_type(lambda display, error: 0)
x.XSetErrorHandler(ignore_errors)
d = x.XOpenDisplay(None)
event_base, error_base = ci(), ci()
if not d or not xd.XDamageQueryExtension(d, ctypes.byref(event_base), ctypes.byref(error_base)):
    sys.exit("no X damage extension")
root, parent, children, count = ul(), ul(), ctypes.POINTER(ul)(), ctypes.c_uint()
x.XQueryTree(d, x.XDefaultRootWindow(d), ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
             ctypes.byref(count))
# Report once a window's damage goes from none to some; taking it away again
# makes the next drawing report anew.
damages = [xd.XDamageCreate(d, children[i], 3) for i in range(count.value)]
x.XFlush(d)
event = (ctypes.c_long * 32)()
frames, last = 0, 0.0
end = time.monotonic() + float(sys.argv[1])
while True:
    left = end - time.monotonic()
    if left <= 0:
        break
    if not x.XPending(d):
        select.select([x.XConnectionNumber(d)], [], [], left)
        continue
    x.XNextEvent(d, event)
    if ctypes.cast(event, ctypes.POINTER(ci))[0] != event_base.value:
        continue
    now = time.monotonic()
    # One frame's uploads arrive together.
    if now - last > 0.004:
        frames += 1
    last = now
    for damage in damages:
        xd.XDamageSubtract(d, damage, 0, 0)
    x.XFlush(d)
print(frames)
PY
}
