/*
 * Turns the text of a one-path SVG into move, line, curve and close steps, and plays them back
 * through cairo. `readSymbolOutline` checks the tags and hands the path data to `readPathData`,
 * which pulls commands and numbers from a `PathReader` and feeds absolute coordinates to an
 * `OutlineBuilder`. Quadratics and arcs become cubics there, so the steps need no other curve. A
 * failure at any stage gives up the whole file: a partly read outline is not returned.
 */
#include "Platform/SymbolOutline.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "PlumiCore/Art/SvgPath.hpp"

namespace plumi::platform {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Reads the attributes of a tag's inside (`name="value" ...`) one by one;
// false when they do not read as plain attributes.
template <typename Take>
bool readAttributes(std::string_view text, Take take) {
    while (true) {
        text = trimmed(text);
        if (text.empty()) return true;
        const std::size_t equals = text.find('=');
        // The double quote must follow the equals sign directly: single quotes or a space between
        // them make the tag unreadable here.
        if (equals == std::string_view::npos || equals + 1 >= text.size() || text[equals + 1] != '"') return false;
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::size_t close = text.find('"', equals + 2);
        if (close == std::string_view::npos || name.empty()) return false;
        // `take` gets the value without its quotes; its false ends the reading, which is how
        // callers refuse an attribute they do not know.
        if (!take(name, text.substr(equals + 2, close - equals - 2))) return false;
        text.remove_prefix(close + 1);
    }
}

SVGPath::CharacterKind kindOf(char c) {
    using Kind = SVGPath::CharacterKind;
    if (c >= '0' && c <= '9') return Kind::digit;
    if (c == '-' || c == '+') return Kind::sign;
    if (c == '.') return Kind::point;
    if (c == 'e' || c == 'E') return Kind::exponent;
    return Kind::other;
}

// SVG path data, its numbers scanned as the mascot's path reader scans them:
// numbers run together where a sign or a second point starts the next one; a
// run that does not convert as a whole makes the data unreadable here. Arc
// flags are single digits.
class PathReader {
public:
    explicit PathReader(std::string_view data) : data_(data) {}

    void skipSeparators() {
        while (at_ < data_.size() && (isSpace(data_[at_]) || data_[at_] == ',')) ++at_;
    }
    bool done() {
        skipSeparators();
        return at_ >= data_.size();
    }
    bool nextIsNumber() {
        skipSeparators();
        if (at_ >= data_.size()) return false;
        const char c = data_[at_];
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    }
    // Has no bounds check of its own: call it only after `done` returned false, which also puts
    // the cursor past any separators.
    char command() { return data_[at_++]; }

    bool number(double& value) {
        skipSeparators();
        const std::size_t end = SVGPath::numberRunEnd(at_, data_.size(),
                                                      [this](std::size_t i) { return kindOf(data_[i]); });
        if (end == at_) return false;
        // from_chars takes no leading '+'.
        const std::size_t from = data_[at_] == '+' ? at_ + 1 : at_;
        const auto result = std::from_chars(data_.data() + from, data_.data() + end, value);
        // The conversion must use up the whole run, and the cursor moves only on success. An
        // overflowing number fails here too, through `ec`.
        if (result.ec != std::errc{} || result.ptr != data_.data() + end || !std::isfinite(value)) return false;
        at_ = end;
        return true;
    }

    // Takes one character only, because flags may touch what follows: in "01.5.5" two flags read 0
    // and 1, and the numbers after them are .5 and .5.
    bool flag(bool& value) {
        skipSeparators();
        if (at_ >= data_.size() || (data_[at_] != '0' && data_[at_] != '1')) return false;
        value = data_[at_++] == '1';
        return true;
    }

private:
    std::string_view data_;
    std::size_t at_ = 0;
};

using Verb = SymbolOutline::Verb;

// Takes absolute coordinates and keeps the current point beside the steps, because `readPathData`
// reads it back for relative commands and smooth curves.
class OutlineBuilder {
public:
    std::vector<SymbolOutline::Step> steps;
    double x = 0, y = 0;                // the current point
    double startX = 0, startY = 0;      // of the subpath
    double controlX = 0, controlY = 0;  // the last curve's second control, for a smooth one
    char lastCurve = 0;                 // 'C' or 'Q' when the last segment was one

