#include "Tamboro/System/Modes/ExportSounds.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "Tamboro/System/Sound/SoundPlayer.hpp"

namespace plumi {

namespace {

// Writes beside the target and renames, so a failed write never leaves half a file.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data, std::string& why) {
    std::filesystem::path temporary = path;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            why = "write failed";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        why = error.message();
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int runExportSounds(const std::filesystem::path& folder, std::ostream& errors) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // a failure shows in the writes

    SoundPlayer player(nullptr);  // synthesis only: no sound server
    const std::pair<const char*, Cue> files[] = {
        {"boop", Cue::boop},   {"hello", Cue::hello}, {"giggle", Cue::giggle},  {"dizzy", Cue::dizzy},
        {"boing", Cue::boing}, {"pop", Cue::pop},     {"chime", Cue::breakEnd},
    };
    int status = 0;
    for (const auto& [name, cue] : files) {
        const auto path = folder / (std::string(name) + ".wav");
        std::string why;
        if (!writeFile(path, player.wav(cue), why)) {
            errors << "could not write " << path.string() << ": " << why << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace plumi
