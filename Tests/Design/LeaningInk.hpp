#pragma once

// How the capitals of a one-line text lie on the pixels, to a fraction of a
// pixel: where each glyph's top edge is, and the straight line they follow.
// A text turned whole keeps its glyphs' tops on one straight line at the
// turn's slope; glyphs set on whole pixels under the turn leave it by up to
// half a pixel, stepping back onto it along the line.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace leaningink {

// The top of one glyph: its middle column and its top edge, in pixels.
struct GlyphTop {
    double x = 0;
    double top = 0;
};

// The straight line through the tops (least squares) and the farthest any
// top lies from it, in pixels up or down.
struct Line {
    double slope = 0;
    double at0 = 0;
    double worst = 0;
};

// How much of a pixel the ink covers, from 0 to 1, at (column, row) of an
// area `width` by `height`.
using Coverage = std::function<double(int, int)>;

// The runs of columns in which some pixel's ink covers more than `inked`,
// left to right: each run's first and past-the-last column.
inline std::vector<std::pair<int, int>> inkedRuns(int width, int height, const Coverage& coverage, double inked) {
    const auto columnInked = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (coverage(x, y) > inked) return true;
        return false;
    };
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width;) {
        if (!columnInked(x)) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width && columnInked(x)) ++x;
        runs.emplace_back(first, x);
    }
    return runs;
}

// The glyphs are the runs of columns with ink; a glyph's top is the highest
// top edge among its columns that hold a solid pixel, each column's edge
// taken back along `slope` (rows per column) to the glyph's middle. A column's edge is
// the rows above its first solid pixel, each counted for the part the ink
// leaves clear, so a stroke's antialiased edge places it within its pixel.
// Glyphs much lower than the tallest (a middle dot) are left out.
inline std::vector<GlyphTop> glyphTops(int width, int height, const Coverage& coverage, double slope = 0) {
    struct Found {
        double x = 0, top = 0, height = 0;
    };
    std::vector<Found> found;
    for (const auto& [first, past] : inkedRuns(width, height, coverage, 0.25)) {
        double top = height;
        int lowest = -1;
        for (int c = first; c < past; ++c) {
            double clear = 0;
            for (int y = 0; y < height; ++y) {
                const double a = coverage(c, y);
                if (a >= 0.9) {
                    // Along the slope from the glyph's middle, so every
                    // column of a flat top gives the same.
                    top = std::min(top, clear - slope * (c - (first + past - 1) / 2.0));
                    break;
                }
                clear += 1 - a;
            }
            for (int y = height - 1; y >= 0; --y)
                if (coverage(c, y) > 0.5) {
                    lowest = std::max(lowest, y);
                    break;
                }
        }
        if (top < height) found.push_back({.x = (first + past - 1) / 2.0, .top = top, .height = lowest + 1 - top});
    }
    double tallest = 0;
    for (const Found& f : found) tallest = std::max(tallest, f.height);
    std::vector<GlyphTop> out;
    for (const Found& f : found)
        if (f.height * 2 > tallest) out.push_back({.x = f.x, .top = f.top});
    return out;
}

inline Line lineThrough(const std::vector<GlyphTop>& tops) {
    Line line;
    if (tops.empty()) return line;
    double mx = 0, my = 0;
    for (const GlyphTop& t : tops) {
        mx += t.x;
        my += t.top;
    }
    mx /= static_cast<double>(tops.size());
    my /= static_cast<double>(tops.size());
    double sxy = 0, sxx = 0;
    for (const GlyphTop& t : tops) {
        sxy += (t.x - mx) * (t.top - my);
        sxx += (t.x - mx) * (t.x - mx);
    }
    line.slope = sxx > 0 ? sxy / sxx : 0;
    line.at0 = my - line.slope * mx;
    for (const GlyphTop& t : tops) line.worst = std::max(line.worst, std::abs(t.top - (line.at0 + line.slope * t.x)));
    return line;
}

// Coverage of a text drawn in one colour on one ground, from the pixels'
// luminance (`luminance(x, y)`, any scale): the ground is the lightest or
// darkest pixel of the area, whichever lies farther from the ink, and the
// ink the other end.
inline Coverage coverageOf(int width, int height, const std::function<double(int, int)>& luminance) {
    double lo = 1e300, hi = -1e300;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double l = luminance(x, y);
            values.push_back(l);
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    // Most of the area is ground: its median tells which end the ground is.
    std::vector<double> sorted = values;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double ground = hi - median < median - lo ? hi : lo;
    const double ink = ground == hi ? lo : hi;
    return [values = std::move(values), width, ground, ink](int x, int y) {
        if (ground == ink) return 0.0;
        const double l =
            values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        return std::clamp((ground - l) / (ground - ink), 0.0, 1.0);
    };
}

// Where each glyph's ink lies on average: the glyphs are the runs of
// columns with ink more than half covered (faint edges of neighbours turned
// towards each other may touch), and each one's middle is the mean of its pixels
// weighted by how much ink covers them. Antialiased ink keeps its middle
// where the outline's is, to a small fraction of a pixel.
struct GlyphMiddle {
    double x = 0;
    double y = 0;
};

inline std::vector<GlyphMiddle> glyphMiddles(int width, int height, const Coverage& coverage) {
    const std::vector<std::pair<int, int>> runs = inkedRuns(width, height, coverage, 0.5);
    std::vector<GlyphMiddle> out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The faint columns beside a run count with it, up to halfway to
        // the next run.
        const int from = i == 0 ? 0 : (runs[i - 1].second + runs[i].first) / 2;
        const int to = i + 1 == runs.size() ? width : (runs[i].second + runs[i + 1].first) / 2;
        double mass = 0, sx = 0, sy = 0;
        for (int c = from; c < to; ++c)
            for (int y = 0; y < height; ++y) {
                const double a = coverage(c, y);
                mass += a;
                sx += a * (c + 0.5);
                sy += a * (y + 0.5);
            }
        if (mass > 0) out.push_back({sx / mass, sy / mass});
    }
    return out;
}

// How far the glyphs of a text turned by `degrees` lie from where turning
// the same text drawn level puts them, up or down: the largest gap between
// two glyphs' offsets, in pixels. Both are read alike, glyph for glyph;
// nothing when their glyphs do not pair up.
inline std::optional<double> turnedSpread(const std::vector<GlyphMiddle>& turned, const std::vector<GlyphMiddle>& level,
                                          double degrees) {
    if (turned.size() != level.size() || turned.empty()) return std::nullopt;
    const double a = degrees * M_PI / 180;
    double lo = 1e300, hi = -1e300;
    for (std::size_t i = 0; i < turned.size(); ++i) {
        const double offset = turned[i].y - (std::sin(a) * level[i].x + std::cos(a) * level[i].y);
        lo = std::min(lo, offset);
        hi = std::max(hi, offset);
    }
    return hi - lo;
}

}  // namespace leaningink
