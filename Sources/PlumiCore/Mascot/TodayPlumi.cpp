#include <algorithm>
#include <array>
#include <optional>

#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"

// How each new day's Plumi is chosen: the everyday flavors come around in
// cycles without two look-alikes in a row, and the traits avoid what recent
// days wore.

namespace plumi {

namespace {

// How far back the history is read.
constexpr int historyDays = 365;
// Recent days whose traits new traits avoid.
constexpr std::size_t recentTraitDays = 30;

std::vector<PlumiBase> without(const std::vector<PlumiBase>& list, PlumiBase removed) {
    std::vector<PlumiBase> out;
    for (PlumiBase base : list)
        if (base != removed) out.push_back(base);
    return out;
}

}  // namespace

bool PlumiLife::chains(PlumiBase after, const std::vector<PlumiBase>& list, std::int64_t& budget) {
    if (list.empty()) return true;
    budget -= 1;
    if (budget < 0) return true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PlumiBase next = list[i];
        if (looksLike(after, next)) continue;
        std::vector<PlumiBase> rest = list;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        if (chains(next, rest, budget)) return true;
    }
    return false;
}

bool PlumiLife::chains(PlumiBase after, const std::vector<PlumiBase>& list) {
    std::int64_t budget = chainBudget;
    return chains(after, list, budget);
}

PlumiDay PlumiLife::today(Time now, const Calendar& calendar) { return today(now, calendar, systemRandomIndex()); }

PlumiDay PlumiLife::today(Time now, const Calendar& calendar, const RandomIndex& random) {
    const std::string key = DayKey::string(now, calendar);
    if (const auto it = days.find(key); it != days.end()) return it->second;

    // The stored day n days before now, for n = 1 ... 365; each key is
    // computed once and serves both walks below.
    std::array<const PlumiDay*, historyDays + 1> earlier{};
    for (int n = 1; n <= historyDays; ++n) {
        const auto date = calendar.addingDays(now, -n);
        if (!date) continue;
        const auto it = days.find(DayKey::string(*date, calendar));
        if (it != days.end()) earlier[n] = &it->second;
    }

    // Flavor history: when each everyday flavor was last seen, and the first
    // seventeen distinct ones walking back from yesterday.
    const std::vector<PlumiBase>& daily = dailyBases();
    std::array<std::optional<int>, allCases<PlumiBase>().size()> lastSeen{};
    std::size_t seenCount = 0;
    std::vector<PlumiBase> seenLately;
    for (int n = 1; n <= historyDays && seenCount < daily.size(); ++n) {
        const PlumiDay* day = earlier[n];
        if (!day || isSpecial(day->base)) continue;
        auto& seen = lastSeen[static_cast<std::size_t>(day->base)];
        if (seen) continue;
        seen = n;
        seenCount += 1;
        if (seenLately.size() < daily.size() - 1) seenLately.push_back(day->base);
    }

    // Yesterday's Plumi, when stored; its flavor may be a special one.
    const PlumiDay* yesterday = earlier[1];
    const auto looksLikeYesterday = [&](PlumiBase base) { return yesterday && looksLike(yesterday->base, base); };

    std::vector<PlumiBase> due;  // not seen lately: the rest of the cycle
    for (PlumiBase base : daily)
        if (std::find(seenLately.begin(), seenLately.end(), base) == seenLately.end()) due.push_back(base);
    std::vector<PlumiBase> candidates;
    for (PlumiBase base : due)
        if (!looksLikeYesterday(base)) candidates.push_back(base);
    std::vector<PlumiBase> chaining;
    for (PlumiBase base : candidates)
        if (chains(base, without(due, base))) chaining.push_back(base);

    std::vector<PlumiBase> pool = chaining.empty() ? candidates : chaining;
    if (pool.empty()) {
        std::vector<PlumiBase> unlike;
        for (PlumiBase base : daily)
            if (!looksLikeYesterday(base)) unlike.push_back(base);
        if (!unlike.empty()) {
            // The one seen longest ago; never seen within the year beats all,
            // and the earlier flavor wins a tie.
            const auto agoOf = [&](PlumiBase base) {
                return lastSeen[static_cast<std::size_t>(base)].value_or(historyDays + 1);
            };
            PlumiBase oldest = unlike.front();
            for (PlumiBase base : unlike)
                if (agoOf(base) > agoOf(oldest)) oldest = base;
            pool = {oldest};
        } else {
            pool = yesterday ? without(daily, yesterday->base) : daily;
        }
    }

    std::vector<PlumiTraits> recent;
    for (int n = 1; n <= historyDays; ++n)
        if (earlier[n]) recent.push_back(earlier[n]->traits);
    const std::optional<PlumiPersonality> avoiding = recent.empty() ? std::nullopt
                                                                    : std::optional(recent.front().personality);
    if (recent.size() > recentTraitDays) recent.resize(recentTraitDays);

    const PlumiBase base = pool[drawIndex(random, pool.size())];
    const PlumiTraits traits = PlumiTraits::random(random, recent, avoiding);

    PlumiDay day(key, base, traits, 0, 0, PlumiDay::currentSpriteVersion);
    days.insert_or_assign(key, day);
    return day;
}

}  // namespace plumi
