#pragma once

// The review rewrites settings and records breaks, so it runs only on a
// scratch data folder: one named by PLUMI_DATA_DIR that is not the default
// folder and holds nothing but what earlier reviews made (they mark it).

#include <functional>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PlumiCore/Storage/Storage.hpp"

namespace plumi::e2e {

// The file that marks a data folder as the review's own.
inline constexpr const char* reviewMarkerName = ".e2e-review";

// The line the review refuses with on this environment, or nothing when the
// folder it names may be used.
std::optional<std::string> dataFolderRefusal(const Storage::Environment& environment,
                                             const std::filesystem::path& currentFolder);

// Creates the folder when needed and marks it; false when the mark could
// not be written.
bool markReviewFolder(const std::filesystem::path& folder);

// Before the app opens its data folder: a refused review writes its line and
// "done" to `out` and to "log.txt" in the review folder and answers true
// (the app does not start); otherwise the folder is marked and false.
// `seconds` (monotonic) times its log.
bool refuseReviewBeforeStart(const std::vector<std::string>& arguments, std::ostream& out,
                             const std::function<double()>& seconds);

// The exit status of a refused review, before the start or in the running
// app: a script that runs the review learns it did not run.
inline constexpr int reviewRefusedStatus = 1;
// Called by a review that refused once the app was running.
void noteReviewRefused();
// What the process ends with once its app quit: reviewRefusedStatus after a
// refused review, else 0.
int reviewExitStatus();

}  // namespace plumi::e2e
