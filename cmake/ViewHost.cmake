# The view kit's window host: GTK 3 on X11 (ARGB visuals, input shapes).
pkg_check_modules(ViewHostGtk REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(ViewHostX11 REQUIRED IMPORTED_TARGET x11 xext)
target_link_libraries(Platform PUBLIC PkgConfig::ViewHostGtk PkgConfig::ViewHostX11)
