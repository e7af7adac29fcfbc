/*
 * Builds the recap of a week or month from the stored Plumis and the daily summaries.
 * Recap::containing does the work: it finds the period around a date, walks its days, adds up
 * their totals and derives a key. Earlier and later periods are reached by stepping an hour across
 * a boundary and calling it again. The keys tie the rest together: announcements and unseen recaps
 * are the just-finished ones whose key is not in a given list, and markRecapSeen maintains such a
 * list in the life.
 */
#include "PlumiCore/Mascot/Recap.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

namespace {

constexpr double oneDay = 86400;
constexpr double oneHour = 3600;

Calendar::Interval periodInterval(Time date, Recap::Period period, const Calendar& calendar) {
    const auto interval = period == Recap::Period::week ? calendar.weekInterval(date) : calendar.monthInterval(date);
    if (interval) return *interval;
    // When the calendar has no interval for the date, the period shrinks to one day of 86,400 s,
    // so callers always have a start and an end to work with.
    const Time dayStart = calendar.startOfDay(date);
    return Calendar::Interval{dayStart, dayStart + oneDay};
}

// The just-finished week and month at `now`, in that order.
std::vector<Recap> justFinished(Time now, const PlumiLife& life, const DaySummaries& days, const Calendar& calendar) {
    std::vector<Recap> out;
    for (Recap::Period period : {Recap::Period::week, Recap::Period::month}) {
        // Only the current period's start matters, so its totals are not worked out.
        const Time currentStart = periodInterval(now, period, calendar).start;
        // An hour before the current period starts lies in the one before it: from 1 May 00:00
        // this asks for 30 April 23:00 and gets the whole of April.
        out.push_back(Recap::containing(currentStart - oneHour, period, life, days, calendar));
    }
    return out;
}

// Day counts come from files: a sum of them stops at the largest count
// (or the smallest) rather than wrapping round.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can only overflow when both numbers have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::vector<PlumiDay> Recap::presentPlumis() const {
    std::vector<PlumiDay> out;
    for (const auto& plumi : plumis)
        if (plumi) out.push_back(*plumi);
    return out;
}

std::int64_t Recap::fullyRevealed() const {
    std::int64_t count = 0;
    for (const auto& plumi : plumis)
        if (plumi && plumi->revealed() == 6) ++count;
    return count;
}

bool Recap::isEmpty() const {
    // Only Plumis count: a period with breaks in its summaries but no stored Plumi is still empty,
    // and so is neither announced nor offered as unseen.
    return std::none_of(plumis.begin(), plumis.end(), [](const auto& plumi) { return plumi.has_value(); });
}

std::optional<double> Recap::completionRate() const {
    // Without any break there is no rate, which also avoids dividing 0 by 0. Three completed and
    // one skipped give 0.75.
    if (completed == 0 && skipped == 0) return std::nullopt;
    // In doubles: two counts near the largest do not overflow there.
    return static_cast<double>(completed) / (static_cast<double>(completed) + static_cast<double>(skipped));
}

Recap Recap::containing(Time date, Period period, const PlumiLife& life, const DaySummaries& days,
                        const Calendar& calendar) {
    const Calendar::Interval interval = periodInterval(date, period, calendar);

    Recap recap;
    recap.period = period;
    recap.start = interval.start;
    recap.end = interval.end;

    // Step by calendar days, not 86,400 s, so a daylight-saving change keeps
    // every date at the start of its own day.
    std::set<std::string> keys;
    std::int64_t offset = 0;
    for (Time day = interval.start; day < interval.end;) {
        // `dates` and `plumis` grow together, one entry per day, so the same index means the same
        // day in both; a day without a Plumi holds an empty optional.
        recap.dates.push_back(day);
        const std::string dayKey = DayKey::string(day, calendar);
        keys.insert(dayKey);
        const auto found = life.days.find(dayKey);
        recap.plumis.push_back(found != life.days.end() ? std::optional<PlumiDay>(found->second) : std::nullopt);
        // Counts from the start of the period each time, not from the previous day, so a shift
        // made by startOfDay cannot carry over into later days.
        const auto following = calendar.addingDays(interval.start, ++offset);
        if (!following) break;
        const Time next = calendar.startOfDay(*following);
        if (next <= day) break;  // a calendar that cannot move forward would loop forever
        day = next;
    }

    // Going through the set of keys adds each summary once, even if two steps of the walk gave the
    // same day key.
    for (const std::string& dayKey : keys) {
        const auto found = days.find(dayKey);
        if (found == days.end()) continue;
        const DaySummary& summary = found->second;
        recap.completed = saturatingSum(recap.completed, summary.completed);
        recap.skipped = saturatingSum(recap.skipped, summary.skipped);
        recap.natural = saturatingSum(recap.natural, summary.natural);
        recap.awayTime += summary.awayTime;
        recap.restTime += summary.restTime;
    }

    const std::string startKey = DayKey::string(interval.start, calendar);
    // The key depends only on the period and its start, so any date within a period leads to the
    // same key. That is what lets stored keys be matched against recaps built later.
    recap.key = period == Period::week ? "week-" + startKey : "month-" + startKey.substr(0, 7);
    return recap;
}

