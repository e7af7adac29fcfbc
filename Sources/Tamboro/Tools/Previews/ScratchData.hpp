#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Video/SignalCleanup.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"

namespace plumi {

// A throwaway data folder for one tool run: private to the user (0700, made
// with mkdtemp under $TMPDIR or /tmp, named by the tool's prefix) and
// removed when the tool is done with it, also when a signal (Ctrl-C, a
// kill) ends the tool first. Never the user's data folder.
class ScratchFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    explicit ScratchFolder(const std::string& prefix);
    // Removes the folder when remove() was not called (failures ignored).
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes the folder with everything in it: nothing, or why it stays.
    std::optional<std::string> remove();

private:
    std::filesystem::path path_;
    bool removed_ = false;
    std::unique_ptr<platform::SignalCleanup> onSignal_;
};

// Makes a still mode's output folder with its parents; a failure is
// reported and the mode goes on (every still then reports its own).
void makeOutputFolder(const std::filesystem::path& folder, StillOutput& output);
// A scratch folder with the prefix, or nothing (reported) when none can be made.
std::optional<ScratchFolder> openScratch(const std::string& prefix, StillOutput& output);
// Removes the folder, reporting one that stays behind.
void removeScratch(ScratchFolder& folder, StillOutput& output);

namespace PreviewRenderer {

// Back days' record counts, read at (days back) mod 12; days 5 and 10 back stay empty.
inline constexpr int seededDayTable[12] = {3, 6, 9, 2, 8, 5, 7, 4, 10, 6, 1, 8};

// Fills the data folder with twelve back days of short breaks and mascots and
// three rests today, through a Storage of its own: the history is appended,
// the mascot life saved; settings and engine files are not touched. Counts
// and times repeat from run to run; the mascots are drawn at random.
// The days' mascots are drawn from `random`, the system's generator when empty.
void seedHistory(const std::filesystem::path& dataDir, Time now, const Calendar& calendar, RandomIndex random = {});

}  // namespace PreviewRenderer

}  // namespace plumi