    void moveTo(double toX, double toY) {
        steps.push_back({.verb = Verb::move, .points = {toX, toY}});
        x = startX = toX, y = startY = toY;
        lastCurve = 0;
    }
    void lineTo(double toX, double toY) {
        steps.push_back({.verb = Verb::line, .points = {toX, toY}});
        x = toX, y = toY;
        lastCurve = 0;
    }
    void curveTo(double x1, double y1, double x2, double y2, double toX, double toY) {
        steps.push_back({.verb = Verb::curve, .points = {x1, y1, x2, y2, toX, toY}});
        x = toX, y = toY;
        controlX = x2, controlY = y2;
        lastCurve = 'C';
    }
    // A quadratic curve as the cubic that traces it.
    void quadTo(double qx, double qy, double toX, double toY) {
        const double x0 = x, y0 = y;
        // Each cubic control lies two thirds of the way from an end to the quadratic's control:
        // from (0, 0) by (3, 3) to (6, 0) the controls are (2, 2) and (4, 2).
        curveTo((x0 + 2 * qx) / 3, (y0 + 2 * qy) / 3, (toX + 2 * qx) / 3, (toY + 2 * qy) / 3, toX, toY);
        // Overwrites what `curveTo` stored: a following T mirrors the quadratic's own control, (3,
        // 3) in that example, not the cubic's (4, 2).
        controlX = qx, controlY = qy;
        lastCurve = 'Q';
    }
    void close() {
        steps.push_back({.verb = Verb::close});
        // A relative command after a close counts from the start of the subpath, not from the last
        // point drawn.
        x = startX, y = startY;
        lastCurve = 0;
    }

    // An elliptical arc as the cubic curves librsvg draws for it: the
    // centre form of the arc, split into equal parts of at most a quarter
    // turn.
    void arcTo(double rx, double ry, double rotation, bool largeArc, bool sweep, double toX, double toY) {
        const double x1 = x, y1 = y;
        if (x1 == toX && y1 == toY) return;
        rx = std::abs(rx), ry = std::abs(ry);
        if (rx < cairoEpsilon || ry < cairoEpsilon) {
            lineTo(toX, toY);
            return;
        }
        const double phi = rotation * std::numbers::pi / 180;
        const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
        // Half the chord, turned into the ellipse's own axes, where the centre can be found
        // without the rotation.
        const double midX = (x1 - toX) / 2, midY = (y1 - toY) / 2;
        const double x1p = cosPhi * midX + sinPhi * midY;
        const double y1p = -sinPhi * midX + cosPhi * midY;
        const double lambda = (x1p / rx) * (x1p / rx) + (y1p / ry) * (y1p / ry);
        // Radii too short to span the chord grow until they just do. With both 1 from (0, 0) to
        // (4, 0), lambda is 4, both become 2 and the centre falls on the middle of the chord.
        if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
        const double d = (rx * y1p) * (rx * y1p) + (ry * x1p) * (ry * x1p);
        if (d == 0) return;
        // At the smallest radii that fit, the difference is 0 and rounding can take it just below;
        // the absolute value keeps the square root from giving NaN.
        double k = std::sqrt(std::abs((rx * ry) * (rx * ry) / d - 1));
        // Two ellipses of this size pass through both ends; the sign picks the centre on the side
        // the two flags ask for.
        if (sweep == largeArc) k = -k;
        const double cxp = k * rx * y1p / ry;
        const double cyp = -k * ry * x1p / rx;
        const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + toX) / 2;
        const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + toY) / 2;
        const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
        const double uLength = std::sqrt(std::abs(ux * ux + uy * uy));
        if (uLength == 0) return;
        // The start angle from the x axis. `acos` gives only 0 to pi, so the sign comes from `uy`;
        // the clamp stops a ratio rounded past 1 from giving NaN.
        double theta1 = std::acos(std::clamp(ux / uLength, -1.0, 1.0));
        if (uy < 0) theta1 = -theta1;
        const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
        const double vLength = std::sqrt(std::abs(vx * vx + vy * vy));
        if (vLength == 0) return;
        double delta = std::acos(std::clamp((ux * vx + uy * vy) / (uLength * vLength), -1.0, 1.0));
        if (ux * vy - uy * vx < 0) delta = -delta;
        // The angle found is the shorter way round. When that runs against the sweep flag, a full
        // turn is added or taken: -90 degrees becomes 270 with sweep set.
        if (sweep && delta < 0) delta += 2 * std::numbers::pi;
        else if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
        // The 0.001 keeps rounding from adding a part: an exact quarter turn divides to about
        // 0.9994 and gives one curve, a half turn to about 1.9987 and gives two.
        const int parts = static_cast<int>(std::ceil(std::abs(delta / (std::numbers::pi / 2 + 0.001))));
        const double step = delta / parts;
        double theta = theta1;
        for (int i = 0; i < parts; ++i) {
            arcPart(cx, cy, rx, ry, sinPhi, cosPhi, theta, theta + step);
            theta += step;
        }
    }

