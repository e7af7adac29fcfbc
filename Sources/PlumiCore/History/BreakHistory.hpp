#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"

namespace plumi {

// The break history as the running app keeps it: what each day adds up to,
// kept up to date record by record, instead of the records themselves. Its
// size grows with the days of use, not with the breaks, so the tick, the
// menu's today line, the recaps and the crew page cost the same with a
// history of a million lines as with an empty one.
class BreakHistory {
public:
    // The days are those of `calendar` (the user's current one).
    explicit BreakHistory(Calendar calendar);
    BreakHistory(const std::vector<BreakRecord>& records, Calendar calendar);
    // The ends of each day's growing breaks, by day key (see `growthTimes`).
    using GrowthTimes = std::map<std::string, std::vector<Time>>;
    // A history summarised before: its days, growth and number of records.
    BreakHistory(Calendar calendar, DaySummaries days, GrowthTimes growth, std::size_t size);

    // A break that just finished: counted and kept in `added`.
    void add(const BreakRecord& record);
    // A record read from the file: counted only.
    void addLoaded(const BreakRecord& record);

    // Every day with at least one counted record.
    const DaySummaries& summaries() const { return days_; }
    // One day's totals; all 0 for a day without records.
    DaySummary summary(const std::string& dayKey) const;
    // The ends of the day's breaks that grew its Plumi, earliest first; at
    // most one per step of growth.
    std::vector<Time> growthTimes(const std::string& dayKey) const;
    const GrowthTimes& growth() const { return growth_; }

    // All records, loaded and added.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The records added since the history was loaded (the breaks of this
    // run), oldest first.
    const std::vector<BreakRecord>& added() const { return added_; }
    const Calendar& calendar() const { return calendar_; }

    friend bool operator==(const BreakHistory& a, const BreakHistory& b) {
        return a.size_ == b.size_ && a.days_ == b.days_ && a.growth_ == b.growth_ && a.added_ == b.added_;
    }

    // A Plumi shows at most this many steps of growth.
    static constexpr std::size_t growthSteps = 6;

private:
    Calendar calendar_;
    DayKey::Cached day_;
    DaySummaries days_;
    GrowthTimes growth_;
    std::vector<BreakRecord> added_;
    std::size_t size_ = 0;
};

}  // namespace plumi
