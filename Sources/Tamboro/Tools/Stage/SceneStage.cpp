/*
 * Turns the video's time into a scene's local time and wraps the scene's view for filming.
 * sceneTime() makes the clock that filmedScene() hands to the mascots, and stageFrame() stacks the
 * finished layers.
 */
#include "Tamboro/Tools/Stage/SceneStage.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Props/StickerWipe.hpp"

namespace plumi::SceneStage {

using namespace platform;

SceneTime sceneTime(double start, double duration, const std::vector<double>& cues, double t) {
    return SceneTime{.t = t - start, .duration = duration, .origin = VideoCast::base() + start, .cues = cues};
}

// Only the upper end is held: a local time of -0.5 in a 5-second scene gives -0.1.
double pushIn(double local, double duration) { return std::min(local / std::max(duration, 1.0), 1.0); }

std::optional<double> wipeProgress(double t, double cut, double length) {
    // Both ends are excluded, so a zero length returns here before the division. A 0.6-second wipe
    // cut at 10 is at 0.25 when t is 9.85.
    if (!(std::abs(t - cut) < length / 2)) return std::nullopt;
    return (t - cut) / length + 0.5;
}

View filmedScene(const View& scene, const SceneTime& time, Size canvas, double zoom, UnitPoint anchor) {
    return scene
        .environment(plumiClockKey,
                     std::optional<PlumiClock>(PlumiClock{.now = time.origin + time.t, .start = time.origin}))
        .frame(FrameSpec{canvas.width, canvas.height})
        .scaleEffect(zoom, anchor);
}

View cutWipe(double progress, ViewColor color, const PlumiDay& hero, Size canvas) {
    return promo::StickerWipe{.progress = progress, .color = std::move(color), .hero = hero, .canvas = canvas}.view();
}

View stageFrame(std::vector<View> layers, Size canvas) {
    return ZStack(Alignment::center(), std::move(layers))
        .frame(FrameSpec{canvas.width, canvas.height})
        .clipped()
        .colorScheme(ColorScheme::light);
}

}  // namespace plumi::SceneStage
