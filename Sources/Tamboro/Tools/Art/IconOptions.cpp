/*
 * Paints the candidate app icons as vector art and writes them out as PNG pictures. One drawing
 * routine serves the peek, wink and sprout poses: numbers picked by pose shape a single body path,
 * and the layers go on from the tile's shadow up to the cheeks. Later layers cover parts of
 * earlier ones, so the painting order matters. The export runs each design through that routine at
 * each point size and gathers failures in one output object, which also supplies the exit status.
 */
#include "Tamboro/Tools/Art/IconOptions.hpp"

#include <algorithm>
#include <iostream>

#include "Platform/Image.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::SpriteSheet {

namespace fs = std::filesystem;
using platform::Color;
using platform::Path;
using platform::Point;
using platform::Rect;

namespace {

const Color cream = Color::rgb(0xFFFBF2);
const Color belly = Color::rgb(0xF1E3CF);
const Color sproutGreen = Color::rgb(0x7CC44E);
const Color cheek = Color::rgb(0xFF8A80, 0.55);

// Round joins keep the wide outline from spiking at the pointed tips of the leaves.
platform::StrokeStyle round(double width) {
    return {.width = width, .cap = platform::LineCap::round, .join = platform::LineJoin::round};
}

platform::StrokeStyle roundCaps(double width) {
    return {.width = width, .cap = platform::LineCap::round, .join = platform::LineJoin::miter};
}

}  // namespace

void IconConcept::draw(platform::Canvas& canvas, platform::Size size) const {
    // Undoes the scale and the tile clip when the drawing ends. At 512 by 512 points the scale is
    // 0.5, so the tile's 824 units cover 412 points.
    platform::Canvas::SavedState saved(canvas);
    const double s = std::min(size.width, size.height) / 1024;
    canvas.scale(s, s);
    const bool sprout = pose == Pose::sprout;
    const Rect tileRect{100, 100, 824, 824};
    const Path tile = Path::roundedRect(tileRect, 185);

    // The tile casts a soft shadow 12 units down.
    canvas.shadowed({Color::black().withOpacity(0.28), 14, {0, 12}},
                    [&](platform::Canvas& c) { c.fill(tile, background); });

    // The peek and wink bodies end at 1010, below the tile's edge at 924, so the clip cuts them
    // off and the mascot seems to rise from behind it. Both shapes are symmetric about 512: 230
    // and 794 lie 282 away, 112 and 912 lie 400 away.
    const double L = sprout ? 230 : 112, R = sprout ? 794 : 912, T = sprout ? 390 : 392, B = sprout ? 752 : 1010,
                 S = sprout ? 521.2 : 490.88, k = sprout ? 0.42 : 0.3;
    Path body;
    body.moveTo({L, B});
    // The control points next to the top share its height T, so the two halves meet level there,
    // without a kink.
    body.cubicTo({L, S}, {L + k * (512 - L), T}, {512, T});
    body.cubicTo({R - k * (R - 512), T}, {R, S}, {R, B});
    if (sprout) {
        body.quadTo({794, 800}, {734, 800});
        body.lineTo({290, 800});
        body.quadTo({230, 800}, {230, 752});
    }
    body.close();
    const double bottom = sprout ? 800 : 1010;

    // Set only after the shadow, which falls outside the tile and would be cut away.
    canvas.clip(tile);

    // The sprout: a stem drawn as a line, and two leaves.
    Path stem, leaves;
    if (sprout) {
        stem.moveTo({512, 406});
        stem.quadTo({500, 360}, {522, 320});
        leaves.moveTo({518, 326});
        leaves.quadTo({430, 350}, {400, 268});
        leaves.quadTo({470, 240}, {518, 326});
        leaves.close();
        leaves.moveTo({526, 320});
        leaves.quadTo({610, 350}, {668, 240});
        leaves.quadTo({590, 200}, {526, 320});
        leaves.close();
    }
    // The sticker outline: a white band inside an ink band.
    for (const auto& [color, width] : {std::pair{Theme::ink(), 84.0}, std::pair{Color::white(), 56.0}}) {
        // A stroke is centred on its path, so the bands reach 42 and 28 units out, and 14 units of
        // ink show beyond the white. The stem adds its own width of 26 to get the same bands.
        // Body, stem and leaves all take one colour before the next, which merges them into one
        // outline.
        canvas.stroke(body, color, round(width));
        if (sprout) {
            canvas.stroke(stem, color, round(26 + width));
            canvas.stroke(leaves, color, round(width));
        }
    }
    canvas.fill(body, cream);
    {
        // This clip ends with the block, so the sprout drawn next isn't cut to the body.
        platform::Canvas::SavedState shading(canvas);
        canvas.clip(body);
        canvas.fill(Path::ellipse({L - 40, bottom - (sprout ? 120 : 190), R - L + 80, 300}), belly);
        const double H = sprout ? 150 : 190;
        Path highlight;
        highlight.moveTo({L + 110, T + H});
        highlight.quadTo({L + 130, T + 70}, {L + 230, T + 52});
        canvas.stroke(highlight, Color::white(), roundCaps(34));
    }
    if (sprout) {
        canvas.stroke(stem, sproutGreen, roundCaps(26));
        canvas.fill(leaves, sproutGreen);
    }

    const double eyeY = sprout ? 600 : 640, half = sprout ? 120 : 160, h = sprout ? 80 : 96, w = sprout ? 62 : 74;
    const double xL = 512 - half, xR = 512 + half;
    auto eye = [&](double x) {
        canvas.fill(Path::ellipse({x - w / 2, eyeY - h / 2, w, h}), Theme::ink());
        canvas.fill(Path::ellipse({x - 0.28 * w, eyeY - 0.36 * h, 0.34 * w, 0.34 * w}), Color::white());
    };
    eye(xL);
    if (pose == Pose::wink) {
        Path arch;
        arch.moveTo({xR - 46, eyeY + 10});
        // The curve gets only halfway to its control point: with eyeY at 640 the arch runs from
        // 650 up to 620.
        arch.quadTo({xR, eyeY - 50}, {xR + 46, eyeY + 10});
        canvas.stroke(arch, Theme::ink(), roundCaps(26));
    } else {
        eye(xR);
    }

    const double m = sprout ? 34 : 42, mouthY = eyeY + (sprout ? 64 : 80);
    Path mouth;
    mouth.moveTo({512 - 1.25 * m, mouthY - 0.2 * m});
    mouth.quadTo({512 - 0.62 * m, mouthY + 0.75 * m}, {512, mouthY - 0.1 * m});
    mouth.quadTo({512 + 0.62 * m, mouthY + 0.75 * m}, {512 + 1.25 * m, mouthY - 0.2 * m});
    canvas.stroke(mouth, Theme::ink(), round(sprout ? 20 : 24));

    if (cheeks) {
        const double o = sprout ? 70 : 92;
        canvas.fill(Path::ellipse({xL - o - 50, mouthY - 32, 100, 56}), cheek);
        canvas.fill(Path::ellipse({xR + o - 50, mouthY - 32, 100, 56}), cheek);
    }
}