private:
    // Cairo keeps coordinates in 24.8 fixed point: a radius below its step is none.
    static constexpr double cairoEpsilon = 1.0 / 256;

    void arcPart(double cx, double cy, double rx, double ry, double sinPhi, double cosPhi, double th0, double th1) {
        const double half = (th1 - th0) / 2;
        // The control distance along the tangent for a unit circle, equal to 4/3 of the tangent of
        // a quarter of the part's angle: about 0.5523 for a quarter turn. It is negative for a
        // part that runs backwards, which turns the tangents round.
        const double t = (8.0 / 3.0) * std::sin(half / 2) * std::sin(half / 2) / std::sin(half);
        const double sin0 = std::sin(th0), cos0 = std::cos(th0), sin1 = std::sin(th1), cos1 = std::cos(th1);
        const double ax = rx * (cos0 - t * sin0), ay = ry * (sin0 + t * cos0);
        const double cx3 = rx * cos1, cy3 = ry * sin1;
        const double bx = cx3 + rx * (t * sin1), by = cy3 + ry * (-t * cos1);
        // Back from the ellipse's axes to the path's coordinates: the rotation first, then the
        // centre.
        const auto place = [&](double px, double py) {
            return std::pair{cx + cosPhi * px - sinPhi * py, cy + sinPhi * px + cosPhi * py};
        };
        const auto [p1x, p1y] = place(ax, ay);
        const auto [p2x, p2y] = place(bx, by);
        const auto [p3x, p3y] = place(cx3, cy3);
        curveTo(p1x, p1y, p2x, p2y, p3x, p3y);
    }
};

std::optional<std::vector<SymbolOutline::Step>> readPathData(std::string_view data) {
    PathReader reader(data);
    OutlineBuilder out;
    char command = 0;
    bool first = true;
    while (!reader.done()) {
        // A letter replaces the command; a number in its place repeats the last one, so "L1 2 3 4"
        // draws two lines.
        if (!reader.nextIsNumber()) {
            command = reader.command();
        } else if (command == 0 || command == 'Z' || command == 'z') {
            return std::nullopt;  // numbers with no command to repeat
        }
        const char upper = static_cast<char>(command >= 'a' && command <= 'z' ? command - 32 : command);
        const bool relative = command != upper;
        // The path must open with a move. A relative one works too, since the current point is
        // still (0, 0) and the base adds nothing.
        if (SVGPath::operandCount(upper) < 0 || (first && upper != 'M')) return std::nullopt;
        first = false;
        const double baseX = relative ? out.x : 0, baseY = relative ? out.y : 0;
        double n[7] = {};
        bool flags[2] = {};
        for (int i = 0; i < SVGPath::operandCount(upper); ++i) {
            // Operands 3 and 4 of an arc are its flags. They go to `flags`, so `n[3]` and `n[4]`
            // stay 0 and the end point is still at 5 and 6.
            const bool ok = upper == 'A' && (i == 3 || i == 4) ? reader.flag(flags[i - 3]) : reader.number(n[i]);
            if (!ok) return std::nullopt;
        }
        switch (upper) {
            case 'M':
                // "m1 2 3 4" moves to (1, 2), then draws a line to (4, 6), because the base is
                // taken again for each repeat.
                out.moveTo(baseX + n[0], baseY + n[1]);
                // Further pairs after a move are lines.
                command = relative ? 'l' : 'L';
                break;
            case 'L': out.lineTo(baseX + n[0], baseY + n[1]); break;
            case 'H': out.lineTo(baseX + n[0], out.y); break;
            case 'V': out.lineTo(out.x, baseY + n[0]); break;
            case 'C':
                out.curveTo(baseX + n[0], baseY + n[1], baseX + n[2], baseY + n[3], baseX + n[4], baseY + n[5]);
                break;
            case 'S': {
                // Mirrors the last cubic's second control through the current point: at x 10 with
                // the control at 8 this gives 12. After anything but a cubic the current point
                // itself is the control.
                const double x1 = out.lastCurve == 'C' ? 2 * out.x - out.controlX : out.x;
                const double y1 = out.lastCurve == 'C' ? 2 * out.y - out.controlY : out.y;
                out.curveTo(x1, y1, baseX + n[0], baseY + n[1], baseX + n[2], baseY + n[3]);
                break;
            }
            case 'Q': out.quadTo(baseX + n[0], baseY + n[1], baseX + n[2], baseY + n[3]); break;
            case 'T': {
                const double qx = out.lastCurve == 'Q' ? 2 * out.x - out.controlX : out.x;
                const double qy = out.lastCurve == 'Q' ? 2 * out.y - out.controlY : out.y;
                out.quadTo(qx, qy, baseX + n[0], baseY + n[1]);
                break;
            }
            // The radii and the rotation are not positions, so only the end point takes the base.
            case 'A': out.arcTo(n[0], n[1], n[2], flags[0], flags[1], baseX + n[5], baseY + n[6]); break;
            case 'Z': out.close(); break;
            default: return std::nullopt;
        }
    }
    // Blank path data ends here: the loop never ran, so there is nothing to fill.
    if (out.steps.empty()) return std::nullopt;
    return std::move(out.steps);
}

