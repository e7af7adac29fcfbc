#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "Platform/View/View.hpp"
#include "Tamboro/Tools/Social/SocialTimeline.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Stage/SceneTime.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

namespace plumi {

// The root view of the social cut, on the shared stage (SceneStage): for each
// frame it picks the current scene, zooms it, and lays the hook caption, the
// captions and the sticker wipe into the outro over it. Nothing is carried
// between frames.
struct SocialStage {
    std::shared_ptr<const VideoState> state;
    std::shared_ptr<const SocialTimeline> timeline;
    std::shared_ptr<const VideoCast> cast;

    // The last scene in file order that has started by `t`; scene 0 when
    // none has.
    static std::size_t sceneIndex(const std::vector<SocialTimeline::Scene>& scenes, double t);
    // The scene's clock at global time `t`.
    static SceneTime sceneTime(const SocialTimeline::Scene& scene, double t);
    // Starts 7% enlarged, springs back within 0.28 s and pushes in by up to
    // 3% over the scene's nominal length (at least a second).
    static double zoom(double local, double duration);
    // The wipe into the first outro: progress 0 ... 1 over the half second
    // around its start; none away from it or without an outro.
    static std::optional<double> wipe(const SocialTimeline& timeline, double t);
    // The hook caption's scale and its fade over the scene's last 0.25 s.
    static double hookScale(double local);
    static double hookOpacity(double local, double duration);

    platform::View view() const;
    // The whole frame at global time `t`.
    platform::View frame(double t) const;
};

}  // namespace plumi
