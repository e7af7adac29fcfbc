# The Debian package: `cpack -G DEB` in the build folder (after building
# tamboro and desktop-files) makes tamboro_<version>_<arch>.deb, which
# installs into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamboro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tamboro developers")
set(CPACK_PACKAGE_CONTACT "Tamboro developers <hello@tamboro.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop break reminder with a growing mascot")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "desktop break reminder with a growing mascot
Tamboro counts how long you work and reminds you to rest: it announces
breaks with a heads-up note, shows a full-screen break with a countdown
and holds breaks back while you are busy. Between breaks it nudges you to
blink, sit up and breathe, and every break adds a trait to the day's
mascot, the Plumi. It lives in the tray of an X11 desktop.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Depends from the shared libraries the executable links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian ships stripped executables.
set(CPACK_STRIP_FILES ON)
# Only the app's own install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
