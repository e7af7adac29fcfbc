#!/usr/bin/env bash
# Tests scripts/check-clock.sh: the sources and a tree that reads only the
# clock it is given pass; each planted read of the system clock fails the
# check and is named.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check="$here/scripts/check-clock.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The platform's clock, the entry that makes it, and a view that reads the
# clock it was handed (and names the frame clock and its own `time()`).
make_tree() {
  local root="$1"
  mkdir -p "$root"/{Platform/Shell,Tamboro/{Shell,UI/Notes,System}}
  printf '%s\n' 'Time now() { return fromUnix(g_get_real_time() / 1e6); }' \
    'std::int64_t frameTime(GdkFrameClock* c) { return gdk_frame_clock_get_frame_time(c); }' \
    >"$root/Platform/Shell/SystemClock.cpp"
  echo 'Clock systemClock();' >"$root/Platform/Shell/SystemClock.hpp"
  echo 'const Clock clock = platform::systemClock();' >"$root/Tamboro/Shell/main.cpp"
  echo 'AppDelegate::AppDelegate(Setup setup) : setup_(std::move(setup)) {}' >"$root/Tamboro/Shell/AppDelegate.cpp"
  printf '%s\n' 'Time Note::shown() const { return clock_.now(); }' \
    '// Never g_get_real_time() here: the clock comes from the desk.' \
    'const auto frame = platform::frameTime(frameClock);' \
    'double Note::time() const { return model.time(); }' \
    'Time NoteDesk::now() { return clock_.now(); }' 'const Clock& clock() const { return clock_; }' \
    'std::vector<std::int64_t> times(h.timecnt);' 'return fill(Role::time());' \
    'std::time_t t = clock_.now().unixSeconds(); std::tm parts{}; ::localtime_r(&t, &parts);' \
    >"$root/Tamboro/UI/Notes/Note.cpp"
}

# shellcheck source=scripts/check-test-cases.sh
source "$here/scripts/check-test-cases.sh"

make_tree "$work/clean"
expect_pass "$work/clean" "a tree that reads the clock it is given"
expect_pass "$here/Sources" "the sources"

note=Tamboro/UI/Notes/Note.cpp
expect_fail $note 'auto t = std::chrono::system_clock::now();' "$note:10: reads the system clock"
expect_fail $note 'using Clock = std::chrono::steady_clock;' 'reads the system clock'
expect_fail $note 'due = Clock::now();' 'reads the system clock'
expect_fail $note 'return g_get_monotonic_time() / 1e6;' 'reads the system clock'
expect_fail $note 'GDateTime* d = g_date_time_new_now_local();' 'reads the system clock'
expect_fail $note 'clock_gettime(CLOCK_MONOTONIC, &ts);' 'reads the system clock'
expect_fail $note 'gettimeofday(&tv, nullptr);' 'reads the system clock'
expect_fail $note 'return Time::fromUnix(::time(nullptr));' 'reads the system clock'
expect_fail $note 'const auto t = time(NULL);' 'reads the system clock'
expect_fail $note 'const Time t = AppModel::systemNow();' "$note:10: fetches the system clock"
# The developer modes too take the clock their run was handed.
expect_fail Tamboro/Tools/Web/WebScreens.cpp 'm.setNow(platform::systemClock().now());' \
  'Tamboro/Tools/Web/WebScreens.cpp:1: fetches the system clock'
expect_fail Tamboro/System/Log.cpp 'Log log(platform::systemClock());' 'Tamboro/System/Log.cpp:1: fetches the system clock'
expect_fail Platform/Host/Host.cpp 'const gint64 t = g_get_monotonic_time();' 'Platform/Host/Host.cpp:1: reads the system clock'
# Within the platform only the clock's own file fetches it: the rest, as
# drawing resources or an input source, is handed the owner's.
expect_fail Platform/View/ViewResources.cpp 'ViewResources::ViewResources() : clock_(systemClock()) {}' \
  'Platform/View/ViewResources.cpp:1: fetches the system clock'
expect_fail Platform/Shell/ActivitySource.cpp 'MonotonicClock steady() { return platform::systemClock().monotonic; }' \
  'Platform/Shell/ActivitySource.cpp:1: fetches the system clock'