// "0 0 S S" with S > 0.
std::optional<double> squareViewBoxSide(std::string_view text) {
    PathReader reader(text);
    double v[4] = {};
    for (double& value : v)
        if (!reader.number(value)) return std::nullopt;
    // `done` refuses a fifth value, and the origin must be 0 because `fill` scales without
    // shifting by it.
    if (!reader.done() || v[0] != 0 || v[1] != 0 || v[2] != v[3] || !(v[2] > 0)) return std::nullopt;
    return v[2];
}

}  // namespace

void SymbolOutline::fill(cairo_t* cr, double x, double y, double viewportSide) const {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // With a side of 256 and a viewport of 16, the point at 128 lands 8 units from `x`.
    cairo_scale(cr, viewportSide / side, viewportSide / side);
    // Drops a path the caller may have left in the context, which would otherwise be filled along
    // with the symbol.
    cairo_new_path(cr);
    for (const Step& s : steps) {
        const double* p = s.points;
        switch (s.verb) {
            case Verb::move: cairo_move_to(cr, p[0], p[1]); break;
            case Verb::line: cairo_line_to(cr, p[0], p[1]); break;
            case Verb::curve: cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]); break;
            case Verb::close: cairo_close_path(cr); break;
        }
    }
    // The path is kept in device space: it is filled as it was built.
    cairo_restore(cr);
    // Set after the restore, which would undo it. It therefore stays set on `cr`; a caller that
    // needs its own rule kept must save and restore around this call.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

std::optional<SymbolOutline> readSymbolOutline(std::string_view file) {
    file = trimmed(file);
    constexpr std::string_view open = "<svg", end = "</svg>";
    // The space after the name keeps out longer tag names. An XML declaration or a comment before
    // the tag fails here too.
    if (!file.starts_with(open) || !file.ends_with(end) || file.size() <= open.size() || !isSpace(file[open.size()]))
        return std::nullopt;
    const std::size_t tagEnd = file.find('>');
    if (tagEnd == std::string_view::npos || file[tagEnd - 1] == '/') return std::nullopt;
    std::optional<double> side;
    bool filled = false;
    const bool svgRead = readAttributes(file.substr(open.size(), tagEnd - open.size()),
                                        [&](std::string_view name, std::string_view value) {
                                            if (name == "xmlns") return value == "http://www.w3.org/2000/svg";
                                            if (name == "viewBox") return (side = squareViewBoxSide(value)).has_value();
                                            if (name == "fill") return (filled = value == "currentColor");
                                            // Other attributes, even a width or a class, refuse
                                            // the file, since this reader could not honour what
                                            // they change.
                                            return false;
                                        });
    if (!svgRead || !side || !filled) return std::nullopt;

    // Reached only once the attributes have read. Had the first '>' belonged to the closing tag,
    // the leftover "</svg" would have failed them, so this length cannot wrap below zero.
    std::string_view inside = trimmed(file.substr(tagEnd + 1, file.size() - end.size() - tagEnd - 1));
    constexpr std::string_view pathOpen = "<path", pathEnd = "/>";
    // One '<' at the start and one '>' at the very end mean a single self-closed element, with no
    // second shape beside it.
    if (!inside.starts_with(pathOpen) || !inside.ends_with(pathEnd) || inside.size() <= pathOpen.size() + 2 ||
        !isSpace(inside[pathOpen.size()]) || inside.find('<', 1) != std::string_view::npos ||
        inside.find('>') != inside.size() - 1)
        return std::nullopt;
    std::optional<std::vector<SymbolOutline::Step>> steps;
    const bool pathRead = readAttributes(
        inside.substr(pathOpen.size(), inside.size() - pathOpen.size() - pathEnd.size()),
        [&](std::string_view name, std::string_view value) {
            // Just one `d` is accepted: a second one, or a fill or transform on the path, refuses
            // the file.
            if (name != "d" || steps) return false;
            steps = readPathData(value);
            return steps.has_value();
        });
    if (!pathRead || !steps) return std::nullopt;
    return SymbolOutline{.side = *side, .steps = std::move(*steps)};
}

}  // namespace plumi::platform
