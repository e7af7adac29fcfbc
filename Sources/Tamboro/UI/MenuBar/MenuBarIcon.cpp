/*
 * Draws the mascot as vector shapes and rasterises it at the asked scale. render opens a canvas on
 * a new image and passes it to drawIcon, which maps the body outline and the face's anchor points
 * through one transform, so both stay aligned at either inset. Cache::image keeps the results of
 * render under a normalised key, while withRim and square compose a new image from a finished one
 * and leave their input as it is.
 */
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Platform/Canvas.hpp"
#include "Tamboro/Plumi/PlumiPaths.hpp"

namespace plumi::MenuBarIcon {

namespace {

using platform::Canvas;
using platform::Color;
using platform::Path;
using platform::Point;
using platform::Rect;

// Indexed by sleepiness. Steps 0 and 1 are both fully open, so the first visible droop comes at 2.
constexpr double lids[6] = {1.0, 1.0, 0.85, 0.62, 0.4, 0.25};

// The menu-bar body: the soft vanilla outline whose control points span the
// art box from (36, 83) to (233, 229).
const Path& menuBody() {
    // Parsed on the first call and kept in art coordinates; drawIcon works on a transformed copy.
    static const Path body = SoftPlumi::parseArtPath(
        "M51 158C59 111 90 87 132 87C175 83 207 112 218 155C233 180 231 207 209 216C193 224 175 219 161 222"
        "C146 228 131 221 117 223C96 229 81 218 68 219C40 216 36 188 51 158Z");
    return body;
}

// To the nearest half point, halves away from zero.
double snap(double v) { return std::round(v * 2) / 2; }

// The art box from (36, 83) to (233, 229) onto the icon, 15.8 − inset high.
platform::Transform artTransform(double inset) {
    // The art is 229 − 83 = 146 units high. With no inset it lands between 0.1 and 15.9 points;
    // with inset 1.5 it spans 0.85 to 15.15, and half the 1.5 outline brings it back to the same
    // 0.1 and 15.9.
    const double s = (15.8 - inset) / 146;
    return {s, 0, 0, s, inset / 2 + 0.1 - 36 * s, inset / 2 + 0.1 - 83 * s};
}

void drawEye(Canvas& canvas, const Mood& mood, Point eye, const Color& ink) {
    const platform::StrokeStyle thin{.width = 0.9, .cap = platform::LineCap::round};
    switch (mood.kind) {
        case Mood::Kind::awake:
        case Mood::Kind::paused: {
            const bool paused = mood.kind == Mood::Kind::paused;
            // Half-point steps are whole pixels at the cache's scale of 2, which keeps such small
            // eyes crisp. Paused eyes sit 1.7 points further left before snapping.
            const double x = snap(paused ? eye.x - 1.65 : eye.x + 0.05);
            const double y = snap(eye.y - 1.7);
            const double visible = paused ? 1.0 : lid(mood.sleepiness);
            auto saved = canvas.saved();
            // The clip's top edge is the eyelid. At sleepiness 5 the visible share is 0.25, so the
            // clip starts 2.25 points down and leaves the lowest 0.75 of the 3-point eye.
            canvas.clip(Path::rect({x - 1, y + (1 - visible) * 3.0, 4.3, 6.0}));
            canvas.fill(Path::ellipse({x, y, 2.3, 3.0}), ink);
            break;
        }
        case Mood::Kind::due: {
            Path line;
            line.moveTo({eye.x - 0.1, eye.y + 0.46});
            line.lineTo({eye.x + 2.5, eye.y + 0.46});
            canvas.stroke(line, ink, thin);
            break;
        }
        case Mood::Kind::onBreak: {
            Path arch;
            arch.moveTo({eye.x - 1.3, eye.y + 0.5});
            arch.quadTo({eye.x, eye.y - 1.1}, {eye.x + 1.3, eye.y + 0.5});
            canvas.stroke(arch, ink, thin);
            break;
        }
    }
}

void drawIcon(Canvas& canvas, const Mood& mood, bool outlined, const Color& ink) {
    const double inset = outlined ? 1.5 : 0;
    const platform::Transform t = artTransform(inset);
    const Path body = menuBody().transformed(t);
    if (outlined) {
        canvas.stroke(body, ink, {.width = 1.5, .join = platform::LineJoin::round});
    } else {
        canvas.fill(body, ink);
        // The face punches holes in the body.
        canvas.setBlendMode(platform::BlendMode::clear);
    }
    // In clear mode the ink's colour has no effect, only the shape's coverage, so the same drawing
    // calls serve both the outlined and the filled icon.
    const Point left = t.apply({103, 153});
    const Point right = t.apply({163, 153});
    const Point mouth = t.apply({133, 182});
    drawEye(canvas, mood, left, ink);
    drawEye(canvas, mood, right, ink);
    if (mood.kind == Mood::Kind::due) canvas.fill(Path::ellipse({mouth.x - 0.25, mouth.y - 1.0, 1.7, 2.0}), ink);
    canvas.setBlendMode(platform::BlendMode::normal);
}

}  // namespace

double lid(int sleepiness) { return lids[std::clamp(sleepiness, 0, 5)]; }

bool isDark(platform::SchemePreference scheme) { return scheme == platform::SchemePreference::dark; }

platform::Image render(const Mood& mood, bool dark, double scale) {
    platform::Image image = platform::Image::ofPoints({width, height}, scale);
    Canvas canvas(image);
    // A menu bar tints its template icons: ink on a light bar, white on a dark one.
    drawIcon(canvas, mood, !dark, dark ? Color::white() : Color::black());
    return image;
}

platform::Image withRim(const platform::Image& icon, bool dark) {
    platform::Image out(icon.width(), icon.height(), icon.scale());
    Canvas canvas(out);
    const platform::Size size = icon.pointSize();
    // The icon's shape, moved a little every way, in the other ink: a rim
    // that keeps the icon readable whichever way the panel is painted.
    const double step = 0.75;
    // Here dark means the icon itself is white, so the rim is black. Eight copies shifted by 0.75
    // points form the mask; the unshifted one is skipped because the icon is drawn there
    // afterwards.
    canvas.masked([&](Canvas& c) { c.paint(dark ? Color::black() : Color::white()); },
                  [&](Canvas& c) {
                      for (double dx : {-step, 0.0, step})
                          for (double dy : {-step, 0.0, step})
                              if (dx != 0 || dy != 0) c.drawImage(icon, {dx, dy, size.width, size.height});
                  });
    canvas.drawImage(icon, {0, 0, size.width, size.height});
    return out;
}

platform::Image square(const platform::Image& icon, int side) {
    platform::Image out(side, side, 1);
    const platform::Size size = icon.pointSize();
    // An empty icon gives a blank square and keeps the division below from dividing by zero.
    if (size.width <= 0 || size.height <= 0) return out;
    // The longer side fills the square: 21.52 × 16 points into 22 pixels scales by about 1.022,
    // giving a height of 16.36 and a gap of 2.82 above and below.
    const double fit = side / std::max(size.width, size.height);
    const double w = size.width * fit, h = size.height * fit;
    Canvas canvas(out);
    canvas.drawImage(icon, {(side - w) / 2, (side - h) / 2, w, h});
    return out;
}

std::shared_ptr<const platform::Image> Cache::image(const Mood& mood, bool dark) {
    // Moods that draw the same share one key: sleepiness counts only when awake, and 7 is stored
    // as 5, just as lid clamps it when drawing. This bounds the map.
    const Key key{mood.kind, mood.kind == Mood::Kind::awake ? std::clamp(mood.sleepiness, 0, 5) : 0, dark};
    auto found = images_.find(key);
    if (found != images_.end()) return found->second;
    auto made = std::make_shared<const platform::Image>(render(mood, dark, cacheScale));
    images_.emplace(key, made);
    return made;
}

}  // namespace plumi::MenuBarIcon
