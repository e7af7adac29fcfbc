/*
 * Lays out and paints the cubbies that hold the days of a week or a month. The constructor settles
 * how many blanks stand before the first day and how many rows there are; placeRect turns a place
 * number into a rectangle, and both cells and drawBackdrop go through it, so the days handed out
 * and the cubbies painted line up. Those rectangles are in design units, which drawBackdrop scales
 * on the canvas. It paints from back to front, so the order of its fills matters.
 */
#include "Tamboro/UI/Crew/Shelf.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using platform::Canvas;
using platform::Path;
using platform::Rect;

// A week returns early with one row and no blanks, so its first date takes the first column
// whatever its weekday.
Shelf::Shelf(Recap r, const Calendar& calendar) : recap(std::move(r)) {
    if (!isMonth()) return;
    // Adding 7 before the second remainder keeps the result in 0 to 6, as % can be negative in
    // C++: a month starting on weekday 1 with weeks starting on 2 gives -1, then 6.
    leading = ((calendar.weekday(recap.start) - calendar.firstWeekday()) % 7 + 7) % 7;
    const auto places = static_cast<int>(leading + recap.dates.size());
    // Rounds up to whole rows: 6 blanks and 30 days make 36 places, and 42 / 7 is 6 rows. Without
    // dates or blanks one row remains.
    rows = std::max(1, (places + 6) / 7);
}

Rect Shelf::placeRect(int place) const {
    const int column = place % 7;
    const int row = place / 7;
    return {firstColumn + columnPitch * column, top() + rowPitch * row, cubbyWidth, cubbyHeight()};
}

std::vector<Shelf::Cell> Shelf::cells() const {
    std::vector<Cell> out;
    out.reserve(recap.dates.size());
    for (std::size_t i = 0; i < recap.dates.size(); ++i) {
        // A date beyond the end of plumis still gets its cell, with no day in it.
        const std::optional<PlumiDay> day = i < recap.plumis.size() ? recap.plumis[i] : std::nullopt;
        out.push_back({recap.dates[i], day, true, placeRect(leading + static_cast<int>(i))});
    }
    return out;
}

std::vector<std::string> Shelf::weekdayLetters(const Calendar& calendar) {
    // If ICU fails, the seven names stay empty, so callers still get one string per column.
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(calendar.localeId().c_str()), status);
    std::vector<std::string> names(7);
    if (U_SUCCESS(status)) {
        int32_t count = 0;
        const icu::UnicodeString* list = symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                                                             icu::DateFormatSymbols::NARROW);
        // ICU lists weekdays from index 1 (Sunday).
        for (int i = 1; i < count && i <= 7; ++i) list[i].toUTF8String(names[static_cast<std::size_t>(i - 1)]);
    }
    std::vector<std::string> out;
    // With firstWeekday 2 the indexes run 1, 2 and so on to 6, then wrap to 0, which puts Sunday
    // last.
    for (int i = 0; i < 7; ++i) out.push_back(names[static_cast<std::size_t>((calendar.firstWeekday() - 1 + i) % 7)]);
    return out;
}

// Sizes are divided by the scale so that from 0.6 up the ring stays 5 points wide on screen; below
// that it shrinks with the shelf. At 0.8 the width is 6.25 units, the shadow 3.75 and the outset
// min(6.75, 3.75) = 3.75. The outset never drops under 2.5, the outer half of a cubby's ordinary
// 5-unit outline. The scale must be above zero.
Shelf::Ring Shelf::ring(double s) {
    const double k = std::min(s / 0.6, 1.0);
    const double a = 5 * k / s;
    const double b = 3 * k / s;
    const double g = std::max(std::min(15.5 - 4 / s - b, a - 2.5), 2.5);
    return {a, b, g};
}

