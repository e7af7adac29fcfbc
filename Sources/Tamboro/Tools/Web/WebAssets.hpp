#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Clock.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"
#include "Tamboro/Tools/Web/SiteSchedule.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::platform {
class ViewResources;
}

// Every file the product website takes from the app, in one headless run:
// the site's copy and daily schedule, the reference stills, the brand
// images, the screenshots and the legal pages.
namespace plumi::WebAssets {

inline constexpr const char* defaultEpoch = SiteSchedule::epoch;
// The longest schedule the export takes: a hundred years of days. The
// schedule is built whole in memory, so a count far beyond it would run the
// process out of memory rather than make a site.
inline constexpr std::int64_t longestSchedule = 36500;

// The mode: refuses a number of days outside 0 ... 36500 with a message on
// the error stream and status 2; otherwise exports and answers 0, or 1 when
// a file could not be written. An epoch that names no day gives a schedule
// without days, the epoch written as given. The files are for publishing:
// everyone may read them. The screenshots are dated by `clock`.
int run(const std::filesystem::path& folder, const std::string& epoch, std::int64_t days, const Clock& clock,
        std::ostream* out = nullptr, std::ostream* err = nullptr);

// Lays out the folder and writes every file (the days already checked).
void exportAll(const std::filesystem::path& folder, const std::string& epoch, std::int64_t days, const Clock& clock,
               StillOutput& output, platform::ViewResources& resources);

// The data files' text: pretty-printed, keys sorted, nothing added.
std::string pretty(const json::Json& value);
// Writes `text` to `file` through a temporary file beside it and reports
// "wrote <file name>", or why it could not.
void writeText(const std::string& text, const std::filesystem::path& file, StillOutput& output);

// data/copy.json: the app's words and timings the site shows.
json::Json copy();
// data/daily-check.json: the seeded schedule with each day's arrival texts.
json::Json schedule(const std::string& epoch, std::int64_t days);

// One reference still: its name, its mascot and its pose.
struct ReferenceCase {
    std::string name;
    PlumiDay day;
    PlumiPose pose;
};
// The 99 cases in the order they are written.
std::vector<ReferenceCase> referenceCases();
json::Json poseJSON(const PlumiPose& pose);
json::Json caseJSON(const ReferenceCase& c);
// Writes the stills and index.json (listing only the stills written) into
// `folder`, then the count line.
void references(const std::filesystem::path& folder, StillOutput& output, platform::ViewResources& resources);

}  // namespace plumi::WebAssets
