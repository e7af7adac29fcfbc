#pragma once

// What ffprobe and ffmpeg see in a video a mode wrote, and the frames a
// mode's stage draws from the cast the mode makes at a given moment.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlumiCore/Foundation/Clock.hpp"
#include "Support/HeadlessRun.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/Tools/Promo/VideoStart.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"
#include "Tools/StagedClock.hpp"

namespace videomode {

// "width,height,rate,frames" of the first video stream, as ffprobe counts them.
inline std::string probe(const std::filesystem::path& video, const std::filesystem::path& folder) {
    const auto p = testsupport::runProcess(
        "/usr/bin/ffprobe",
        {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
         "stream=width,height,nb_read_frames,r_frame_rate", "-of", "csv=p=0", video.string()},
        folder, {});
    return p.out.substr(0, p.out.find('\n'));
}

// The RGB colour at (x, y) of frame `index`.
inline std::optional<std::array<int, 3>> pixel(const std::filesystem::path& video, int index, int x, int y,
                                               const std::filesystem::path& folder) {
    const std::filesystem::path raw = folder / "pixel.rgb";
    const auto p = testsupport::runProcess("/usr/bin/ffmpeg",
                                           {"-v", "error", "-y", "-i", video.string(), "-vf",
                                            "select=eq(n\\," + std::to_string(index) + "),format=rgb24,crop=1:1:" +
                                                std::to_string(x) + ":" + std::to_string(y),
                                            "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", raw.string()},
                                           folder, {});
    const std::string bytes = testsupport::readFile(raw);
    if (p.status != 0 || bytes.size() < 3) return std::nullopt;
    return std::array<int, 3>{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                              static_cast<std::uint8_t>(bytes[2])};
}

// The frames at `times`, drawn at a quarter of the stage's size, of the
// stage `stageOf(cast, state)` on the cast the mode makes for `timeline`
// while the staged clock reads `now`; none when the mode makes no cast.
template <class StageOf>
std::vector<std::vector<std::uint8_t>> framesOfRunAt(plumi::Time now, const std::filesystem::path& timeline,
                                                     plumi::platform::Size points, const std::vector<double>& times,
                                                     const StageOf& stageOf) {
    const toolstest::StagedClockFor handed(plumi::standingClock(now));
    const testsupport::TempFolder folder;
    const std::shared_ptr<plumi::VideoCast> cast = plumi::TimelineFile::startVideo(timeline, folder / "video.mp4",
                                                                                   plumi::VideoMaker::Setup{});
    if (!cast) return {};
    const auto state = std::make_shared<plumi::VideoState>();
    const plumi::platform::View view = stageOf(cast, state);
    plumi::VideoMaker::FrameDrawer drawer(
        points, {.width = static_cast<int>(points.width / 4), .height = static_cast<int>(points.height / 4)});
    std::vector<std::vector<std::uint8_t>> frames;
    for (const double t : times) {
        const plumi::VideoState::Showing showing(*state, t);
        frames.push_back(drawer.draw(view, t));
    }
    return frames;
}

// The mode started at noon and again 2.3 s later on the same day: the
// stage's frames at `times` match byte for byte.
template <class StageOf>
void expectSameWheneverStarted(const std::filesystem::path& timeline, plumi::platform::Size points,
                               const std::vector<double>& times, const StageOf& stageOf, const std::string& what) {
    const plumi::Time noon = plumi::VideoCast::base() + 3600;
    const auto first = framesOfRunAt(noon, timeline, points, times, stageOf);
    const auto later = framesOfRunAt(noon + 2.3, timeline, points, times, stageOf);
    ASSERT_EQ(first.size(), times.size());
    ASSERT_EQ(later.size(), times.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i] == later[i]) << what << " frame " << i;
}

}  // namespace videomode
