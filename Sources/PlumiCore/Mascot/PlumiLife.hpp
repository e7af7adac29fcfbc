#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"

namespace plumi {

// Everything the app remembers about its mascots: one Plumi per calendar day
// that had one, the creature's name, which recaps were announced or seen, the
// day last greeted and whether the user was welcomed. Saved as plumi.json.
struct PlumiLife {
    // Keyed by day key; each day's own `day` equals its key.
    std::map<std::string, PlumiDay> days;
    std::string name = "Plumi";
    std::optional<std::vector<std::string>> announcedRecaps;
    std::optional<std::vector<std::string>> seenRecaps;
    std::optional<std::string> greetedDay;
    // Absent in lives written before the mark existed.
    std::optional<bool> welcomed;

    // Days without a rest in a row that a streak tolerates.
    static constexpr std::int64_t streakGapDays = 3;
    // The shortest streak shown as a streak chip.
    static constexpr std::int64_t streakChipDays = 2;
    // Steps the look-alike chain search may take per candidate flavor.
    static constexpr std::int64_t chainBudget = 4000;
    // Characters of a name: plenty for a name, and short enough to lay out
    // at once wherever it shows.
    static constexpr std::size_t longestName = 40;

    // The name as it is kept: at most longestName characters.
    static std::string cappedName(std::string_view name);

    using WorkdayPredicate = std::function<bool(Time)>;

    // No days, named "Plumi", everything else absent: a first launch, or a
    // plumi.json that is missing or unreadable.
    static PlumiLife fresh() { return PlumiLife{}; }

    // The Plumi of the calendar day of `now`: the stored one, or a new one
    // (stored under its key) whose flavor completes the everyday cycle without
    // following a look-alike, and whose traits avoid what recent days wore.
    // A new day calls `random` seven or eight times; a stored one never.
    PlumiDay today(Time now, const Calendar& calendar, const RandomIndex& random);
    PlumiDay today(Time now, const Calendar& calendar);

    // Counts a break into the Plumi of the day the break ended on (made if
    // needed): a rest when it earns growth, else a skip when it was skipped.
    // Returns that day as updated; the caller saves the life.
    PlumiDay record(const BreakRecord& record, const Calendar& calendar, const RandomIndex& random);
    PlumiDay record(const BreakRecord& record, const Calendar& calendar);

    // Takes one rest back from the Plumi of `date`'s day, if it has one.
    void revokeRest(Time date, const Calendar& calendar);

    // The stored days of `date`'s month, in day order.
    std::vector<PlumiDay> daysInMonthOf(Time date, const Calendar& calendar) const;

    // Days in the current streak of rests as of `now`. Up to three empty days
    // in a row are tolerated but not counted; a fourth ends the streak, and so
    // does a workday with skips and no rest. No predicate: every day is a
    // workday.
    std::int64_t currentStreak(Time now, const Calendar& calendar, const WorkdayPredicate& isWorkday = {}) const;

    // Whether `list` can follow `after` in some order with no flavor next to
    // one it looks like. Depth first; each step spends one of `budget`, and a
    // search that runs out of budget says yes.
    static bool chains(PlumiBase after, const std::vector<PlumiBase>& list, std::int64_t& budget);
    static bool chains(PlumiBase after, const std::vector<PlumiBase>& list);

    // plumi.json. Reading is strict except for the traits of a day, which are
    // read field by field with seeded fallbacks; nothing when unreadable.
    json::Json toJson() const;
    static std::optional<PlumiLife> fromJson(const json::Json& value);

    friend bool operator==(const PlumiLife&, const PlumiLife&) = default;
};

}  // namespace plumi
