#include "Tamboro/System/Login/AutostartLoginItem.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "PlumiCore/Storage/DataFileIO.hpp"

namespace plumi {

namespace {

// Where installed programs live; a copy run from a build or download folder
// would leave an entry behind that points at a stale file.
bool isInstalled(const std::filesystem::path& executable, const char* home) {
    const std::string path = executable.string();
    for (const char* prefix : {"/usr/", "/opt/"}) {
        if (path.starts_with(prefix)) return true;
    }
    if (home && *home == '/') {
        // The executable's path has its links resolved; a home reached
        // through a link (/home -> /var/home) must be too.
        std::error_code error;
        const auto real = std::filesystem::weakly_canonical(home, error);
        for (const auto& folder :
             {std::filesystem::path(home).lexically_normal(), error ? std::filesystem::path() : real}) {
            if (folder.empty()) continue;
            std::string local = folder.string();
            if (!local.ends_with('/')) local += '/';
            if (path.starts_with(local + ".local/")) return true;
        }
    }
    return false;
}

// Exec quoting: the path in double quotes with ", `, $ and \ escaped and a
// literal "%" doubled (else the launcher reads a field code), then the desktop
// file's string escaping: every backslash doubled once more, and line breaks
// and tabs written as escapes, so the path stays on the one Exec line.
std::string execValue(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\t': escaped += "\\t"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
}

}  // namespace

AutostartLoginItem::AutostartLoginItem(std::filesystem::path folder, std::filesystem::path executable,
                                       Environment environment)
    : folder_(std::move(folder)), executable_(std::move(executable)), environment_(std::move(environment)) {}

AutostartLoginItem AutostartLoginItem::forSession() {
    std::filesystem::path folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config == '/') {
        folder = std::filesystem::path(config) / "autostart";
    } else if (home && *home) {
        folder = std::filesystem::path(home) / ".config/autostart";
    }
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return AutostartLoginItem(folder, error ? std::filesystem::path() : executable);
}

std::optional<std::filesystem::path> AutostartLoginItem::resolved() const {
    if (folder_.empty() || executable_.empty()) return std::nullopt;
    std::error_code error;
    auto path = std::filesystem::canonical(executable_, error);
    if (error) return std::nullopt;
    return path;
}

std::optional<std::string> AutostartLoginItem::pathProblem(const std::string& path) {
    if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return std::string(pathNotUtf8);
    if (path.find('%') != std::string::npos) return std::string(percentInPath);
    return std::nullopt;
}

bool AutostartLoginItem::canRegister() const {
    const auto path = resolved();
    if (!path || !isInstalled(*path, environment_("HOME"))) return false;
    if (pathProblem(path->string())) return false;
    // Any value counts, the empty one too: a scratch data folder must never
    // start at login.
    return environment_("PLUMI_DATA_DIR") == nullptr;
}

std::string AutostartLoginItem::entryText(const std::filesystem::path& executable) {
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=Tamboro\n"
         << "Comment=Break reminder\n"
         << "Exec=" << execValue(executable.string()) << "\n"
         << "Terminal=false\n"
         << "X-GNOME-Autostart-enabled=true\n";
    return text.str();
}

std::string AutostartLoginItem::unavailableReason() const {
    if (environment_("PLUMI_DATA_DIR") != nullptr) return ownFolder;
    if (const auto path = resolved(); path && isInstalled(*path, environment_("HOME")))
        if (auto problem = pathProblem(path->string())) return *problem;
    return notInstalled;
}

std::optional<std::string> AutostartLoginItem::set(bool enabled) {
    if (!canRegister()) {
        if (const auto path = resolved())
            if (auto problem = pathProblem(path->string())) return problem;
        return std::string(refusal);
    }
    std::error_code error;
    if (!enabled) {
        std::filesystem::remove(entryPath(), error);
        if (error) return error.message();
        return std::nullopt;
    }
    std::filesystem::create_directories(folder_, error);
    if (error) return error.message();
    const auto executable = resolved();
    if (!executable) return std::string(refusal);
    // Written under a name of its own, made afresh (never through a link
    // planted there), and renamed over the entry, so a session never reads
    // half a file and nothing else is ever written.
    std::string temporary = (folder_ / ".tamboro.desktop.XXXXXX").string();
    const std::string text = entryText(*executable);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::string(std::strerror(errno));
    const bool readable = ::fchmod(fd, 0644) == 0;
    const ssize_t written = write(fd, text.data(), text.size());
    const int writeErrno = errno;
    const bool closed = close(fd) == 0;
    if (!readable || written != static_cast<ssize_t>(text.size()) || !closed) {
        ::unlink(temporary.c_str());
        return std::string(std::strerror(written < 0 ? writeErrno : EIO));
    }
    if (::rename(temporary.c_str(), entryPath().c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        return std::string(std::strerror(renameErrno));
    }
    return std::nullopt;
}

bool AutostartLoginItem::isEnabled() const {
    // An entry for a path launchers refuse starts nothing: the switch is off.
    if (const auto path = resolved(); path && pathProblem(path->string())) return false;
    // Read as the data files are: a FIFO put there must not hang the
    // settings, a link could point at an endless device, and an entry is a
    // few lines. Anything but a plain file of sensible size starts nothing.
    const auto entry = fileio::readWholeFile(entryPath(), largestEntry);
    if (entry.status != fileio::ReadStatus::ok) return false;
    std::istringstream in(entry.bytes);
    for (std::string line; std::getline(in, line);) {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

}  // namespace plumi
