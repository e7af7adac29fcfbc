/*
 * Turns a timeline file into a video: parse the file, start the demo cast, then render the stage
 * view. A failed parse or a missing cast ends the run with 1 before rendering starts. The
 * timeline, the cast and the video state sit behind shared pointers, and the stage and the
 * renderer are given the same state object.
 */
#include "Tamboro/Tools/Social/SocialCut.hpp"
#include "Tamboro/App/ModelStaging.hpp"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "Tamboro/Tools/Promo/TimelineFile.hpp"
#include "Tamboro/Tools/Promo/VideoStart.hpp"
#include "Tamboro/Tools/Social/SocialStage.hpp"

namespace plumi::SocialCut {

int run(const std::filesystem::path& timelinePath, const std::filesystem::path& output,
        const VideoMaker::Setup& setup) {
    std::ostream& err = setup.err ? *setup.err : std::cerr;
    std::string why;
    std::optional<SocialTimeline> timeline = SocialTimeline::read(timelinePath, &why);
    if (!timeline) {
        err << "could not read " << timelinePath.string() << ": " << why << '\n' << std::flush;
        return 1;
    }
    std::shared_ptr<VideoCast> cast = TimelineFile::startVideo(timelinePath, output, setup);
    if (!cast) return 1;
    // The words the break screen shows in the window scene.
    ModelStaging(*cast->breaking).setBreakTitle("Look at something far away");
    ModelStaging(*cast->breaking).setBreakSubtitle("Plumi's looking too.");
    auto state = std::make_shared<VideoState>();
    // `timeline` is moved from here, so the size, rate and length passed to the renderer have to
    // come from `shared`.
    auto shared = std::make_shared<const SocialTimeline>(std::move(*timeline));
    const SocialStage stage{.state = state, .timeline = shared, .cast = cast};
    const VideoMaker::Report report = VideoMaker::render(stage.view(), {shared->width, shared->height}, shared->fps,
                                                         shared->total, output, *state, setup);
    return report.written ? 0 : 1;
}

}  // namespace plumi::SocialCut
