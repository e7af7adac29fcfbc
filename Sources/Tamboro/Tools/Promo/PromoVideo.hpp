#pragma once

#include <filesystem>

#include "Tamboro/Tools/Video/VideoMaker.hpp"

namespace plumi::VideoMaker {

// The promo video: reads the timeline, stages the demo cast and films the
// 1920 x 1080 stage into `output`. A timeline that cannot be read gives one
// "could not read <path>: <what is wrong, where>" line on the error stream
// and touches no output. 0 once the video is written, else 1.
int run(const std::filesystem::path& timeline, const std::filesystem::path& output, const Setup& setup = {});

}  // namespace plumi::VideoMaker
