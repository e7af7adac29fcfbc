#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PlumiCore/Engine/EngineSnapshot.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "PlumiCore/Settings/SettingsReading.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"

namespace plumi {

// The data folder and its files: settings.json, engine.json, plumi.json and
// the JSON Lines history. A read that fails gives the default; a write that
// fails leaves the old file, and is told by its result and by `writeError`
// until the file is written again (the caller saves again later). Whole
// files are written atomically; the history is only ever appended to, and a
// line that could not be appended waits for the next append.
//
// A settings or mascot file that cannot be read is kept beside the original
// as "<name>.unreadable-<its time>" before the first save replaces it, so a
// hand edit or a disk fault never silently destroys what the user had. An
// earlier kept copy is never replaced; at most `mostKeptCopies` are kept.
// Files far larger than any real one are not read: they count as unreadable.
class Storage {
public:
    static constexpr const char* settingsFileName = "settings.json";
    static constexpr const char* engineFileName = "engine.json";
    static constexpr const char* lifeFileName = "plumi.json";
    static constexpr const char* historyFileName = "history.jsonl";
    // The history summed up by day, so that a start need not read it all.
    static constexpr const char* historyDaysFileName = "history-days.json";
    static constexpr const char* unreadableSuffix = ".unreadable";
    // Every file the app keeps in the folder; none may be a link.
    static constexpr const char* ownFileNames[] = {".lock",         settingsFileName,    engineFileName, lifeFileName,
                                                   historyFileName, historyDaysFileName, "overlay.log"};
    static constexpr std::size_t mostKeptCopies = 5;
    // Far above any real file: years of daily use stay well below these.
    static constexpr std::uint64_t largestSettingsFile = 4u << 20;
    static constexpr std::uint64_t largestEngineFile = 1u << 20;
    static constexpr std::uint64_t largestLifeFile = 32u << 20;
    // The history is read in parts, never whole, in the running app.
    static constexpr std::uint64_t largestHistoryFile = 1ull << 30;
    static constexpr std::uint64_t largestHistoryDaysFile = 96u << 20;

    // Creates the folder when it is missing (errors ignored).
    explicit Storage(std::filesystem::path directory);

    // PLUMI_DATA_DIR when set and not empty, else $XDG_DATA_HOME/Tamboro,
    // else ~/.local/share/Tamboro (an empty HOME is looked up in the user
    // database). Absolute, without dot segments; empty when there is no home.
    static std::filesystem::path defaultDirectory();

    // The same rule over a given environment, for tests. A relative
    // PLUMI_DATA_DIR is taken from `currentFolder`.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static std::filesystem::path defaultDirectory(const Environment& environment,
                                                  const std::filesystem::path& currentFolder);

    const std::filesystem::path& directory() const { return directory_; }

    // Removes the temporary files a crashed write left (".settings.json.XXXXXX"
    // and the like). Only for the copy that holds the folder's lock: another
    // copy's write may be under way.
    static void removeStaleTemporaries(const std::filesystem::path& folder);
    // The app's own files in the folder that are symbolic links.
    static std::vector<std::string> linkedFiles(const std::filesystem::path& folder);
    // The app's own names in the folder that hold anything but a plain file:
    // a link could send the records anywhere, and a named pipe or a device
    // would swallow them.
    struct UnplainFile {
        std::string name;
        std::filesystem::file_type type;
    };
    static std::vector<UnplainFile> unplainFiles(const std::filesystem::path& folder);

    // Whether settings.json exists.
    bool hasSavedSettings() const;

    // The defaults when the file is missing or cannot be read; otherwise
    // the tolerant settings decoder's best reading, key by key. A file
    // with values that could not be read is kept aside at the first save.
    PlumiSettings loadSettings();
    // Keys the file holds that name no setting are written back with it.
    // Each save answers whether the file was written.
    bool save(const PlumiSettings& settings);
    // The keys the last load of the settings had to give their defaults.
    const std::vector<std::string>& resetSettings() const { return resetSettings_; }
    // Where a save kept the settings file it replaced; empty when none was kept.
    const std::filesystem::path& keptSettingsCopy() const { return settingsFile_.keptAs; }

    // A fresh life named "Plumi" when the file is missing or cannot be read
    // or decoded.
    PlumiLife loadLife();
    bool save(const PlumiLife& life);

    // Nothing when the file is missing or cannot be read or decoded: the
    // engine then starts afresh.
    std::optional<EngineSnapshot> loadSnapshot() const;
    bool save(const EngineSnapshot& snapshot);

    // Adds one line to the history, after the lines that could not be
    // appended before. An existing history file is never replaced: when it
    // cannot be written to, the line waits (in memory) for the next append.
    bool append(const BreakRecord& record);
    // Appends the lines that wait; true when none is left.
    bool appendWaiting();

    // Why writes fail: the errno of the latest failed write, while the
    // latest write of some file failed or history lines wait; nothing once
    // every file was written again.
    std::optional<int> writeError() const;
    // Whether the latest write of the file failed (or, for the history,
    // lines wait).
    bool writeFailed(const char* fileName) const;
    // The history ordered by start; unreadable lines are skipped.
    std::vector<BreakRecord> loadHistory() const;
    // The same history summarised by day in `calendar`, for the running app:
    // read from the kept day summary and the lines added after it when that
    // gives what reading every record gives; the summary is made anew after
    // a whole read of many lines, or when the lines since make many.
    BreakHistory loadHistory(const Calendar& calendar) const;
    // Asked between the parts of a long history: once it answers true (the
    // app was asked to quit while starting) the reading stops and the
    // history loads empty, leaving every file as it was.
    static void stopReadingWhen(std::function<bool()> asked);
    // Lines added after the day summary that make a start write a new one.
    static constexpr std::uint64_t historyDaysRefresh = 64u << 10;

private:
    std::filesystem::path fileURL(const char* name) const { return directory_ / name; }

    // What this storage knows about a file before it overwrites it.
    enum class Knowledge { unchecked, sound, unreadable };

    struct GuardedFile {
        const char* name;
        std::uint64_t largest;
        Knowledge knowledge = Knowledge::unchecked;
        std::filesystem::path keptAs;  // the copy the last replacing save kept
    };

    using Decodes = std::function<bool(const std::string& bytes)>;

    // Records what a load found, so that the first save knows whether the
    // file must be kept first.
    static void noteLoad(GuardedFile& file, const fileio::ReadResult& read, bool decodes);
    // Writes `bytes` over the file atomically, keeping an unreadable old file
    // beside it first. When that copy cannot be made nothing is written.
    bool writeGuarded(GuardedFile& file, const std::string& bytes, const Decodes& decodes);
    // Notes a write's outcome for `writeError`; answers it.
    bool noteWrite(const char* name, bool written);
    bool appendLine(const std::string& line) const;
    std::optional<std::filesystem::path> keepUnreadable(const char* name, const fileio::ReadResult& read) const;
    std::vector<std::filesystem::path> keptCopies(const char* name) const;
    void makeRoomForKeptCopy(const char* name) const;

    std::filesystem::path directory_;
    GuardedFile settingsFile_{settingsFileName, largestSettingsFile};
    GuardedFile lifeFile_{lifeFileName, largestLifeFile};
    std::vector<std::string> resetSettings_;
    // The settings file's keys that name no setting; none read yet when empty.
    std::optional<json::Json> unknownSettings_;
    // The files whose latest write failed, and why the latest failure came.
    std::set<std::string> failing_;
    int latestError_ = 0;
    // History lines not yet appended, oldest first.
    std::vector<std::string> waitingLines_;
};

}  // namespace plumi