Recap Recap::previous(const PlumiLife& life, const DaySummaries& days, const Calendar& calendar) const {
    return containing(start - oneHour, period, life, days, calendar);
}

Recap Recap::next(const PlumiLife& life, const DaySummaries& days, const Calendar& calendar) const {
    return containing(end + oneHour, period, life, days, calendar);
}

std::vector<Recap> Recap::dueAnnouncements(Time now, const std::vector<std::string>& announced, const PlumiLife& life,
                                           const DaySummaries& days, const Calendar& calendar) {
    std::vector<Recap> due;
    // The week comes before the month, and the result keeps that order.
    for (Recap& recap : justFinished(now, life, days, calendar))
        if (!recap.isEmpty() && !contains(announced, recap.key)) due.push_back(std::move(recap));
    return due;
}

std::optional<Recap> Recap::unseenFinished(Time now, const std::vector<std::string>& seen, const PlumiLife& life,
                                           const DaySummaries& days, const Calendar& calendar) {
    std::optional<Recap> last;
    // A later match replaces an earlier one, so the month wins when both the week and the month
    // are unseen.
    for (Recap& recap : justFinished(now, life, days, calendar))
        if (!recap.isEmpty() && !contains(seen, recap.key)) last = std::move(recap);
    return last;
}

std::string_view rawValue(Recap::Period period) { return period == Recap::Period::week ? "week" : "month"; }

std::optional<Recap::Period> recapPeriodFromRawValue(std::string_view raw) {
    if (raw == "week") return Recap::Period::week;
    if (raw == "month") return Recap::Period::month;
    return std::nullopt;
}

json::Json toJson(Recap::Period period) { return json::Json(std::string(rawValue(period))); }

std::optional<Recap::Period> recapPeriodFromJson(const json::Json& value) {
    if (!value.is_string()) return std::nullopt;
    return recapPeriodFromRawValue(value.get_ref<const std::string&>());
}

bool markRecapSeen(PlumiLife& life, const Recap& recap, Time now, const Calendar& calendar) {
    std::vector<std::string> finishedKeys;
    // Only the keys are needed, and they follow from the calendar alone, so an empty life and no
    // summaries are enough.
    for (const Recap& finished : justFinished(now, PlumiLife(), {}, calendar)) finishedKeys.push_back(finished.key);
    // A recap of the running period or of an older one is not recorded, and the life stays as it
    // was.
    if (!contains(finishedKeys, recap.key)) return false;

    const std::vector<std::string> current = life.seenRecaps.value_or(std::vector<std::string>{});
    // Keys of periods that are no longer the just-finished ones are dropped here, so the list
    // holds at most two. If it has last month's key and an older week's, marking last week leaves
    // last month and last week.
    std::set<std::string> kept{recap.key};
    for (const std::string& key : current)
        if (contains(finishedKeys, key)) kept.insert(key);
    std::vector<std::string> updated(kept.begin(), kept.end());
    // The set yields sorted keys, so a stored list in another order counts as changed even with
    // the same keys. True means that the life was modified.
    if (updated == current) return false;
    life.seenRecaps = std::move(updated);
    return true;
}

}  // namespace plumi
