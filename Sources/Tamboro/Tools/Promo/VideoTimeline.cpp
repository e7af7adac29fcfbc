#include "Tamboro/Tools/Promo/VideoTimeline.hpp"

#include "Tamboro/Tools/Promo/TimelineFile.hpp"

namespace plumi {

std::optional<VideoTimeline> VideoTimeline::read(const std::filesystem::path& path) {
    using namespace TimelineFile;
    try {
        const nlohmann::json json = load(path);
        VideoTimeline timeline;
        timeline.fps = number(json, "fps");
        if (!(timeline.fps > 0)) throw TimelineError("fps");
        within(timeline.fps, 0, maxFps, "fps");
        for (const nlohmann::json& s : array(json, "scenes")) {
            Scene scene{.id = text(s, "id"),
                        .duration = within(number(s, "duration"), 0, maxSeconds, "duration"),
                        .lines = {},
                        .lead = number(s, "lead"),
                        .audio = number(s, "audio"),
                        .cues = numbers(s, "cues")};
            for (const nlohmann::json& l : array(s, "lines"))
                scene.lines.push_back(Line{.text = text(l, "text"), .start = number(l, "start")});
            timeline.scenes.push_back(std::move(scene));
        }
        if (timeline.scenes.empty()) throw TimelineError("no scenes");
        within(timeline.total(), 0, maxSeconds, "total");
        return timeline;
    } catch (const TimelineError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

double VideoTimeline::total() const {
    double sum = 0;
    for (const Scene& s : scenes) sum += s.duration;
    return sum;
}

}  // namespace plumi
