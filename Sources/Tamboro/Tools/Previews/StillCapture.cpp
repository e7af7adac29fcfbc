#include "Tamboro/Tools/Previews/StillCapture.hpp"

#include <cmath>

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
    if (image.writePNG(file, &error, compression))
        output.wrote(shown);
    else
        output.couldNotWrite(name, error);
}

}  // namespace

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
        const platform::ViewLayout layout(root, snap.size, now, resources, atInstant(snap.environment, now, snap.start));
        if (const auto hit = layout.controlAt(*snap.poke); hit && hit->actions) {
            const platform::ControlActions& actions = *hit->actions;
            if (actions.onPressChanged) actions.onPressChanged(true);
            if (actions.onPressChanged) actions.onPressChanged(false);
            if (actions.onTap) actions.onTap();
        }
        if (snap.scheduler) snap.scheduler->advance(afterPoke);
        now = now + afterPoke;
    }
    return platform::render(root, snap.size, stillScale, now, atInstant(snap.environment, now, snap.start),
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
    const platform::Image image =
        platform::render(light.frame(platform::FrameSpec{size.width, size.height}), size, stillScale, now,
                         atInstant({}, now, now), &resources);
    const fs::path file = fs::absolute(folder / (name + ".png")).lexically_normal();
    write(image, file, name, file.string(), output, compression);
}

}  // namespace plumi::PreviewRenderer
