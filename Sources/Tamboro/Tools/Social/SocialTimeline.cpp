#include "Tamboro/Tools/Social/SocialTimeline.hpp"

#include "Tamboro/Tools/Promo/TimelineFile.hpp"

namespace plumi {

std::optional<SocialTimeline> SocialTimeline::read(const std::filesystem::path& path) {
    using namespace TimelineFile;
    try {
        const nlohmann::json json = load(path);
        SocialTimeline timeline;
        timeline.width = within(number(json, "width"), minSide, maxSide, "width");
        timeline.height = within(number(json, "height"), minSide, maxSide, "height");
        timeline.fps = number(json, "fps");
        if (!(timeline.fps > 0)) throw TimelineError("fps");
        within(timeline.fps, 0, maxFps, "fps");
        timeline.total = within(number(json, "total"), 0, maxSeconds, "total");
        timeline.hook = text(json, "hook");
        for (const nlohmann::json& s : array(json, "scenes")) {
            timeline.scenes.push_back(Scene{
                .id = text(s, "id"),
                .start = number(s, "start"),
                .duration = within(number(s, "duration"), 0, maxSeconds, "duration"),
                .cues = numbers(s, "cues"),
            });
        }
        if (timeline.scenes.empty()) throw TimelineError("no scenes");
        for (const nlohmann::json& w : array(json, "words"))
            timeline.words.push_back(Word{.text = text(w, "text"), .start = number(w, "start"), .end = number(w, "end")});
        return timeline;
    } catch (const TimelineError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace plumi
