#pragma once

// Runs the video modes as a user does, without a display, and reads back
// what ffprobe and ffmpeg see in the written file.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace videomode {

struct ProcessRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `arguments` (the program looked up on PATH) with DISPLAY and
// WAYLAND_DISPLAY unset and TMPDIR in `folder`; output caught in files there.
inline ProcessRun run(std::vector<std::string> arguments, const std::filesystem::path& folder) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "TMPDIR" && name != "PLUMI_VIDEO_SCALE")
            environment.push_back(entry);
    }
    std::filesystem::create_directories(folder / "tmp");
    environment.push_back("TMPDIR=" + (folder / "tmp").string());
    const std::filesystem::path out = folder / "stdout", err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv, envp;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    ProcessRun result;
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

// "width,height,frames,rate" of the first video stream, as ffprobe counts them.
inline std::string probe(const std::filesystem::path& video, const std::filesystem::path& folder) {
    const ProcessRun p = run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                              "stream=width,height,nb_read_frames,r_frame_rate", "-of", "csv=p=0", video.string()},
                             folder / "probe");
    std::string line = p.out.substr(0, p.out.find('\n'));
    return line;
}

// The RGB colour at (x, y) of frame `index`.
inline std::optional<std::array<int, 3>> pixel(const std::filesystem::path& video, int index, int x, int y,
                                               const std::filesystem::path& folder) {
    const std::filesystem::path raw = folder / "pixel.rgb";
    const ProcessRun p = run({"ffmpeg", "-v", "error", "-y", "-i", video.string(), "-vf",
                              "select=eq(n\\," + std::to_string(index) + "),format=rgb24,crop=1:1:" + std::to_string(x) + ":" +
                                  std::to_string(y),
                              "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", raw.string()},
                             folder / "pixel");
    const std::string bytes = slurp(raw);
    if (p.status != 0 || bytes.size() < 3) return std::nullopt;
    return std::array<int, 3>{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                              static_cast<std::uint8_t>(bytes[2])};
}

}  // namespace videomode
