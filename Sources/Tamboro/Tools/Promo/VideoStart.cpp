#include "Tamboro/Tools/Promo/VideoStart.hpp"

#include <iostream>
#include <stdexcept>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "Tamboro/Tools/Promo/TimelineFile.hpp"

namespace plumi::TimelineFile {

std::shared_ptr<VideoCast> startVideo(const std::filesystem::path& timeline, const std::filesystem::path& output,
                                      const VideoMaker::Setup& setup) {
    std::ostream& err = setup.err ? *setup.err : std::cerr;
    // The encoder would overwrite the timeline before reading a frame.
    if (isSameFile(timeline, output)) {
        err << "could not write " << output.filename().string() << ": it is the timeline\n" << std::flush;
        return nullptr;
    }
    try {
        // The cast is dated at the video's own time 0, not at the moment the
        // mode runs: the break it stages starts there, and the mascot's
        // cycles run on that date, so every run draws the same frames.
        return std::make_shared<VideoCast>(VideoCast::make(VideoCast::base(), Calendar::current()));
    } catch (const std::runtime_error& error) {
        err << "could not write " << output.filename().string() << ": " << error.what() << '\n' << std::flush;
        return nullptr;
    }
}

}  // namespace plumi::TimelineFile
