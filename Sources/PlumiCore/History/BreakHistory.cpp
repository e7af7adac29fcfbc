/*
 * Folds break records into per-day totals and short lists of growth times as they arrive, so later
 * questions are map lookups. Loaded and new records share one path, addLoaded; add also keeps the
 * record itself. The day key worked out from a record's end selects the entry in both maps.
 */
#include "PlumiCore/History/BreakHistory.hpp"

#include <algorithm>
#include <iterator>

namespace plumi {

namespace {

// A history is read in time order: a record's day is nearly always the
// newest one kept, tried before a search.
template <class Map>
auto newestOrFound(Map& days, const std::string& key) {
    if (!days.empty()) {
        const auto newest = std::prev(days.end());
        // A record for another day, such as one out of time order, fails this test and takes the
        // full search, so its day is still found.
        if (newest->first == key) return newest;
    }
    return days.find(key);
}

}  // namespace

BreakHistory::BreakHistory(Calendar calendar) : calendar_(std::move(calendar)) {}

BreakHistory::BreakHistory(const std::vector<BreakRecord>& records, Calendar calendar)
    : calendar_(std::move(calendar)) {
    for (const BreakRecord& record : records) addLoaded(record);
}

BreakHistory::BreakHistory(Calendar calendar, DaySummaries days, GrowthTimes growth, std::size_t size)
    : calendar_(std::move(calendar)), days_(std::move(days)), growth_(std::move(growth)), size_(size) {}

void BreakHistory::add(const BreakRecord& record) {
    addLoaded(record);
    added_.push_back(record);
}

void BreakHistory::addLoaded(const BreakRecord& record) {
    // Counts every record, even one that the day totals leave out.
    ++size_;
    const std::string& key = day_.of(record.end, calendar_);
    const Time dayStart = day_.startOfDay(record.end, calendar_);
    if (DaySummary::counts(record)) {
        auto it = newestOrFound(days_, key);
        if (it == days_.end()) it = days_.emplace(key, DaySummary(key)).first;
        it->second.add(record, dayStart);
    }
    if (record.earnsGrowth(dayStart)) {
        // Only the earliest few are ever shown: keep those, in order.
        auto it = newestOrFound(growth_, key);
        if (it == growth_.end()) it = growth_.emplace(key, std::vector<Time>{}).first;
        std::vector<Time>& times = it->second;
        times.insert(std::upper_bound(times.begin(), times.end(), record.end), record.end);
        // With six times kept, an earlier seventh pushes out the latest, while a later seventh is
        // itself dropped.
        if (times.size() > growthSteps) times.pop_back();
    }
}

DaySummary BreakHistory::summary(const std::string& dayKey) const {
    const auto found = days_.find(dayKey);
    return found != days_.end() ? found->second : DaySummary(dayKey);
}

std::vector<Time> BreakHistory::growthTimes(const std::string& dayKey) const {
    const auto found = growth_.find(dayKey);
    return found != growth_.end() ? found->second : std::vector<Time>{};
}

}  // namespace plumi
