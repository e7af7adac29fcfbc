#include "Tamboro/Tools/Social/SocialCut.hpp"
#include "Tamboro/App/ModelStaging.hpp"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "Tamboro/Tools/Promo/TimelineFile.hpp"
#include "Tamboro/Tools/Promo/VideoStart.hpp"
#include "Tamboro/Tools/Social/SocialStage.hpp"

namespace plumi::SocialCut {

void run(const std::filesystem::path& timelinePath, const std::filesystem::path& output,
         const VideoMaker::Setup& setup) {
    std::ostream& out = setup.out ? *setup.out : std::cout;
    std::optional<SocialTimeline> timeline = SocialTimeline::read(timelinePath);
    if (!timeline) {
        out << "could not read " << timelinePath.string() << '\n' << std::flush;
        return;
    }
    std::shared_ptr<VideoCast> cast = TimelineFile::startVideo(timelinePath, output, setup);
    if (!cast) return;
    // The words the break screen shows in the window scene.
    ModelStaging(*cast->breaking).setBreakTitle("Look at something far away");
    ModelStaging(*cast->breaking).setBreakSubtitle("Plumi's looking too.");
    auto state = std::make_shared<VideoState>();
    auto shared = std::make_shared<const SocialTimeline>(std::move(*timeline));
    const SocialStage stage{.state = state, .timeline = shared, .cast = cast};
    VideoMaker::render(stage.view(), {shared->width, shared->height}, shared->fps, shared->total, output,
                       [state](double t) { state->setTime(t); }, setup);
}

}  // namespace plumi::SocialCut
