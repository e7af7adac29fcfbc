#pragma once

// What the private X server shows, read back as a user sees it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "AtSpi/AtSpiSession.hpp"

// After the test framework: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace atspitest {

// A part of the screen, 0xRRGGBB by rows.
struct ScreenPart {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int column, int row) const {
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(column)];
    }
    // Ink of a dark text on a light ground, down to the faint edge of a
    // stroke; its dark core is the stroke itself.
    int luminance(int column, int row) const {
        const std::uint32_t c = at(column, row);
        return static_cast<int>(((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF));
    }
    bool inked(int column, int row) const { return luminance(column, row) < 2000; }
    bool dark(int column, int row) const { return luminance(column, row) < 1280; }
};

// The screen's pixels in `area` (screen coordinates), cut to the screen.
inline std::optional<ScreenPart> screenPart(const AtspiRect& area) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    const int screen = DefaultScreen(display);
    ScreenPart part{.x = std::max(area.x, 0), .y = std::max(area.y, 0)};
    part.width = std::min(area.x + area.width, DisplayWidth(display, screen)) - part.x;
    part.height = std::min(area.y + area.height, DisplayHeight(display, screen)) - part.y;
    std::optional<ScreenPart> out;
    if (part.width > 0 && part.height > 0) {
        if (XImage* image = XGetImage(display, DefaultRootWindow(display), part.x, part.y,
                                      static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), AllPlanes,
                                      ZPixmap)) {
            for (int row = 0; row < part.height; ++row)
                for (int column = 0; column < part.width; ++column)
                    part.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
            XDestroyImage(image);
            out = std::move(part);
        }
    }
    XCloseDisplay(display);
    return out;
}

}  // namespace atspitest
