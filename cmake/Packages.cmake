# Every pkg-config module the layers use, each requested once here; the layer
# that talks to a library links its target.
function(tamboro_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
endfunction()

tamboro_pkg(Cairo cairo)
tamboro_pkg(PangoCairo pangocairo)
tamboro_pkg(PangoFT2 pangoft2)
tamboro_pkg(Fontconfig fontconfig)
tamboro_pkg(Rsvg librsvg-2.0)
tamboro_pkg(Atk atk)
tamboro_pkg(Gio gio-2.0)
tamboro_pkg(GioUnix gio-unix-2.0)
tamboro_pkg(Gtk gtk+-3.0)
tamboro_pkg(X11 x11)
tamboro_pkg(Xext xext)
tamboro_pkg(XScrnSaver xscrnsaver)
tamboro_pkg(Xi xi)
tamboro_pkg(Xrandr xrandr)
tamboro_pkg(Pulse libpulse)
tamboro_pkg(PulseSimple libpulse-simple)
# Synthetic key presses for the shell's input tests; without it they skip.
pkg_check_modules(Xtst IMPORTED_TARGET GLOBAL xtst)