namespace {

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect footStrip(const Rect& r) { return {r.minX() + 8, r.maxY() - 26, r.width - 16, 18}; }

// The part of the canvas its clip lets through, in its current units.
Rect clipArea(Canvas& canvas) {
    cairo_t* cr = canvas.drawsNothing() ? nullptr : canvas.cairo();
    // Without a cairo context there is no clip to ask for, so an area far larger than the shelf
    // lets everything count as visible.
    if (cr == nullptr) return {-1e9, -1e9, 2e9, 2e9};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

void Shelf::drawBackdrop(Canvas& canvas, double scale, std::optional<Rect> chosen,
                         const platform::Appearance& look) const {
    // Written as a negation so that NaN is turned away along with zero and negatives; the sizes
    // below divide by scale.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    auto state = canvas.saved();
    canvas.scale(scale, scale);
    const double h = height();
    auto color = [&](const platform::ViewColor& c) { return platform::Paint(c.resolve(look)); };
    // A frame that redraws only where a mascot moves clips the canvas to
    // that corner: dots and cubbies wholly outside it are not traced at all.
    const Rect visible = clipArea(canvas);
    auto shows = [&](const Rect& r, double reach) {
        return r.maxX() + reach >= visible.x && r.x - reach <= visible.maxX() && r.maxY() + reach >= visible.y &&
               r.y - reach <= visible.maxY();
    };

    canvas.fill(Path::rect({0, 0, designWidth, h}), color(Role::page()));

    Path dots;
    for (double y = 20; y < h; y += 40) {
        for (double x = 20; x < designWidth; x += 40)
            if (const Rect dot{x - 2, y - 2, 4, 4}; shows(dot, 1)) dots.addEllipse(dot);
    }
    canvas.fill(dots, color(Role::rule()));

    const Rect board{40, top() - 24, 1520, cubbyHeight() + (rows - 1) * rowPitch + 56};
    canvas.fill(Path::roundedRect(board.offsetBy(12, 12), 24), color(Role::shadow()));
    if (look.scheme == platform::ColorScheme::dark) {
        // Half the board's 5-unit outline plus 1.5 points on screen, so that much of the keyline
        // shows around it at any scale.
        const double e = 2.5 + 1.5 / scale;
        canvas.fill(Path::roundedRect(grown(board, e), 24 + e), color(Role::keyline()));
    }
    const Path boardPath = Path::roundedRect(board, 24);
    canvas.fill(boardPath, color(Role::time()));
    canvas.stroke(boardPath, color(Role::onPop()), {.width = 5});

    const auto count = static_cast<int>(recap.dates.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 7; ++c) {
            // Places before the first date give a negative index and those after the last reach
            // count; both get a dashed, unfilled cubby.
            const int index = 7 * r + c - leading;
            const Rect cubby = placeRect(7 * r + c);
            // The reach of 4 covers the half of the 5-unit outline that lies outside the cubby, so
            // a clip touching just the outline still draws it.
            if (!shows(cubby, 4)) continue;
            const Path path = Path::roundedRect(cubby, 14);
            if (index < 0 || index >= count) {
                canvas.stroke(path, platform::Paint(Role::onPop().resolve(look).withOpacity(0.35)),
                              {.width = 3, .dashes = {10, 8}});
            } else {
                canvas.fill(path, color(Role::card()));
                canvas.fill(Path::roundedRect(footStrip(cubby), 9), color(Role::page()));
                canvas.stroke(path, color(Role::line()), {.width = 5});
            }
        }
    }

    if (chosen) {
        const Ring ring = Shelf::ring(scale);
        const Rect outer = grown(*chosen, ring.outset);
        const Rect inner = grown(*chosen, -(ring.width - ring.outset));
        const Path outerPath = Path::roundedRect(outer, ring.width + 11.5);
        canvas.fill(outerPath.transformed(platform::Transform::translation(ring.shadow, ring.shadow)),
                    color(Role::shadow()));
        // This fill hides the cubby's ordinary outline and its foot strip, so the strip is painted
        // again before the ring goes on.
        canvas.fill(outerPath, color(Role::card()));
        canvas.fill(Path::roundedRect(footStrip(*chosen), 9), color(Role::page()));
        // Even-odd filling leaves the inner rectangle open, so only the band is coloured. The two
        // corner radii differ by the ring's width, which keeps the band equally thick round the
        // corners.
        Path band = outerPath;
        band.addPath(Path::roundedRect(inner, 11.5));
        canvas.fill(band, color(Role::line()), platform::FillRule::evenOdd);
    }
}

}  // namespace plumi
