#include "Tamboro/Tools/Promo/PromoVideo.hpp"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "Tamboro/Tools/Promo/PromoStage.hpp"
#include "Tamboro/Tools/Promo/TimelineFile.hpp"
#include "Tamboro/Tools/Promo/VideoStart.hpp"

namespace plumi::VideoMaker {

void run(const std::filesystem::path& timelinePath, const std::filesystem::path& output, const Setup& setup) {
    std::ostream& out = setup.out ? *setup.out : std::cout;
    std::optional<VideoTimeline> timeline = VideoTimeline::read(timelinePath);
    if (!timeline) {
        out << "could not read " << timelinePath.string() << '\n' << std::flush;
        return;
    }
    std::shared_ptr<VideoCast> cast = TimelineFile::startVideo(timelinePath, output, setup);
    if (!cast) return;
    auto state = std::make_shared<VideoState>();
    auto shared = std::make_shared<const VideoTimeline>(std::move(*timeline));
    const PromoStage stage{.state = state, .timeline = shared, .cast = cast};
    render(stage.view(), {1920, 1080}, shared->fps, shared->total(), output, [state](double t) { state->setTime(t); },
           setup);
}

}  // namespace plumi::VideoMaker
