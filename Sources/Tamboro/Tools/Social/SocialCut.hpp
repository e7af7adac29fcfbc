#pragma once

#include <filesystem>

#include "Tamboro/Tools/Video/VideoMaker.hpp"

namespace plumi::SocialCut {

// The social cut: reads the timeline, stages the demo cast and films the
// stage into `output`. A timeline that cannot be read gives one "could not
// read <path>: <what is wrong, where>" line on the error stream and touches
// no output. 0 once the video is written, else 1.
int run(const std::filesystem::path& timeline, const std::filesystem::path& output,
        const VideoMaker::Setup& setup = {});

}  // namespace plumi::SocialCut
