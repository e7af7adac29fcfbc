#include "Tamboro/Tools/Previews/StillCapture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi::PreviewRenderer {

namespace fs = std::filesystem;

namespace {

platform::Environment atInstant(const platform::Environment& env, Time now, Time start) {
    return env.with(platform::fixedClockKey, std::optional<platform::FixedClock>(platform::FixedClock{now, start}));
}

bool hasArea(platform::Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0 &&
           size.width * stillScale <= platform::Image::maxSide && size.height * stillScale <= platform::Image::maxSide;
}

void write(const platform::Image& image, const fs::path& file, const std::string& name, const std::string& shown,
           StillOutput& output, platform::PngCompression compression) {
    std::string error;
    if (image.writePNG(file, &error, compression)) output.wrote(shown);
    else output.couldNotWrite(name, error);
}

// Room drawn around the subject when looking for ink its frame would cut.
constexpr double probeRoom = 160;
// What counts as ink: a pixel at least this opaque (a shadow's faint tail
// fades out well before it).
constexpr std::uint8_t inkAlpha = 8;
// Clear room kept between grown-into ink and the still's edge.
constexpr double inkMargin = 4;

struct InkBox {
    int minX, minY, maxX, maxY;  // pixels, inclusive
};

std::optional<InkBox> inkBox(const std::vector<std::uint8_t>& rgba, const platform::Image& image) {
    std::optional<InkBox> box;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * image.width() * 4;
        for (int x = 0; x < image.width(); ++x) {
            if (row[x * 4 + 3] < inkAlpha) continue;
            if (!box) box = InkBox{x, y, x, y};
            box->minX = std::min(box->minX, x);
            box->maxX = std::max(box->maxX, x);
            box->minY = std::min(box->minY, y);
            box->maxY = std::max(box->maxY, y);
        }
    }
    return box;
}

double room(double beyond) { return beyond > 0 ? std::ceil(beyond + inkMargin) : 0; }

// How the ink meets one edge of the frame, along the pixels from (x, y) in
// steps of (dx, dy): not at all, at some of them (a subject that ends there,
// cut or just touching), or at every one (a subject that fills the frame).
enum class Meets { none, partly, fully };

Meets meets(const std::vector<std::uint8_t>& rgba, int width, int x, int y, int dx, int dy, int count) {
    int inked = 0;
    for (int i = 0; i < count; ++i, x += dx, y += dy)
        inked += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] >= inkAlpha;
    return inked == 0 ? Meets::none : inked == count ? Meets::fully : Meets::partly;
}

}  // namespace

platform::EdgeInsets inkBeyondFrame(const platform::View& view, platform::Size size, Time now,
                                    const platform::Environment& environment, platform::ViewResources& resources) {
    const platform::Size probe{size.width + 2 * probeRoom, size.height + 2 * probeRoom};
    if (!hasArea(probe)) return {};
    const platform::Image image = platform::render(
        view.frame(platform::FrameSpec{size.width, size.height}).padding(probeRoom), probe, 1, now, environment,
        &resources);
    const std::vector<std::uint8_t> rgba = image.premultipliedRGBA();
    const std::optional<InkBox> box = inkBox(rgba, image);
    if (!box) return {};
    // Ink that runs on to the edge of all that room (the string a sit-up card
    // hangs from, coming down from above the screen) is cut by any frame:
    // only a subject that ends somewhere is given room.
    const bool endlessTop = box->minY == 0, endlessLeading = box->minX == 0;
    const bool endlessBottom = box->maxY == image.height() - 1, endlessTrailing = box->maxX == image.width() - 1;
    platform::EdgeInsets out{.top = endlessTop ? 0 : room(probeRoom - box->minY),
                             .leading = endlessLeading ? 0 : room(probeRoom - box->minX),
                             .bottom = endlessBottom ? 0 : room(box->maxY + 1 - (probeRoom + size.height)),
                             .trailing = endlessTrailing ? 0 : room(box->maxX + 1 - (probeRoom + size.width))};
    // A subject that ends right on an edge of the frame (a pill exactly as
    // tall as its still) gets a little room too; one that fills the whole
    // edge (a screen, a page) is meant to meet it.
    const int x0 = static_cast<int>(probeRoom), y0 = static_cast<int>(probeRoom);
    const int w = static_cast<int>(std::floor(size.width)), h = static_cast<int>(std::floor(size.height));
    if (w < 1 || h < 1) return out;
    const int width = image.width();
    const auto touches = [&](bool endless, double grown, int x, int y, int dx, int dy, int count) {
        return !endless && grown == 0 && meets(rgba, width, x, y, dx, dy, count) == Meets::partly;
    };
    if (touches(endlessTop, out.top, x0, y0, 1, 0, w)) out.top = inkMargin;
    if (touches(endlessBottom, out.bottom, x0, y0 + h - 1, 1, 0, w)) out.bottom = inkMargin;
    if (touches(endlessLeading, out.leading, x0, y0, 0, 1, h)) out.leading = inkMargin;
    if (touches(endlessTrailing, out.trailing, x0 + w - 1, y0, 0, 1, h)) out.trailing = inkMargin;
    return out;
}

