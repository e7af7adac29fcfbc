# The Debian packages: `cpack -G DEB` in the build folder (after building
# tamboro and desktop-files) makes tamboro_<version>_<arch>.deb (the command,
# menu entry, icons, metadata) and tamboro-data_<version>_all.deb (fonts and
# symbols), which install into /usr. The data is a package of its own, as
# Debian keeps architecture-independent data: it is the same everywhere, and
# the library scan for Depends then reads the one executable rather than
# thousands of symbol files (each costs the scan two processes).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamboro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tamboro developers")
set(CPACK_PACKAGE_CONTACT "Tamboro developers <hello@tamboro.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian ships stripped executables.
set(CPACK_STRIP_FILES ON)
# Only the app's own install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app data)

set(CPACK_DEBIAN_APP_PACKAGE_NAME tamboro)
set(CPACK_COMPONENT_APP_DESCRIPTION "desktop break reminder with a growing mascot
Tamboro counts how long you work and reminds you to rest: it announces
breaks with a heads-up note, shows a full-screen break with a countdown
and holds breaks back while you are busy. Between breaks it nudges you to
blink, sit up and breathe, and every break adds a trait to the day's
mascot, the Plumi. It lives in the tray of an X11 desktop.")
# Depends from the shared libraries the executable links (dpkg-shlibdeps),
# and the data of this very version.
set(CPACK_DEBIAN_APP_PACKAGE_SHLIBDEPS ON)
# librsvg is opened at run time (for a symbol file that is not a plain
# outline), so the library scan does not see it.
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "tamboro-data (= ${PROJECT_VERSION}), librsvg2-2")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME tamboro-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DATA_DESCRIPTION "fonts and symbols of the Tamboro break reminder
The typefaces Bricolage Grotesque and Figtree and the Phosphor symbols,
in the copies that the Tamboro break reminder draws its windows with.")
include(CPack)
