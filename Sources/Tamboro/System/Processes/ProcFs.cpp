/*
 * Reads process facts out of a /proc-like tree, opening it afresh on each call and keeping nothing
 * but the root path. Processes may end between listing and reading, so a failed open or link read
 * gives an empty result instead of an error. Names come from `comm` and the command line, app ids
 * from the cgroup file's text, and open files from the links in each process's fd folder. The
 * small owner types at the top close descriptors and streams on every return path.
 */
#include "Tamboro/System/Processes/ProcFs.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace plumi {

namespace {

// Owns a directory stream.
struct Dir {
    DIR* handle;
    explicit Dir(DIR* d) : handle(d) {}
    ~Dir() {
        if (handle) closedir(handle);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
};

// Closes the descriptor at the end of the scope and leaves a failed open (-1) alone. Copying is
// deleted because two owners would close the same number twice, and by then it could belong to
// another file.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

std::optional<std::int32_t> parsePid(const char* name) {
    std::int32_t pid = 0;
    const char* end = name + std::char_traits<char>::length(name);
    auto [ptr, ec] = std::from_chars(name, end, pid);
    // The whole name must be a positive number: "123" passes, while "self", "12a" and "0" are
    // refused, as is a number too large for 32 bits.
    if (ec != std::errc() || ptr != end || pid <= 0) return std::nullopt;
    return pid;
}

// Reads until end of file because /proc files report no useful size. The limit is checked before
// each read, so the text can exceed it by up to one buffer less a byte. An error midway returns
// what was read so far.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t limit = 1 << 16) {
    Fd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    while (text.size() < limit) {
        const ssize_t n = read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::optional<std::string> readLink(int dirFd, const char* name) {
    char buffer[4096];
    const ssize_t n = readlinkat(dirFd, name, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    // readlink adds no terminating zero, so the length has to come from its return value.
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Turns \xNN into the byte it names: "foo\x2dbar" becomes "foo-bar". A sequence without two valid
// hex digits is copied as it stands.
std::string unescapeSystemd(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            unsigned value = 0;
            auto [ptr, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
            if (ec == std::errc() && ptr == text.data() + i + 4) {
                out += static_cast<char>(value);
                // Together with the loop's own step this passes the four characters of the escape.
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

ProcFs::ProcFs(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<std::int32_t> ProcFs::pids() const {
    std::vector<std::int32_t> result;
    Dir dir(opendir(root_.c_str()));
    if (!dir.handle) return result;
    while (dirent* entry = readdir(dir.handle)) {
        if (auto pid = parsePid(entry->d_name)) result.push_back(*pid);
    }
    // readdir promises no order; sorting makes "first by process id" hold for the callers.
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<ProcFs::Process> ProcFs::processes() const {
    std::vector<Process> result;
    Dir dir(opendir(root_.c_str()));
    if (!dir.handle) return result;
    while (dirent* entry = readdir(dir.handle)) {
        if (auto pid = parsePid(entry->d_name)) result.push_back({*pid, static_cast<std::uint64_t>(entry->d_ino)});
    }
    std::sort(result.begin(), result.end(), [](const Process& a, const Process& b) { return a.pid < b.pid; });
    return result;
}

std::optional<std::string> ProcFs::executablePath(std::int32_t pid) const {
    auto path = [&]() -> std::optional<std::string> {
        char buffer[4096];
        const auto link = root_ / std::to_string(pid) / "exe";
        const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(n));
    }();
    constexpr std::string_view deleted = " (deleted)";
    // The size check keeps a path that is nothing but the suffix from becoming empty.
    if (path && path->size() > deleted.size() && path->ends_with(deleted)) path->resize(path->size() - deleted.size());
    return path;
}

std::vector<std::string> ProcFs::commandLine(std::int32_t pid) const {
    std::vector<std::string> args;
    auto text = readSmallFile(root_ / std::to_string(pid) / "cmdline");
    if (!text || text->empty()) return args;
    std::size_t start = 0;
    while (start < text->size()) {
        // Arguments are separated by zero bytes. Empty ones keep their place, so "a\0\0b\0" gives
        // "a", "" and "b", and a last argument without a terminator is still taken.
        std::size_t end = text->find('\0', start);
        if (end == std::string::npos) end = text->size();
        args.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::optional<std::string> ProcFs::comm(std::int32_t pid) const {
    auto text = readSmallFile(root_ / std::to_string(pid) / "comm", 256);
    if (!text) return std::nullopt;
    while (!text->empty() && text->back() == '\n') text->pop_back();
    if (text->empty()) return std::nullopt;
    return text;
}

std::optional<std::string> ProcFs::processName(std::int32_t pid) const {
    auto kernelName = comm(pid);
    auto args = commandLine(pid);
    if (!args.empty() && !args[0].empty()) {
        std::string fromArgs = lastPathComponent(args[0]);
        // The prefix test tells a cut name from a rewritten one. With `comm` "gnome-terminal-" and
        // argv[0] "/usr/libexec/gnome-terminal-server" the full "gnome-terminal-server" is
        // returned; an argv[0] that doesn't begin with `comm` is ignored.
        if (!fromArgs.empty() && (!kernelName || fromArgs.starts_with(*kernelName))) return fromArgs;
    }
    return kernelName;
}

std::optional<std::string> ProcFs::cgroupAppId(std::int32_t pid) const {
    auto text = readSmallFile(root_ / std::to_string(pid) / "cgroup");
    if (!text) return std::nullopt;
    return appIdFromCgroup(*text);
}

namespace {

// The first descriptor in `pid`'s fd/ naming a path that starts with `prefix`.
std::optional<std::string> openDescriptor(const std::filesystem::path& root, std::int32_t pid,
                                          std::string_view prefix) {
    const auto fdDir = root / std::to_string(pid) / "fd";
    Dir dir(opendir(fdDir.c_str()));
    if (!dir.handle) return std::nullopt;  // someone else's process
    // This descriptor belongs to the stream, which closes it. Links are read relative to it,
    // without building a full path for each one.
    const int dirFd = dirfd(dir.handle);
    while (dirent* entry = readdir(dir.handle)) {
        if (entry->d_name[0] == '.') continue;
        auto target = readLink(dirFd, entry->d_name);
        if (target && target->starts_with(prefix)) return std::string(entry->d_name);
    }
    return std::nullopt;
}

}  // namespace

bool ProcFs::holdsFile(std::int32_t pid, std::string_view prefix) const {
    return openDescriptor(root_, pid, prefix).has_value();
}

bool ProcFs::anyProcessHolds(std::string_view prefix) const { return findOpenFile(prefix).has_value(); }

std::optional<ProcFs::OpenFile> ProcFs::findOpenFile(std::string_view prefix) const {
    for (std::int32_t pid : pids()) {
        if (auto fd = openDescriptor(root_, pid, prefix)) return OpenFile{pid, std::move(*fd)};
    }
    return std::nullopt;
}

bool ProcFs::stillOpen(const OpenFile& file, std::string_view prefix) const {
    // A default-made OpenFile names no descriptor and so is never open.
    if (file.pid <= 0 || file.fd.empty()) return false;
    char buffer[4096];
    const auto link = root_ / std::to_string(file.pid) / "fd" / file.fd;
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    return n > 0 && std::string_view(buffer, static_cast<std::size_t>(n)).starts_with(prefix);
}

std::optional<std::string> appIdFromCgroup(std::string_view cgroupFile) {
    // Unified hierarchy first ("0::/..."); else any line.
    std::string_view path;
    std::size_t start = 0;
    while (start < cgroupFile.size()) {
        std::size_t end = cgroupFile.find('\n', start);
        if (end == std::string_view::npos) end = cgroupFile.size();
        std::string_view line = cgroupFile.substr(start, end - start);
        const std::size_t colon = line.find(':', line.find(':') + 1);
        if (colon != std::string_view::npos && line.find(':') != std::string_view::npos) {
            std::string_view candidate = line.substr(colon + 1);
            // A "0::" line replaces whatever was found before; another line counts only while no
            // path is set.
            if (line.starts_with("0::") || path.empty()) path = candidate;
        }
        start = end + 1;
    }
    const std::size_t slash = path.rfind('/');
    std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!leaf.starts_with("app-")) return std::nullopt;
    leaf.remove_prefix(4);
    if (leaf.ends_with(".scope")) {
        leaf.remove_suffix(6);
        // app[-<launcher>]-<id>-<random>.scope
        const std::size_t dash = leaf.rfind('-');
        // The part after the last dash is the random one and is cut off. For
        // "app-foo\x2dbar-77.scope" this leaves "foo\x2dbar"; a scope with no dash left has no id
        // to give.
        if (dash == std::string_view::npos) return std::nullopt;
        leaf = leaf.substr(0, dash);
    } else if (leaf.ends_with(".service")) {
        leaf.remove_suffix(8);
        // app[-<launcher>]-<id>[@<random>].service
        if (const std::size_t at = leaf.find('@'); at != std::string_view::npos) leaf = leaf.substr(0, at);
    } else {
        return std::nullopt;
    }
    // Dashes inside the launcher and the id are escaped: what is left is at
    // most "<launcher>-<id>".
    if (const std::size_t dash = leaf.find('-'); dash != std::string_view::npos) leaf = leaf.substr(dash + 1);
    // A dash still here means the name has more parts than the expected form, so no id is returned
    // rather than a wrong one.
    if (leaf.empty() || leaf.find('-') != std::string_view::npos) return std::nullopt;
    // Unescaping has to come last: done earlier, the id's own dashes would be taken for
    // separators.
    return unescapeSystemd(leaf);
}

std::string lastPathComponent(std::string_view path) {
    const std::size_t at = path.find_last_of("/\\");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

}  // namespace plumi
