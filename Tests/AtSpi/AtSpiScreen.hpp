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
    // slanting stroke's end.
    bool inked(int column, int row) const {
        const std::uint32_t c = at(column, row);
        return ((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF) < 2000;
    }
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

// The row each glyph of a one-line text stands on: the glyphs are the runs
// of inked columns; each stands on the lowest row inked across more than
// half its width (a tail, as a Q's, reaches lower in a few columns).
inline std::vector<int> glyphBaselines(const ScreenPart& part) {
    std::vector<int> out;
    const auto columnInked = [&](int column) {
        for (int row = 0; row < part.height; ++row)
            if (part.inked(column, row)) return true;
        return false;
    };
    for (int column = 0; column < part.width;) {
        if (!columnInked(column)) {
            ++column;
            continue;
        }
        const int first = column;
        while (column < part.width && columnInked(column)) ++column;
        const int width = column - first;
        const int enough = std::max(2, width / 2 + 1);
        for (int row = part.height - 1; row >= 0; --row) {
            int inked = 0;
            for (int c = first; c < column; ++c) inked += part.inked(c, row) ? 1 : 0;
            if (inked >= enough) {
                out.push_back(row);
                break;
            }
        }
    }
    return out;
}

}  // namespace atspitest
