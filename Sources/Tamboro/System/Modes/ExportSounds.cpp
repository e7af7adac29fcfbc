#include "Tamboro/System/Modes/ExportSounds.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "Tamboro/System/Modes/OutputFolder.hpp"
#include "Tamboro/System/Sound/CuePlayer.hpp"

namespace plumi {

namespace {

// Writes beside the target and renames, so a failed write never leaves half a
// file. The partial file is always made new: whatever stands under its name
// (a link someone left in a shared folder, say) is removed, never written through.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data, std::string& why) {
    std::filesystem::path temporary = path;
    temporary += ".partial";
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        why = std::strerror(errno);
        return false;
    }
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    int writeErrno = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeErrno = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0 && writeErrno == 0) writeErrno = errno;
    if (writeErrno != 0) {
        why = std::strerror(writeErrno);
        unlink(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        why = error.message();
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runExportSounds(const std::filesystem::path& folder, std::ostream& errors) {
    if (const auto unwritable = unwritableOutputFolder(folder)) {
        errors << "could not write the sounds: " << *unwritable << "\n";
        return 1;
    }

    CuePlayer player(nullptr);  // synthesis only: no sound server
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