# The entry's folder holds no exemption: only main.cpp fetches the clock,
# and no file there reads one.
expect_fail Tamboro/Shell/AppDelegate.cpp 'const auto t = std::chrono::system_clock::now();' \
  'Tamboro/Shell/AppDelegate.cpp:2: reads the system clock'
expect_fail Tamboro/Shell/AppDelegate.cpp 'if (!setup_.clock.wall) setup_.clock = platform::systemClock();' \
  'Tamboro/Shell/AppDelegate.cpp:2: fetches the system clock'
expect_fail Tamboro/Shell/main.cpp 'const gint64 started = g_get_monotonic_time();' \
  'Tamboro/Shell/main.cpp:2: reads the system clock'
expect_fail Tamboro/Shell/Windows/SettingsPageWindow.cpp 'const Time t = platform::systemClock().now();' \
  'Tamboro/Shell/Windows/SettingsPageWindow.cpp:1: fetches the system clock'
# The clock's own header declares it and reads nothing.
expect_fail Platform/Shell/SystemClock.hpp 'inline double t() { return g_get_monotonic_time(); }' \
  'Platform/Shell/SystemClock.hpp:2: reads the system clock'
# A source's and a frame clock's time are clock reads too: they go through
# the platform's clock.
expect_fail Tamboro/UI/Notes/GtkNoteDesk.cpp 'const double stamp = g_source_get_time(source) / 1e6;' \
  'Tamboro/UI/Notes/GtkNoteDesk.cpp:1: reads the system clock'
expect_fail Tamboro/Plumi/WindowSightGtk.cpp '    return gdk_frame_clock_get_frame_time(clock);' \
  'Tamboro/Plumi/WindowSightGtk.cpp:1: reads the system clock'
expect_fail $note 'const gint64 shown = gdk_frame_timings_get_presentation_time(timings);' 'reads the system clock'
expect_fail $note 'const std::clock_t spent = std::clock();' 'reads the system clock'
# Every standard way of reading the time, however it is spelt.
shell=Tamboro/Shell/AppDelegate.cpp
for read in 'const auto t = std::filesystem::file_time_type::clock::now();' \
  'using Stamp = std::filesystem::file_time_type::clock;' \
  'const auto t = fs::file_time_type::clock::now();' \
  'const auto t = decltype(stamp)::clock::now();' \
  'const std::time_t t = std::time(nullptr);' 'std::time(&t);' 'const auto t = std::time(out);' \
  'const auto t = ::time(stamp);' 'time(&t);' 'const auto t = time(0);' \
  'auto t = std::chrono::utc_clock::now();' 'auto t = std::chrono::high_resolution_clock::now();' \
  'auto t = std::chrono::tai_clock::now();' 'auto t = std::chrono::gps_clock::now();' \
  'auto t = std::chrono::file_clock::now();' 'auto t = my_clock::now();' 'auto t = SteadyClock :: now();' \
  'timespec_get(&ts, TIME_UTC);' 'std::timespec_get(&ts, TIME_UTC);' 'clock_gettime(CLOCK_REALTIME, &ts);' \
  'gettimeofday(&tv, nullptr);' 'const gint64 t = g_get_real_time();' 'const gint64 t = g_get_monotonic_time();' \
  'g_get_current_time(&tv);' 'GDateTime* now = g_date_time_new_now_utc();' 'GTimer* timer = g_timer_new();' \
  'const clock_t c = ::times(&usage);' 'const clock_t c = times(&usage);' 'const auto c = std::clock();' 'ftime(&tb);'; do
  expect_fail $shell "$read" "$shell:2: reads the system clock"
done

# Every C and C++ suffix is read.
expect_fail Tamboro/UI/Notes/Pace.cc 'auto t = std::chrono::steady_clock::now();' 'Tamboro/UI/Notes/Pace.cc:1: reads'
expect_fail Tamboro/UI/Notes/Pace.hxx 'auto t = std::chrono::steady_clock::now();' 'Tamboro/UI/Notes/Pace.hxx:1: reads'
expect_fail Tamboro/UI/Notes/Pace.inl 'auto t = std::chrono::steady_clock::now();' 'Tamboro/UI/Notes/Pace.inl:1: reads'

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "check-clock: all cases behave"
