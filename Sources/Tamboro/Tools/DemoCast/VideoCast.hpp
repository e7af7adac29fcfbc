#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Clock.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"

namespace plumi {

// The demo cast of the staged videos: forty days of believable history and a
// grown mascot life in a private scratch folder, three app models in three
// states, today's hero, one sample of every flavor, and the crew's week and
// month. The history's shape and the mascots' draws are the same on every
// run; only the dates follow the day it runs. The scratch folder goes away
// with the cast; the user's data folder is never touched.
struct VideoCast {
    // Declared first so it is removed after the models that write into it.
    std::unique_ptr<ScratchFolder> scratch;
    std::unique_ptr<AppModel> model;     // idle, sounds off
    std::unique_ptr<AppModel> headsUp;   // a 60 s work interval, freshly restarted
    std::unique_ptr<AppModel> breaking;  // on a short break, fixed words, no clock or lock button
    PlumiDay hero;
    std::vector<PlumiDay> flavors;  // one per flavor, in declaration order
    Recap week;
    Recap month;

    // Completed records on a past day, by the day's distance mod 12.
    static constexpr int pastDayTable[12] = {6, 7, 5, 8, 6, 3, 6, 9, 4, 6, 7, 2};
    static constexpr int historyDays = 40;
    static constexpr int dayWithout = 7;  // no mascot, no records

    // The clock the staged videos are dated by: the developer mode's, handed
    // in before a cast is made or `base` is read.
    static void stageClock(Clock clock);
    // The clock handed in; empty before.
    static const Clock& stagedClock();

    // Today by the staged clock. Throws std::runtime_error when no scratch
    // folder can be made or no clock was handed in.
    static VideoCast make();
    static VideoCast make(Time now, const Calendar& calendar);

    // Clip and scene time 0 of every staged clock: today at 11:00 by the
    // staged clock, fixed at first use (the current moment when the calendar
    // has no such time). Throws std::runtime_error when no clock was handed in.
    static Time base();
    static Time baseFor(Time now, const Calendar& calendar);

    // Today's look, shared by the hero and the stored day.
    static PlumiDay heroDay(const std::string& key, std::int64_t rests);
    // The sample of one flavor: "flavor-<raw value>", seeded traits, nothing revealed.
    static PlumiDay flavorSample(PlumiBase base);

    const std::filesystem::path& folder() const { return scratch->path(); }
};

}  // namespace plumi
