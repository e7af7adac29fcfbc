#include "PlumiCore/Storage/Storage.hpp"

#include <pwd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "PlumiCore/Storage/HistoryDaysFile.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

namespace {

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (name == "HOME" && (value == nullptr || *value == '\0')) {
        // No HOME, or an empty one: ask the user database, never fall back to "/".
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
            return std::string(user->pw_dir);
    }
    if (value != nullptr) return std::string(value);
    return std::nullopt;
}

// The names of a crashed write's temporary files: "." + file name + "." and
// six more characters (mkstemp's pattern).
bool isOwnTemporary(const std::string& entry) {
    for (const char* name : Storage::ownFileNames) {
        // Appended, not "." + name: GCC 12 at -O3 takes the insert at the
        // front of a string for an overlapping copy (-Wrestrict).
        std::string prefix = ".";
        prefix += name;
        prefix += '.';
        if (entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// "20261214T093000Z": a file's time, for the name of a kept copy.
std::string compactStamp(long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (::gmtime_r(&t, &parts) == nullptr) return "0";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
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

void Storage::removeStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Only plain files: a folder or a link of that name is not ours.
        if (isOwnTemporary(name) && entry.is_regular_file(error) && !entry.is_symlink(error))
            ::unlink(entry.path().c_str());
    }
}

std::vector<std::string> Storage::linkedFiles(const std::filesystem::path& folder) {
    std::vector<std::string> linked;
    for (const char* name : ownFileNames)
        if (fileio::isLink(folder / name)) linked.emplace_back(name);
    return linked;
}

std::vector<Storage::UnplainFile> Storage::unplainFiles(const std::filesystem::path& folder) {
    std::vector<UnplainFile> found;
    for (const char* name : ownFileNames) {
        std::error_code error;
        const auto type = std::filesystem::symlink_status(folder / name, error).type();
        if (error || type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular)
            continue;
        found.push_back({name, type});
    }
    return found;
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
    // Without any home there is no folder to use: the entry says so.
    const auto home = nonEmpty("HOME");
    if (!home) return {};
    return standardized(std::filesystem::path(*home) / ".local/share/Tamboro", currentFolder);
}

bool Storage::hasSavedSettings() const {
    std::error_code error;
    return std::filesystem::exists(fileURL(settingsFileName), error);
}

// MARK: Guarded whole files

void Storage::noteLoad(GuardedFile& file, const fileio::ReadResult& read, bool decodes) {
    switch (read.status) {
        case fileio::ReadStatus::missing: file.knowledge = Knowledge::sound; break;
        case fileio::ReadStatus::failed:
        case fileio::ReadStatus::tooLarge: file.knowledge = Knowledge::unreadable; break;
        case fileio::ReadStatus::ok: file.knowledge = decodes ? Knowledge::sound : Knowledge::unreadable; break;
    }
}

std::vector<std::filesystem::path> Storage::keptCopies(const char* name) const {
    std::vector<std::filesystem::path> kept;
    const std::string prefix = std::string(name) + unreadableSuffix;
    std::error_code error;
    std::filesystem::directory_iterator entries(directory_, error);
    if (error) return kept;
    for (const auto& entry : entries)
        if (entry.path().filename().string().rfind(prefix, 0) == 0) kept.push_back(entry.path());
    // The stamps sort by time; the older plain ".unreadable" comes first.
    std::sort(kept.begin(), kept.end());
    return kept;
}

void Storage::makeRoomForKeptCopy(const char* name) const {
    auto kept = keptCopies(name);
    // The first copy stays: it most likely holds what the user really had.
    // After it the oldest plain files go until there is room for one more.
    std::size_t count = kept.size();
    for (std::size_t i = 1; i < kept.size() && count >= mostKeptCopies; ++i) {
        std::error_code error;
        if (std::filesystem::symlink_status(kept[i], error).type() != std::filesystem::file_type::regular) continue;
        if (::unlink(kept[i].c_str()) == 0) --count;
    }
}

std::optional<std::filesystem::path> Storage::keepUnreadable(const char* name, const fileio::ReadResult& read) const {
    const auto path = fileURL(name);
    const long long time = fileio::modificationTime(path).value_or(0);
    makeRoomForKeptCopy(name);
    // Never over an earlier copy: each gets a name of its own, from the
    // broken file's time and, when that is taken, a number.
    const std::string base = std::string(name) + unreadableSuffix + "-" + compactStamp(time);
    for (int n = 1; n < 1000; ++n) {
        const auto kept = directory_ / (n == 1 ? base : base + "-" + std::to_string(n));
        if (read.status == fileio::ReadStatus::ok) {
            switch (fileio::createAtomically(kept, read.bytes)) {
                case fileio::CreateResult::created: return kept;
                case fileio::CreateResult::exists: continue;
                case fileio::CreateResult::failed: return std::nullopt;
            }
        }
        // Its bytes cannot be read (or are far too many): move the file itself aside.
        if (fileio::moveAside(path, kept)) return kept;
        if (errno == ENOENT) return std::filesystem::path();
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool Storage::writeGuarded(GuardedFile& file, const std::string& bytes, const Decodes& decodes) {
    if (file.knowledge != Knowledge::sound) {
        // Look at what is there now (a save may come without a load).
        const auto read = fileio::readWholeFile(fileURL(file.name), file.largest);
        noteLoad(file, read, read.status == fileio::ReadStatus::ok && decodes(read.bytes));
        if (file.knowledge == Knowledge::unreadable) {
            const auto kept = keepUnreadable(file.name, read);
            if (!kept) return noteWrite(file.name, false);
            file.keptAs = *kept;
        }
    }
    const bool written = noteWrite(file.name, fileio::writeAtomically(fileURL(file.name), bytes));
    if (written) file.knowledge = Knowledge::sound;
    return written;
}

bool Storage::noteWrite(const char* name, bool written) {
    if (written) {
        failing_.erase(name);
    } else {
        // A failure that leaves errno unset still counts as one.
        latestError_ = errno != 0 ? errno : EIO;
        failing_.insert(name);
    }
    return written;
}

std::optional<int> Storage::writeError() const {
    if (failing_.empty()) return std::nullopt;
    return latestError_;
}

bool Storage::writeFailed(const char* fileName) const { return failing_.count(fileName) > 0; }

// MARK: Settings

namespace {

// Whether the bytes give every setting they hold: a file with a value that
// cannot be read is kept like one that is not JSON at all before it is replaced.
bool settingsDecode(const std::string& bytes) {
    const auto reading = SettingsReading::read(bytes);
    return reading && reading->reset.empty();
}

}  // namespace

PlumiSettings Storage::loadSettings() {
    const auto read = fileio::readWholeFile(fileURL(settingsFileName), settingsFile_.largest);
    auto reading = read.status == fileio::ReadStatus::ok ? SettingsReading::read(read.bytes) : std::nullopt;
    noteLoad(settingsFile_, read, reading && reading->reset.empty());
    resetSettings_.clear();
    unknownSettings_ = json::Json::object();
    if (!reading) return PlumiSettings::defaults();
    resetSettings_ = std::move(reading->reset);
    unknownSettings_ = std::move(reading->unknown);
    return std::move(reading->settings);
}

bool Storage::save(const PlumiSettings& settings) {
    if (!unknownSettings_) {
        // A save without a load still keeps what the file holds for others.
        const auto read = fileio::readWholeFile(fileURL(settingsFileName), settingsFile_.largest);
        const auto reading = read.status == fileio::ReadStatus::ok ? SettingsReading::read(read.bytes) : std::nullopt;
        unknownSettings_ = reading ? reading->unknown : json::Json::object();
    }
    std::string bytes;
    try {
        bytes = json::dump(settingsDocument(settings, *unknownSettings_));
    } catch (const std::exception&) {
        return false;
    }
    return writeGuarded(settingsFile_, bytes, settingsDecode);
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
    const auto read = fileio::readWholeFile(fileURL(lifeFileName), lifeFile_.largest);
    auto life = read.status == fileio::ReadStatus::ok ? decodeLife(read.bytes) : std::nullopt;
    noteLoad(lifeFile_, read, life.has_value());
    if (!life) return PlumiLife::fresh();
    return std::move(*life);
}

bool Storage::save(const PlumiLife& life) {
    std::string bytes;
    try {
        bytes = json::dump(life.toJson());
    } catch (const std::exception&) {
        return false;
    }
    return writeGuarded(lifeFile_, bytes, [](const std::string& old) { return decodeLife(old).has_value(); });
}

// MARK: Engine snapshot

std::optional<EngineSnapshot> Storage::loadSnapshot() const {
    const auto read = fileio::readWholeFile(fileURL(engineFileName), largestEngineFile);
    if (read.status != fileio::ReadStatus::ok) return std::nullopt;
    const auto parsed = json::parse(read.bytes);
    if (!parsed) return std::nullopt;
    return EngineSnapshot::fromJson(*parsed);
}

bool Storage::save(const EngineSnapshot& snapshot) {
    std::string bytes;
    try {
        bytes = json::dump(snapshot.toJson());
    } catch (const std::exception&) {
        return false;
    }
    return noteWrite(engineFileName, fileio::writeAtomically(fileURL(engineFileName), bytes));
}

// MARK: History

bool Storage::append(const BreakRecord& record) {
    const auto line = HistoryFile::encodeLine(record);
    if (!line) return false;
    waitingLines_.push_back(*line);
    return appendWaiting();
}

bool Storage::appendWaiting() {
    while (!waitingLines_.empty()) {
        if (!appendLine(waitingLines_.front())) return noteWrite(historyFileName, false);
        waitingLines_.erase(waitingLines_.begin());
    }
    return noteWrite(historyFileName, true);
}

bool Storage::appendLine(const std::string& line) const {
    const auto path = fileURL(historyFileName);
    // Twice at most: a file that appears between the two steps is appended to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (fileio::appendLine(path, line)) {
            case fileio::AppendResult::appended: return true;
            case fileio::AppendResult::failed: return false;
            case fileio::AppendResult::missing: break;
        }
        switch (fileio::createAtomically(path, line)) {
            case fileio::CreateResult::created: return true;
            case fileio::CreateResult::failed: return false;
            case fileio::CreateResult::exists: break;
        }
    }
    return false;
}

std::vector<BreakRecord> Storage::loadHistory() const {
    const auto read = fileio::readWholeFile(fileURL(historyFileName), largestHistoryFile);
    // Far more than years of breaks: kept aside, and a new history begins.
    if (read.status == fileio::ReadStatus::tooLarge) keepUnreadable(historyFileName, read);
    if (read.status != fileio::ReadStatus::ok) return {};
    return HistoryFile::decode(read.bytes);
}

namespace {

// A first start decodes years of history on several threads. The allocator
// keeps what they freed for later, which an app at rest never asks for: give
// it back to the system once the days are summarised. Made first, so it runs
// after everything else the load held is freed.
class FreedMemoryReturn {
public:
    FreedMemoryReturn() = default;
    FreedMemoryReturn(const FreedMemoryReturn&) = delete;
    FreedMemoryReturn& operator=(const FreedMemoryReturn&) = delete;
    ~FreedMemoryReturn() {
#ifdef __GLIBC__
        if (asked_) malloc_trim(0);
#endif
    }
    void ask() { asked_ = true; }

private:
    bool asked_ = false;
};

constexpr std::uint64_t muchHistoryRead = 4 << 20;

std::function<bool()>& stopReading() {
    static std::function<bool()> asked;
    return asked;
}

using HistoryFile::IdWords;

// Whether any of `ids` may be one of the filter's.
bool mayRepeat(const HistoryIdFilter& filter, const std::vector<IdWords>& ids) {
    return std::any_of(ids.begin(), ids.end(), [&](const IdWords& id) { return filter.mayContain(id); });
}

// For each id that `ids` holds more than once, the place of its last line:
// that line's record replaces the others.
struct LastPlaces {
    std::vector<IdWords> repeated;  // sorted
    std::vector<std::size_t> last;  // beside `repeated`

    explicit LastPlaces(const std::vector<IdWords>& ids) {
        std::vector<IdWords> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        for (auto it = std::adjacent_find(sorted.begin(), sorted.end()); it != sorted.end();
             it = std::adjacent_find(it, sorted.end())) {
            repeated.push_back(*it);
            it = std::upper_bound(it, sorted.end(), *it);
        }
        last.assign(repeated.size(), 0);
        for (std::size_t place = 0; place < ids.size(); ++place)
            if (const auto found = find(ids[place])) last[*found] = place;
    }
    std::optional<std::size_t> find(const IdWords& id) const {
        const auto it = std::lower_bound(repeated.begin(), repeated.end(), id);
        if (it == repeated.end() || *it != id) return std::nullopt;
        return std::size_t(it - repeated.begin());
    }
    // Whether the record at `place`, of id `id`, is the one that stays.
    bool stays(const IdWords& id, std::size_t place) const {
        const auto found = find(id);
        return !found || last[*found] == place;
    }
};

}  // namespace

void Storage::stopReadingWhen(std::function<bool()> asked) { stopReading() = std::move(asked); }

BreakHistory Storage::loadHistory(const Calendar& calendar) const {
    FreedMemoryReturn freedMemory;
    const fileio::FileReader file(fileURL(historyFileName));
    if (file.status() != fileio::ReadStatus::ok) return BreakHistory(calendar);
    if (file.size() > largestHistoryFile) {
        // Far more than years of breaks: kept aside, and a new history begins.
        keepUnreadable(historyFileName, {fileio::ReadStatus::tooLarge, {}});
        return BreakHistory(calendar);
    }
    const auto keep = [&](HistoryDaysFile::Kept kept) {
        if (auto text = HistoryDaysFile::encode(kept, file))
            fileio::writeAtomically(fileURL(historyDaysFileName), *text, fileio::Durability::cached);
    };

    // Bounded by what a summary of this history can hold before a byte of
    // it is read: a huge one would cost seconds and hundreds of megabytes
    // to parse before its content is refused.
    const auto keptRead = fileio::readWholeFile(fileURL(historyDaysFileName),
                                                std::min(largestHistoryDaysFile, HistoryDaysFile::largestFor(file)));
    if (auto kept = keptRead.status == fileio::ReadStatus::ok ? HistoryDaysFile::decode(keptRead.bytes, file, calendar)
                                                              : std::nullopt) {
        const std::uint64_t from = kept->length;
        auto read = HistoryFile::summariseInto(kept->history, file, from, {}, stopReading());
        if (!read.ok) return BreakHistory(calendar);
        // A last line without its line feed still counts, as it always did.
        const auto last = HistoryFile::decodeLine(read.rest);
        const bool lastRepeats = last && (kept->ids.mayContain(HistoryFile::wordsOf(last->id)) ||
                                          std::find(read.ids.begin(), read.ids.end(), HistoryFile::wordsOf(last->id)) !=
                                              read.ids.end());
        // A line repeating an id replaces the earlier record (a break
        // recorded again after a crash, a merged backup, a hand edit): the
        // summary cannot take a record out again, so the history is read whole.
        const bool fits = !read.repeatedIds && !lastRepeats && !mayRepeat(kept->ids, read.ids);
        const bool refresh = read.wholeLines - from >= historyDaysRefresh;
        // A filter grown too full is made anew from every id.
        if (fits && !(refresh && kept->ids.capacity() < kept->history.size())) {
            if (read.wholeLines - from >= muchHistoryRead) freedMemory.ask();
            if (refresh) {
                for (const IdWords& id : read.ids) kept->ids.add(id);
                kept->length = read.wholeLines;
                keep(*kept);
            }
            if (last) kept->history.addLoaded(*last);
            return std::move(kept->history);
        }
    }

    // Every line, in two passes when some id repeats: the second counts
    // only the last record of each id, as reading the records would.
    BreakHistory history(calendar);
    auto read = HistoryFile::summariseInto(history, file, 0, {}, stopReading());
    if (!read.ok) return BreakHistory(calendar);
    if (read.wholeLines >= muchHistoryRead) freedMemory.ask();
    const auto last = HistoryFile::decodeLine(read.rest);
    std::vector<IdWords> ids = std::move(read.ids);
    if (last) ids.push_back(HistoryFile::wordsOf(last->id));
    const bool lastRepeats = last && std::find(ids.begin(), ids.end() - 1, ids.back()) != ids.end() - 1;
    if (read.repeatedIds || lastRepeats) {
        const LastPlaces places(ids);
        history = BreakHistory(calendar);
        read = HistoryFile::summariseInto(
            history, file, 0, [&](std::size_t place) { return place >= ids.size() || places.stays(ids[place], place); },
            stopReading());
        if (!read.ok) return BreakHistory(calendar);
    }
    // Kept when it sums up the whole lines alone; an unfinished last line
    // that replaces a record is rare enough to read whole again.
    if (read.wholeLines >= historyDaysRefresh && !lastRepeats) {
        HistoryDaysFile::Kept kept{history, read.wholeLines, HistoryIdFilter::sizedFor(ids.size())};
        for (std::size_t i = 0; i < ids.size() - (last ? 1 : 0); ++i) kept.ids.add(ids[i]);
        keep(std::move(kept));
    }
    if (last) history.addLoaded(*last);
    return history;
}

}  // namespace plumi
