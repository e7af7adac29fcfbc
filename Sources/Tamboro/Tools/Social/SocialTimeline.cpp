/*
 * Reads the social timeline from JSON into plain structs, checking ranges on the way. The parsing
 * runs in a callback handed to `readWhole`, and scenes and words keep their file order, which the
 * stage relies on when it looks for the current scene.
 */
#include "Tamboro/Tools/Social/SocialTimeline.hpp"

#include "Tamboro/Tools/Promo/TimelineFile.hpp"

namespace plumi {

std::optional<SocialTimeline> SocialTimeline::read(const std::filesystem::path& path, std::string* why) {
    using namespace TimelineFile;
    return readWhole(path, why, [](const nlohmann::json& json) {
        SocialTimeline timeline;
        timeline.width = within(number(json, "width"), minSide, maxSide, "width");
        timeline.height = within(number(json, "height"), minSide, maxSide, "height");
        timeline.fps = positiveRate(json);
        timeline.total = within(number(json, "total"), 0, maxSeconds, "total");
        timeline.hook = text(json, "hook");
        std::size_t index = 0;
        for (const nlohmann::json& s : array(json, "scenes")) {
            // The running index tells `at` which element is being read, so the first scene is 0.
            timeline.scenes.push_back(at("scenes", index++, [&s] {
                return Scene{
                    .id = text(s, "id"),
                    .start = number(s, "start"),
                    .duration = within(number(s, "duration"), 0, maxSeconds, "duration"),
                    .cues = numbers(s, "cues"),
                };
            }));
        }
        // The stage indexes the scene list without checking its size, so an empty list has to be
        // refused here.
        if (timeline.scenes.empty()) throw TimelineError("\"scenes\" is empty");
        // Words are counted from 0 again, apart from the scenes.
        index = 0;
        for (const nlohmann::json& w : array(json, "words"))
            timeline.words.push_back(at("words", index++, [&w] {
                return Word{.text = text(w, "text"), .start = number(w, "start"), .end = number(w, "end")};
            }));
        return timeline;
    });
}

}  // namespace plumi
