# The design system's platform parts: AT-SPI announcements through ATK, and
# the desktop's look settings (the portal over GDBus, GNOME's GSettings).
pkg_check_modules(DesignAtk REQUIRED IMPORTED_TARGET atk)
pkg_check_modules(DesignGio REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(Platform PUBLIC PkgConfig::DesignAtk PkgConfig::DesignGio)
