# The Linux system services of the app (sensing, sound, lock and sleep, login
# item) talk to PulseAudio, D-Bus through GIO, and X11.
pkg_check_modules(TAMBORO_SYSTEM REQUIRED IMPORTED_TARGET
  libpulse libpulse-simple gio-2.0 gio-unix-2.0 x11 xext xrandr xscrnsaver)
get_target_property(_tamboro_app_type TamboroApp TYPE)
if(_tamboro_app_type STREQUAL "INTERFACE_LIBRARY")
  target_link_libraries(TamboroApp INTERFACE PkgConfig::TAMBORO_SYSTEM Threads::Threads)
else()
  target_link_libraries(TamboroApp PUBLIC PkgConfig::TAMBORO_SYSTEM Threads::Threads)
endif()
