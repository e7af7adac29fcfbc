# Run first by `cmake --install` (see Install.cmake): refuses a prefix that
# the menu entry's Exec could not name in a form launchers start.
if(IS_ABSOLUTE "${TAMBORO_BINDIR}")
  set(command "${TAMBORO_BINDIR}/tamboro")
else()
  set(command "${CMAKE_INSTALL_PREFIX}/${TAMBORO_BINDIR}/tamboro")
endif()
if(command MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The install prefix holds a line break or tab, which no desktop entry can name: ${command}")
endif()
# Escaped as %% it is right by the Desktop Entry format, yet GLib and the
# launchers built on it cannot start such an entry.
if(command MATCHES "%")
  message(FATAL_ERROR "The install prefix holds a %, which launchers cannot start from a desktop entry; "
                      "choose a prefix without one: ${command}")
endif()
