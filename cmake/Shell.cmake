# The application shell: GTK 3 on X11 with the GLib main loop, GIO for the
# session bus, and X11 input (XScreenSaver idle time, XInput2 raw events).
pkg_check_modules(TAMBORO_SHELL REQUIRED IMPORTED_TARGET
  gtk+-3.0 gio-2.0 gio-unix-2.0 x11 xscrnsaver xi)
if(TARGET Platform)
  target_link_libraries(Platform PUBLIC PkgConfig::TAMBORO_SHELL)
else()
  get_target_property(_tamboro_shell_app_type TamboroApp TYPE)
  if(_tamboro_shell_app_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(TamboroApp INTERFACE PkgConfig::TAMBORO_SHELL)
  else()
    target_link_libraries(TamboroApp PUBLIC PkgConfig::TAMBORO_SHELL)
  endif()
endif()
