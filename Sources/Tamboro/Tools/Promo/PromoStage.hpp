#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/Tools/Promo/VideoTimeline.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

namespace plumi {

// The root view of the promo video, on the shared stage (SceneStage): scenes
// played end to end, each pushed in slowly, the chapter tag and captions over
// it, and a sticker wipe in turning colours over each cut.
struct PromoStage {
    std::shared_ptr<const VideoState> state;
    std::shared_ptr<const VideoTimeline> timeline;
    std::shared_ptr<const VideoCast> cast;

    struct Pick {
        std::size_t index = 0;
        double start = 0;
    };
    // The scene that owns T (each owns [start, end)); the last one past the end.
    static Pick pick(const VideoTimeline& timeline, double T);
    // The sum of the durations before `index`.
    static double startOf(const VideoTimeline& timeline, std::size_t index);
    // 3.5% over the scene (at least a second), held after its end.
    static double zoom(double local, double duration);

    struct Wipe {
        double progress = 0;
        std::size_t index = 0;  // the scene the cut leads into
    };
    // The 0.6 s wipe centred on a cut, if T lies in one.
    static std::optional<Wipe> wipe(const VideoTimeline& timeline, double T);
    static platform::Color wipeColor(std::size_t index);

    struct Caption {
        std::string text;
        double age = 0;
    };
    // The caption in force at the scene's local time, and how long it shows.
    static std::optional<Caption> caption(const VideoTimeline::Scene& scene, double local);
    static std::optional<std::string> chapter(const std::string& id);

    platform::View view() const;
    platform::View frame(double T) const;
};

}  // namespace plumi
