#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <cairo.h>

namespace plumi::platform {

// A symbol file in the one form the bundled icons take: a square view box
// from the origin with a single path filled in the current colour. Such a
// symbol is drawn straight through cairo, the way librsvg draws it (arcs
// split into the same curves), so an app that draws only these never runs
// librsvg's parser and renderer: megabytes of library pages it would
// otherwise hold for the rest of its run.
struct SymbolOutline {
    enum class Verb { move, line, curve, close };
    struct Step {
        Verb verb = Verb::move;
        double points[6] = {};  // move, line: x y; curve: both controls and the end
    };

    double side = 0;  // of the view box
    std::vector<Step> steps;

    // Fills the outline fitted to the square `x, y, side` in the current
    // source, under the current matrix.
    void fill(cairo_t* cr, double x, double y, double viewportSide) const;
};

// Reads `file` (the whole SVG text) when it has exactly that form; anything
// else, or path data that does not read cleanly, gives nothing, and the
// caller draws the file with librsvg instead.
std::optional<SymbolOutline> readSymbolOutline(std::string_view file);

}  // namespace plumi::platform
