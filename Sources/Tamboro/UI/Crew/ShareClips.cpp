/*
 * Makes review copies of the share export from invented data and reports on each clip. DemoCast
 * builds a week and a month recap from one small table of days; reviewShareClips sends both
 * through a ShareExport in each card shape, copies the results to a folder and times the video.
 * The developer mode table at the end connects this to the command line.
 */
#include "Tamboro/UI/Crew/ShareClips.hpp"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "Tamboro/UI/Crew/CrewModes.hpp"

namespace plumi {

namespace fs = std::filesystem;

DemoCast DemoCast::make(const Calendar& calendar) {
    // A Wednesday evening, so the week has days before and after it.
    const Time now = calendar.date(2026, 3, 11, 18, 0, 0).value_or(Time{});
    PlumiLife life = PlumiLife::fresh();
    life.welcomed = true;
    const auto& bases = dailyBases();
    // Rests per day of the month so far; 0 marks a day without a Plumi.
    static constexpr int rests[] = {6, 3, 0, 5, 2, 6, 1, 4, 6, 0, 3};
    // Index i stands for March i + 1, so the zeros leave out March 3 and 10 and nine Plumis
    // remain. Traits are seeded from the day key, so they do not depend on when the review is run.
    for (int i = 0; i < static_cast<int>(std::size(rests)); ++i) {
        if (rests[i] == 0) continue;
        const auto date = calendar.date(2026, 3, i + 1, 12, 0, 0);
        if (!date) continue;
        const std::string key = DayKey::string(*date, calendar);
        life.days.emplace(key, PlumiDay(key, bases[static_cast<std::size_t>(i) % bases.size()],
                                        PlumiTraits::seeded(key), rests[i], 0, PlumiDay::currentSpriteVersion));
    }
    return {now, Recap::containing(now, Recap::Period::week, life, {}, calendar),
            Recap::containing(now, Recap::Period::month, life, {}, calendar)};
}

int reviewShareClips(const fs::path& folder, std::ostream& out, ShareExport::Options options,
                     std::function<double()> seconds) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);  // a failure shows in every copy
    const DemoCast cast = DemoCast::make(options.calendar);
    // Must be set before the options are moved into the exporter, which calls this clock while
    // measuring and rendering. Using the cast's time makes the demo Wednesday the card's "Today".
    if (!options.now) options.now = [now = cast.now] { return now; };
    ShareExport exporter(std::move(options));
    bool allMade = true;
    const std::pair<const char*, const Recap*> periods[] = {{"week", &cast.week}, {"month", &cast.month}};
    for (const auto& [label, recap] : periods) {
        for (ShareShape shape : allShareShapes) {
            const std::string name = std::string(label) + "-" + std::string(rawValue(shape));
            // One failed clip is reported and the loop goes on to the next. The copies are made
            // within the same round because the exporter's file names leave out the shape: the
            // next shape's picture replaces this one.
            try {
                const fs::path picture = exporter.picture(*recap, shape);
                const double started = seconds();
                const fs::path video = exporter.video(*recap, shape);
                const double took = seconds() - started;
                for (const auto& [made, extension] : {std::pair{picture, ".png"}, std::pair{video, ".mp4"}}) {
                    const fs::path target = folder / (name + extension);
                    if (!saveShareCopy(made, target)) throw ShareExportError("cannot write " + target.string());
                }
                const ShareExport::Pixels pixels = exporter.pixels(*recap, shape);
                char tookText[32];
                std::snprintf(tookText, sizeof tookText, "%.1f", took);
                out << name << ": " << pixels.width << "\u00D7" << pixels.height << ", video made in " << tookText
                    << " s\n";
            } catch (const std::exception& error) {
                allMade = false;
                out << name << " failed: " << error.what() << "\n";
            }
            out.flush();
        }
    }
    exporter.clear();
    return allMade ? 0 : 1;
}

namespace {

constexpr DeveloperModeInfo crewTable[] = {
    {DeveloperMode::shareClips, "--share-clips", "[folder]", "share export review clips", "build/share",
     ModeArguments::folder, ModeDisplay::none, false,
     [](const ModeRun& run) {
         // Leaves `now` unset so that the review fills in the demo's own time.
         return reviewShareClips(run.folder.value_or(""), std::cout,
                                 ShareExport::Options{.calendar = Calendar::current()}, run.clock.monotonic);
     }},
};

}  // namespace

std::span<const DeveloperModeInfo> crewModes() { return crewTable; }

}  // namespace plumi
