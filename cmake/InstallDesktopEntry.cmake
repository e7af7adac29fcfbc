# Run by `cmake --install` (see Install.cmake): writes the desktop entry with
# Exec naming the installed command and installs it.
if(IS_ABSOLUTE "${TAMBORO_BINDIR}")
  set(command "${TAMBORO_BINDIR}/tamboro")
else()
  set(command "${CMAKE_INSTALL_PREFIX}/${TAMBORO_BINDIR}/tamboro")
endif()
# Exec quoting: a path of plain characters as it is; any other in double
# quotes with ", `, $ and \ escaped, then the desktop file's own escaping of
# backslashes. InstallPrefixCheck.cmake refused line breaks and %.
set(exec "${command}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
set(TAMBORO_EXEC "${exec}")
# One staging folder per destination, so two installs at once never share a file.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${TAMBORO_STAGING}/${destination}/${TAMBORO_APP_ID}.desktop")
configure_file("${TAMBORO_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
if(IS_ABSOLUTE "${TAMBORO_DATADIR}")
  set(applications "${TAMBORO_DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${TAMBORO_DATADIR}/applications")
endif()
file(INSTALL DESTINATION "${applications}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${entry}")