const std::vector<IconOption>& iconOptions() {
    using P = IconConcept::Pose;
    // Built on first use and kept for the program's life, so the returned reference stays good.
    // The names start the file names, as in a-peek-lime-512.png.
    static const std::vector<IconOption> options{
        {"a-peek-lime", {Theme::lime(), P::peek, true}},
        {"b-wink-mango", {Theme::mango(), P::wink, true}},
        {"c-sprout-soda", {Theme::soda(), P::sprout, true}},
        {"d-peek-tangerine", {Theme::tangerine(), P::peek, false}},
    };
    return options;
}

int exportIconOptions(const fs::path& folder, std::ostream* out, std::ostream* err) {
    StillOutput output(out, err);
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const IconOption& option : iconOptions())
        for (int points : iconOptionSizes) {
            platform::Image image(points * 2, points * 2, 2);
            {
                platform::Canvas canvas(image);
                option.concept_.draw(canvas, {double(points), double(points)});
            }
            const std::string name = option.name + "-" + std::to_string(points) + ".png";
            std::string error;
            if (!image.writePNG(folder / name, &error)) output.couldNotWrite(name, error);
        }
    // Only a whole set is reported as written; each failure had its own line.
    if (output.exitStatus() != 0) return output.exitStatus();
    output.say("wrote " + std::to_string(iconOptions().size()) + " icon options to " +
               fs::absolute(folder).lexically_normal().string());
    return output.exitStatus();
}

}  // namespace plumi::SpriteSheet
