#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "Platform/Image.hpp"

namespace plumi::LiveMotionProbe {

// Where a note's card lies on one capture and how much the capture draws, in
// points: the first and last at least half-opaque pixel along the measuring
// row (left, right) and column (top, bottom), -1 where none is, and the mean
// opacity of the capture.
struct Card {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    double ink = 0;

    friend bool operator==(const Card&, const Card&) = default;
};

// One capture of a panel in device pixels: rows from the top, 4 bytes a
// pixel (red, green, blue, alpha; colour premultiplied).
struct Pixels {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    int scale = 1;

    static Pixels of(const platform::Image& image);
    // The card measured at `row` and `column` points from the top left.
    Card card(double row, double column) const;
};

// One sample of a running note.
struct Frame {
    double t = 0;  // seconds from the note's arrival
    Card card;
    bool changed = false;  // differs from the previous capture
    bool visible = true;   // the panel said it was shown
};

// The panel's last drawing as pixels, also written to `file` when given (a
// failed write is ignored); nothing when the panel has drawn nothing yet.
std::optional<Pixels> snapshot(const std::optional<platform::Image>& drawing,
                               const std::optional<std::filesystem::path>& file);

}  // namespace plumi::LiveMotionProbe
