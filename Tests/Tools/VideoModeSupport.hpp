#pragma once

// What ffprobe and ffmpeg see in a video a mode wrote.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Support/HeadlessRun.hpp"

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

}  // namespace videomode
