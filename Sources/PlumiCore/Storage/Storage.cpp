#include "PlumiCore/Storage/Storage.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "PlumiCore/Storage/HistoryFile.hpp"

namespace plumi {

namespace {

std::optional<std::string> processEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    if (name == "HOME") {
        // No HOME: ask the user database.
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return std::string(user->pw_dir);
    }
    return std::nullopt;
}

std::filesystem::path standardized(std::filesystem::path path, const std::filesystem::path& currentFolder) {
    if (path.is_relative()) path = currentFolder / path;
    path = path.lexically_normal();
    // "/a/b/" names the same folder as "/a/b"; keep one spelling.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

}  // namespace

Storage::Storage(std::filesystem::path directory) : directory_(std::move(directory)) {
    fileio::createFolder(directory_);
}

std::filesystem::path Storage::defaultDirectory() {
    std::error_code error;
    auto current = std::filesystem::current_path(error);
    if (error) current = "/";
    return defaultDirectory(processEnvironment, current);
}

std::filesystem::path Storage::defaultDirectory(const Environment& environment,
                                                const std::filesystem::path& currentFolder) {
    const auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
        auto value = environment(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    if (auto custom = nonEmpty("PLUMI_DATA_DIR")) return standardized(*custom, currentFolder);
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (auto dataHome = nonEmpty("XDG_DATA_HOME"); dataHome && std::filesystem::path(*dataHome).is_absolute())
        return standardized(std::filesystem::path(*dataHome) / "Tamboro", currentFolder);
    const std::string home = nonEmpty("HOME").value_or("/");
    return standardized(std::filesystem::path(home) / ".local/share/Tamboro", currentFolder);
}

bool Storage::hasSavedSettings() const {
    std::error_code error;
    return std::filesystem::exists(fileURL(settingsFileName), error);
}

// MARK: Guarded whole files

void Storage::noteLoad(GuardedFile& file, const fileio::ReadResult& read, bool decodes) {
    switch (read.status) {
        case fileio::ReadStatus::missing: file.knowledge = Knowledge::sound; break;
        case fileio::ReadStatus::failed: file.knowledge = Knowledge::unreadable; break;
        case fileio::ReadStatus::ok: file.knowledge = decodes ? Knowledge::sound : Knowledge::unreadable; break;
    }
}

bool Storage::keepUnreadable(const GuardedFile& file, const fileio::ReadResult& read) const {
    const auto path = fileURL(file.name);
    auto kept = path;
    kept += unreadableSuffix;
    if (read.status == fileio::ReadStatus::ok) return fileio::writeAtomically(kept, read.bytes);
    // Its bytes cannot be read: move the file itself aside.
    return std::rename(path.c_str(), kept.c_str()) == 0 || errno == ENOENT;
}

void Storage::writeGuarded(GuardedFile& file, const std::string& bytes, const Decodes& decodes) {
    if (file.knowledge != Knowledge::sound) {
        // Look at what is there now (a save may come without a load).
        const auto read = fileio::readWholeFile(fileURL(file.name));
        noteLoad(file, read, read.status == fileio::ReadStatus::ok && decodes(read.bytes));
        if (file.knowledge == Knowledge::unreadable && !keepUnreadable(file, read)) return;
    }
    if (fileio::writeAtomically(fileURL(file.name), bytes)) file.knowledge = Knowledge::sound;
}

// MARK: Settings

namespace {

// Whether the bytes give settings of their own. An object with a single value
// of the wrong form gives none: the decoder falls back to every default, and
// the file must then be kept like one that is not JSON at all.
bool settingsDecode(const std::string& bytes) { return PlumiSettings::decodeStored(bytes).has_value(); }

}  // namespace

PlumiSettings Storage::loadSettings() {
    const auto read = fileio::readWholeFile(fileURL(settingsFileName));
    auto settings = read.status == fileio::ReadStatus::ok ? PlumiSettings::decodeStored(read.bytes) : std::nullopt;
    noteLoad(settingsFile_, read, settings.has_value());
    if (!settings) return PlumiSettings::defaults();
    return std::move(*settings);
}

void Storage::save(const PlumiSettings& settings) {
    std::string bytes;
    try {
        bytes = settings.encode();
    } catch (const std::exception&) {
        return;
    }
    writeGuarded(settingsFile_, bytes, settingsDecode);
}

// MARK: Mascot life

namespace {

std::optional<PlumiLife> decodeLife(const std::string& bytes) {
    const auto parsed = json::parse(bytes);
    if (!parsed) return std::nullopt;
    return PlumiLife::fromJson(*parsed);
}

}  // namespace

PlumiLife Storage::loadLife() {
    const auto read = fileio::readWholeFile(fileURL(lifeFileName));
    auto life = read.status == fileio::ReadStatus::ok ? decodeLife(read.bytes) : std::nullopt;
    noteLoad(lifeFile_, read, life.has_value());
    if (!life) return PlumiLife::fresh();
    return std::move(*life);
}

void Storage::save(const PlumiLife& life) {
    std::string bytes;
    try {
        bytes = json::dump(life.toJson());
    } catch (const std::exception&) {
        return;
    }
    writeGuarded(lifeFile_, bytes, [](const std::string& old) { return decodeLife(old).has_value(); });
}

// MARK: Engine snapshot

std::optional<EngineSnapshot> Storage::loadSnapshot() const {
    const auto read = fileio::readWholeFile(fileURL(engineFileName));
    if (read.status != fileio::ReadStatus::ok) return std::nullopt;
    const auto parsed = json::parse(read.bytes);
    if (!parsed) return std::nullopt;
    return EngineSnapshot::fromJson(*parsed);
}

void Storage::save(const EngineSnapshot& snapshot) {
    std::string bytes;
    try {
        bytes = json::dump(snapshot.toJson());
    } catch (const std::exception&) {
        return;
    }
    fileio::writeAtomically(fileURL(engineFileName), bytes);
}

// MARK: History

void Storage::append(const BreakRecord& record) {
    const auto line = HistoryFile::encodeLine(record);
    if (!line) return;
    const auto path = fileURL(historyFileName);
    // Twice at most: a file that appears between the two steps is appended to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (fileio::appendLine(path, *line)) {
            case fileio::AppendResult::appended:
            case fileio::AppendResult::failed: return;
            case fileio::AppendResult::missing: break;
        }
        if (fileio::createAtomically(path, *line) != fileio::CreateResult::exists) return;
    }
}

std::vector<BreakRecord> Storage::loadHistory() const {
    const auto read = fileio::readWholeFile(fileURL(historyFileName));
    if (read.status != fileio::ReadStatus::ok) return {};
    return HistoryFile::decode(read.bytes);
}

BreakHistory Storage::loadHistory(const Calendar& calendar) const {
    const auto read = fileio::readWholeFile(fileURL(historyFileName));
    if (read.status != fileio::ReadStatus::ok) return BreakHistory(calendar);
    return HistoryFile::summarise(read.bytes, calendar);
}

}  // namespace plumi
