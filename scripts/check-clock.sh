#!/usr/bin/env bash
# Fails when a source file reads the system clock itself. The platform's
# clock (Platform/Shell/SystemClock.cpp) is the one reader; the entry
# (Tamboro/Shell) makes the clock from it and hands it down, so every other
# file reads the time it was given and a test can give its own.
#
# Two rules, on code with its // comments taken off, in every C and C++
# file (the entry's folder included):
#   1. Only Platform/Shell/SystemClock.cpp reads a clock: the std::chrono
#      clocks, Clock::now, g_get_real_time, g_get_monotonic_time, the GDateTime
#      and GTimer "now", a GSource's time (g_source_get_time), a window's frame
#      clock (gdk_frame_clock_get_frame_time and the frame timings, which
#      SystemClock's frameTime reads for the others), clock_gettime,
#      gettimeofday, timespec_get, ftime, times, std::clock, std::time and ::time with any
#      argument, time(nullptr) or time(&t), and any clock's now() (a name
#      that ends in clock or Clock: std::filesystem::file_time_type::clock
#      too, which is named a read wherever it stands). (The X server's
#      timestamp a focus request carries, gdk_x11_get_server_time, is the
#      protocol's token, not a time the app reads.)
#   2. The platform's clock is fetched (systemClock(), or the model's old
#      systemNow()) only by its own files, the entry's main.cpp, which makes
#      the process's one clock, and the files listed in `fetchers`: the rest,
#      the app's delegate and the platform's other files too, take the clock
#      their owner hands in.
# Usage: check-clock.sh [Sources folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sources="$(cd "${1:-$here/Sources}" && pwd)"

# Where the clock may be fetched rather than handed in: the entry, which
# makes the process's one clock from it.
fetchers=(Tamboro/Shell/main.cpp)

cd "$sources"
find . -type f \( -name '*.[ch]' -o -name '*.[ch]pp' -o -name '*.[ch]xx' -o -name '*.cc' -o -name '*.hh' \
  -o -name '*.inl' -o -name '*.ipp' \) -print0 | sort -z |
  xargs -0 grep -HnE '' /dev/null |
  awk -v fetchers="${fetchers[*]}" '
    BEGIN {
      n = split(fetchers, list, " ")
      for (i = 1; i <= n; i++) mayFetch[list[i]] = 1
      read = "(system_clock|steady_clock|high_resolution_clock|utc_clock|tai_clock|gps_clock|file_clock)|" \
             "[Cc]lock[[:space:]]*::[[:space:]]*now[[:space:]]*\\(|file_time_type[[:space:]]*::[[:space:]]*clock|" \
             "g_get_real_time|g_get_monotonic_time|g_get_current_time|g_date_time_new_now|g_timer_new|" \
             "g_source_get_time|g_source_get_current_time|gdk_frame_clock_get_frame_time|" \
             "gdk_frame_timings_get_(frame|presentation|predicted_presentation)_time|gdk_frame_clock_get_refresh_info|" \
             "clock_gettime|gettimeofday|timespec_get|(^|[^A-Za-z0-9_.>])(::)?(std::)?ftime[[:space:]]*\\(|" \
             "(^|[^A-Za-z0-9_])(std)?::clock[[:space:]]*\\(|" \
             "(^|[^A-Za-z0-9_.>])(::)?times[[:space:]]*\\([[:space:]]*&|(^|[^A-Za-z0-9_])(std)?::times[[:space:]]*\\(|" \
             "(^|[^A-Za-z0-9_])(std)?::[[:space:]]*time[[:space:]]*\\(|" \
             "(^|[^A-Za-z0-9_.>])time[[:space:]]*\\([[:space:]]*(nullptr|NULL|0|&)"
      fetch = "(^|[^A-Za-z0-9_])(systemClock|systemNow)[[:space:]]*\\("
      failures = 0
    }
    {
      # ./Tamboro/App/AppModel.cpp:12:    code
      file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
      rest = substr($0, length(file) + 4); number = rest; sub(/:.*/, "", number)
      code = substr(rest, length(number) + 2); sub(/\/\/.*/, "", code)
      if (file == "Platform/Shell/SystemClock.cpp") next
      if (code ~ read) {
        print "check-clock: " file ":" number ": reads the system clock; take the clock handed down" > "/dev/stderr"
        failures++
      } else if (code ~ fetch && !(file in mayFetch) && file != "Platform/Shell/SystemClock.hpp") {
        print "check-clock: " file ":" number ": fetches the system clock; take the clock handed down" > "/dev/stderr"
        failures++
      }
    }
    END {
      if (failures > 0) {
        print "check-clock: " failures " read(s) of the system clock outside its owner" > "/dev/stderr"
        exit 1
      }
    }'
