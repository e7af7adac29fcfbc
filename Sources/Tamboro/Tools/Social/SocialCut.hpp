#pragma once

#include <filesystem>

#include "Tamboro/Tools/Video/VideoMaker.hpp"

namespace plumi::SocialCut {

// The social cut: reads the timeline, stages the demo cast and films the
// stage into `output`. A timeline that cannot be read gives one "could not
// read <path>" line and touches no output. Reports by printed lines only.
void run(const std::filesystem::path& timeline, const std::filesystem::path& output,
         const VideoMaker::Setup& setup = {});

}  // namespace plumi::SocialCut
