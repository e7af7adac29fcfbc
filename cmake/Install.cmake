# The installed copy, laid out as a Linux desktop app:
#   bin/tamboro
#   share/tamboro/{Fonts,Symbols}          found from bin/ (see Platform/Resources.hpp)
#   share/applications/<id>.desktop        the menu entry, its Exec filled in at install time
#   share/icons/hicolor/NxN/apps/<id>.png  the app icon, drawn by the app's own icon art
#   share/icons/hicolor/NxN/status/<id>-tray.png   the tray's icon
#   share/metainfo/<id>.metainfo.xml       for software centres
#   share/doc/tamboro/{copyright,changelog.gz}
#   share/tamboro/{uninstall.sh,installed.txt}   a `cmake --install`'s own way out
# `cmake --build <build> --target tamboro desktop-files` makes what it needs.
set(TAMBORO_APP_ID app.tamboro.Tamboro)
set(TAMBORO_ICON_SIDES 16 24 32 48 64 128 256 512)
set(TAMBORO_TRAY_SIDES 16 22 24 32 48)

set(packaging ${CMAKE_SOURCE_DIR}/Packaging)
set(staged ${CMAKE_BINARY_DIR}/Packaging)

# Two components, which the Debian packaging makes two packages of: "app"
# (the command and its desktop files) and "data" (fonts and symbols, the
# same on every architecture). `cmake --install` installs both, and a third,
# "uninstall", that the packages leave out (their package manager removes
# them).

# A prefix the menu entry could not name is refused before anything is copied.
install(CODE "
  set(TAMBORO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallPrefixCheck.cmake\")"
  COMPONENT app)
install(TARGETS tamboro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)

# Fonts and symbols as setup placed them in the checkout; install fails
# loudly when they are missing.
foreach(folder Fonts Symbols)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/${folder} DESTINATION ${CMAKE_INSTALL_DATADIR}/tamboro
    COMPONENT data PATTERN ".*" EXCLUDE)
endforeach()

# The icons: the executable draws them at build time (`--app-icon --png`),
# the same drawing as its iconset, so no picture is committed.
set(icon_sides ${TAMBORO_ICON_SIDES} ${TAMBORO_TRAY_SIDES})
list(REMOVE_DUPLICATES icon_sides)
list(SORT icon_sides COMPARE NATURAL)
list(JOIN icon_sides "," icon_list)
set(icon_files)
foreach(side IN LISTS icon_sides)
  list(APPEND icon_files ${staged}/icons/icon_${side}x${side}.png ${staged}/icons/tray_${side}x${side}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tamboro --app-icon ${staged}/icons --png ${icon_list}
  DEPENDS tamboro
  COMMENT "Drawing the app and tray icons"
  VERBATIM)
foreach(side IN LISTS TAMBORO_ICON_SIDES)
  install(FILES ${staged}/icons/icon_${side}x${side}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps RENAME ${TAMBORO_APP_ID}.png
    COMPONENT app)
endforeach()
foreach(side IN LISTS TAMBORO_TRAY_SIDES)
  install(FILES ${staged}/icons/tray_${side}x${side}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/status RENAME ${TAMBORO_APP_ID}-tray.png
    COMPONENT app)
endforeach()

# Debian wants the change log compressed at the highest level and without a
# time stamp.
configure_file(${packaging}/changelog ${staged}/changelog.in @ONLY)
add_custom_command(OUTPUT ${staged}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${staged}/changelog.in ${staged}/changelog
  COMMAND gzip -9nf ${staged}/changelog
  DEPENDS ${staged}/changelog.in
  VERBATIM)
# A sanitized build is never installed: it leaves them to be asked for.
if(TAMBORO_SANITIZE)
  add_custom_target(desktop-files DEPENDS ${icon_files} ${staged}/changelog.gz)
else()
  add_custom_target(desktop-files ALL DEPENDS ${icon_files} ${staged}/changelog.gz)
endif()
# Each package carries its own copy, as Debian asks.
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamboro
  COMPONENT app)
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamboro-data
  COMPONENT data)

configure_file(${packaging}/metainfo.xml.in ${staged}/${TAMBORO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${staged}/${TAMBORO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT app)

# The menu entry names the installed command by its full path, which only the
# install knows (`--prefix`, a package's /usr).
install(CODE "
  set(TAMBORO_APP_ID \"${TAMBORO_APP_ID}\")
  set(TAMBORO_DESKTOP_TEMPLATE \"${packaging}/tamboro.desktop.in\")
  set(TAMBORO_STAGING \"${staged}/desktop\")
  set(TAMBORO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(TAMBORO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")"
  COMPONENT app)

# Last: the list of what this install wrote and a script that removes it and
# the folders that are Tamboro's own, so uninstalling needs nothing from the
# build folder.
install(CODE "
  set(TAMBORO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(TAMBORO_UNINSTALL_SCRIPT \"${packaging}/uninstall.sh\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallUninstallList.cmake\")"
  COMPONENT uninstall)
