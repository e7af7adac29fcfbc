#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Tools/Stage/SceneTime.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

// What the staged videos (the promo and the social cut) film alike: a scene
// on its own clock, pushed in slowly, the overlays above it and a sticker
// wipe over a cut, all stacked on the canvas. Each video keeps its own
// timeline, its zoom curve and its overlays.
namespace plumi::SceneStage {

// The scene's clock at the video's second `t`, for a scene that becomes
// current at `start`.
SceneTime sceneTime(double start, double duration, const std::vector<double>& cues, double t);

// How far the slow push-in has gone: 0 at the scene's start to 1 at its
// nominal end (a second at the least), held there after it.
double pushIn(double local, double duration);

// The progress (0 ... 1) of a wipe `length` seconds long centred on the cut
// at `cut`, if `t` lies in it.
std::optional<double> wipeProgress(double t, double cut, double length);

// The scene as filmed: its mascots on the scene's clock, laid on the canvas
// and scaled by `zoom` about `anchor`.
platform::View filmedScene(const platform::View& scene, const SceneTime& time, platform::Size canvas, double zoom,
                           platform::UnitPoint anchor = platform::UnitPoint::center());

// The sticker wipe over a cut: a card in `color` carrying the hero.
platform::View cutWipe(double progress, platform::ViewColor color, const PlumiDay& hero, platform::Size canvas);

// The whole frame: the layers stacked centred on the canvas, cut to it, in
// the light scheme.
platform::View stageFrame(std::vector<platform::View> layers, platform::Size canvas);

// The root view of a stage: the frame at the time each drawing thread shows
// on the video's clock. `Stage` has `state` and `frame(double)`.
template <typename Stage>
platform::View filmed(Stage stage) {
    return platform::EnvironmentReader(
        [stage = std::move(stage)](const platform::Environment&) { return stage.frame(stage.state->time()); });
}

}  // namespace plumi::SceneStage
