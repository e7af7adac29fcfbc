#pragma once

// What both timeline video modes do before the first frame: refuse to write
// over the timeline itself, and make the demo cast their scenes show.

#include <filesystem>
#include <memory>

#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"

namespace plumi::TimelineFile {

// The cast, or nothing after saying on the setup's error stream why no
// video can be written to `output`.
std::shared_ptr<VideoCast> startVideo(const std::filesystem::path& timeline, const std::filesystem::path& output,
                                      const VideoMaker::Setup& setup);

}  // namespace plumi::TimelineFile
