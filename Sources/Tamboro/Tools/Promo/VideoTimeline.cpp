/*
 * Turns the timeline's JSON into scenes with their lines and cues, checking each value as it is
 * read. Nested `at` calls add the list positions to a fault, and `readWhole` turns a thrown fault
 * into an empty result and a reason.
 */
#include "Tamboro/Tools/Promo/VideoTimeline.hpp"

#include "Tamboro/Tools/Promo/TimelineFile.hpp"

namespace plumi {

std::optional<VideoTimeline> VideoTimeline::read(const std::filesystem::path& path, std::string* why) {
    using namespace TimelineFile;
    return readWhole(path, why, [](const nlohmann::json& json) {
        VideoTimeline timeline;
        timeline.fps = positiveRate(json);
        std::size_t index = 0;
        for (const nlohmann::json& s : array(json, "scenes")) {
            timeline.scenes.push_back(at("scenes", index++, [&s] {
                // Braced initializers run in order, so the first faulty key is the one reported;
                // "lines" is read last. Zero is a valid duration.
                Scene scene{.id = text(s, "id"),
                            .duration = within(number(s, "duration"), 0, maxSeconds, "duration"),
                            .lines = {},
                            .lead = number(s, "lead"),
                            .audio = number(s, "audio"),
                            .cues = numbers(s, "cues")};
                std::size_t line = 0;
                for (const nlohmann::json& l : array(s, "lines"))
                    scene.lines.push_back(at(
                        "lines", line++, [&l] { return Line{.text = text(l, "text"), .start = number(l, "start")}; }));
                return scene;
            }));
        }
        if (timeline.scenes.empty()) throw TimelineError("\"scenes\" is empty");
        // Each scene may pass alone and still fail here: two of 2000 seconds make 4000, above the
        // 3600 allowed.
        if (!(timeline.total() <= maxSeconds))
            throw TimelineError("the scenes last over " + std::to_string(static_cast<int>(maxSeconds)) + " seconds");
        return timeline;
    });
}

double VideoTimeline::total() const {
    double sum = 0;
    for (const Scene& s : scenes) sum += s.duration;
    return sum;
}

}  // namespace plumi
