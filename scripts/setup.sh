#!/usr/bin/env bash
# Installs what Tamboro needs on Debian 12 (run as root). Idempotent and
# quiet when everything is already in place.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config git lld clang clang-format clang-tidy shellcheck libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libicu-dev
  libcairo2-dev libpng-dev libpango1.0-dev libgtk-3-dev librsvg2-dev
  libpulse-dev libxss-dev libxi-dev libx11-dev libxtst-dev
  xvfb xauth xcompmgr dbus dbus-x11 pulseaudio pulseaudio-utils
  weston xwayland
  at-spi2-core libatspi2.0-dev
  ffmpeg woff2 python3 python3-fonttools
  # The tests draw with DejaVu's fonts only (Tests/Support/PinnedFonts.hpp);
  # fontconfig's fc-match shows an app they start sees the same. The turned
  # text tests load DejaVu Sans Mono and Noto Sans Mono from their files.
  fonts-dejavu-core fontconfig fonts-noto-mono
  # Not used by the tests: on the machine so that CI proves no result
  # depends on the fonts installed (Noto Sans Mono would otherwise be the
  # system's "monospace"; ghostscript brings these with imagemagick).
  fonts-droid-fallback fonts-urw-base35
  desktop-file-utils appstream lintian dpkg-dev
  mutter sway kwin-wayland xwayland wayland-protocols plasma-wayland-protocols libwayland-dev libwayland-bin weston
  # Not used by the tests: on the machine so that CI proves the tests keep
  # to their own bus and display with a desktop's services installed (the
  # portal, and with at-spi2-core above the accessibility bus, and a
  # notification daemon).
  xdg-desktop-portal xdg-desktop-portal-gtk notification-daemon
)
# Node.js may come from elsewhere with its own npm; only ask Debian when absent.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -x "$here/scripts/install-resources.sh" ]; then
  "$here/scripts/install-resources.sh"
fi