platform::View framedForCapture(const platform::View& view, platform::Size size, bool backdrop) {
    const platform::View framed = view.frame(platform::FrameSpec{size.width, size.height});
    if (!backdrop) return framed;
    return framed.background(platform::Fill(platform::LinearGradientStyle{
        {{platform::Color::rgb(backdropTop), 0}, {platform::Color::rgb(backdropBottom), 1}},
        platform::UnitPoint::top(),
        platform::UnitPoint::bottom()}));
}

platform::Image capture(const platform::View& view, const Snap& snap, platform::ViewResources& resources) {
    const platform::View root = framedForCapture(view, snap.size, snap.backdrop);
    const double settle = std::isfinite(snap.settle) && snap.settle > 0 ? snap.settle : 0;
    if (snap.scheduler) snap.scheduler->advance(settle);
    Time now = snap.start + settle;
    if (snap.poke) {
        // A press and a release at the point, as a live window delivers them.
        const platform::ViewLayout layout(root, snap.size, now, resources,
                                          atInstant(snap.environment, now, snap.start));
        if (const auto hit = layout.controlAt(*snap.poke); hit && hit->actions) {
            const platform::ControlActions& actions = *hit->actions;
            if (actions.onPressChanged) actions.onPressChanged(true);
            if (actions.onPressChanged) actions.onPressChanged(false);
            if (actions.onTap) actions.onTap();
        }
        if (snap.scheduler) snap.scheduler->advance(afterPoke);
        now = now + afterPoke;
    }
    // A subject that cannot fit its frame (a pill wider than its still, a
    // card that hangs below it) gets the room it needs.
    const platform::Environment environment = atInstant(snap.environment, now, snap.start);
    const platform::EdgeInsets grow = snap.growsToSubject ? inkBeyondFrame(view, snap.size, now, environment, resources)
                                                          : platform::EdgeInsets{};
    if (grow == platform::EdgeInsets{})
        return platform::render(root, snap.size, stillScale, now, environment, &resources);
    const platform::Size size{snap.size.width + grow.horizontal(), snap.size.height + grow.vertical()};
    const platform::View grown = view.frame(platform::FrameSpec{snap.size.width, snap.size.height}).padding(grow);
    return platform::render(framedForCapture(grown, size, snap.backdrop), size, stillScale, now, environment,
                            &resources);
}

void snap(const platform::View& view, const std::string& name, const fs::path& folder, const Snap& snap,
          StillOutput& output, platform::ViewResources& resources) {
    if (!hasArea(snap.size)) {
        output.couldNotWrite(name, "the view has no size that can be drawn");
        return;
    }
    write(capture(view, snap, resources), folder / (name + ".png"), name, name, output, snap.compression);
}

void save(const platform::View& view, platform::Size size, const std::string& name, const fs::path& folder, Time now,
          StillOutput& output, platform::ViewResources& resources, platform::PngCompression compression) {
    if (!hasArea(size)) {
        output.couldNotWrite(name, "the view has no size that can be drawn");
        return;
    }
    const platform::View light = lightRoles(view).colorScheme(platform::ColorScheme::light);
    const platform::Image image = platform::render(light.frame(platform::FrameSpec{size.width, size.height}), size,
                                                   stillScale, now, atInstant({}, now, now), &resources);
    const fs::path file = fs::absolute(folder / (name + ".png")).lexically_normal();
    write(image, file, name, file.string(), output, compression);
}

}  // namespace plumi::PreviewRenderer
