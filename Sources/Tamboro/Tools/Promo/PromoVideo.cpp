/*
 * Reads and checks the timeline, makes the cast, and gives the renderer a stage view together with
 * the frame rate and length taken from the timeline. The timeline comes first, so a bad one ends
 * the run before the output is considered.
 */
#include "Tamboro/Tools/Promo/PromoVideo.hpp"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "Tamboro/Tools/Promo/PromoStage.hpp"
#include "Tamboro/Tools/Promo/TimelineFile.hpp"
#include "Tamboro/Tools/Promo/VideoStart.hpp"

namespace plumi::VideoMaker {

int run(const std::filesystem::path& timelinePath, const std::filesystem::path& output, const Setup& setup) {
    std::ostream& err = setup.err ? *setup.err : std::cerr;
    std::string why;
    std::optional<VideoTimeline> timeline = VideoTimeline::read(timelinePath, &why);
    if (!timeline) {
        err << "could not read " << timelinePath.string() << ": " << why << '\n' << std::flush;
        return 1;
    }
    std::shared_ptr<VideoCast> cast = TimelineFile::startVideo(timelinePath, output, setup);
    if (!cast) return 1;
    // The stage holds this state and the renderer gets the same object by reference, so both work
    // on one copy.
    auto state = std::make_shared<VideoState>();
    auto shared = std::make_shared<const VideoTimeline>(std::move(*timeline));
    const PromoStage stage{.state = state, .timeline = shared, .cast = cast};
    const Report report = render(stage.view(), {1920, 1080}, shared->fps, shared->total(), output, *state, setup);
    return report.written ? 0 : 1;
}

}  // namespace plumi::VideoMaker
