/*
 * Builds the demo cast in stages that depend on one another. History and mascot life are first
 * written to a scratch folder, then three app models are opened on that folder and put into their
 * states, and the recaps are read from the first of them. The clock handed in through stageClock
 * sits in a function-local static that base() and the argument-free make() read, so it has to be
 * set before either is called.
 */
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"

#include <stdexcept>

#include "Tamboro/App/ModelStaging.hpp"

#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Tools/DemoCast/DemoRandom.hpp"

namespace plumi {

namespace {

constexpr double hour = 3600;
constexpr double halfHour = 1800;

// A skipped break ends the moment it starts, while a completed one runs its full 45 s. Ids are
// random, so runs agree in the history's shape but not in its ids.
BreakRecord demoRecord(Time start, BreakOutcome outcome) {
    return BreakRecord{
        .id = Uuid::random(),
        .kind = BreakKind::short_,
        .outcome = outcome,
        .start = start,
        .end = outcome == BreakOutcome::skipped ? start : start + 45,
        .scheduledDuration = 45,
        .snoozes = 0,
        .honestlyRested = std::nullopt,
    };
}

// The models read the moment the cast was made as their clock, so the
// demo's day stays today whenever they are asked.
std::unique_ptr<AppModel> stagedModel(const std::filesystem::path& folder, Time now, const Calendar& calendar) {
    AppModel::Services services;
    services.calendar = calendar;
    services.clock = [now] { return now; };
    return std::make_unique<AppModel>(Storage(folder), std::move(services));
}

}  // namespace

PlumiDay VideoCast::heroDay(const std::string& key, std::int64_t rests) {
    const PlumiTraits look{
        .personality = PlumiPersonality::playful,
        .eyes = PlumiTraits::Eyes::round,
        .mouth = PlumiTraits::Mouth::cat,
        .cheeks = PlumiTraits::Cheeks::blush,
        .accessory = PlumiTraits::Accessory::beret,
        .keepsake = PlumiTraits::Keepsake::crane,
    };
    return PlumiDay(key, PlumiBase::ramune, look, rests, 0, PlumiDay::currentSpriteVersion);
}

PlumiDay VideoCast::flavorSample(PlumiBase base) {
    // The key is also the seed of the traits, so changing its prefix would seed different looks.
    const std::string key = "flavor-" + std::string(rawValue(base));
    return PlumiDay(key, base, PlumiTraits::seeded(key), 0, 0, PlumiDay::currentSpriteVersion);
}

Time VideoCast::baseFor(Time now, const Calendar& calendar) {
    return calendar.settingTime(calendar.startOfDay(now), 11, 0, 0).value_or(now);
}

namespace {

Clock& handedClock() {
    static Clock clock;
    return clock;
}

Time stagedNow() {
    if (!handedClock().wall) throw std::runtime_error("the staged videos were handed no clock");
    return handedClock().now();
}

}  // namespace

void VideoCast::stageClock(Clock clock) { handedClock() = std::move(clock); }

const Clock& VideoCast::stagedClock() { return handedClock(); }

Time VideoCast::base() {
    // Worked out once, so a clock staged later doesn't move it. If stagedNow throws, the static
    // stays unset and the next call tries again.
    static const Time fixed = baseFor(stagedNow(), Calendar::current());
    return fixed;
}

VideoCast VideoCast::make() { return make(stagedNow(), Calendar::current()); }

VideoCast VideoCast::make(Time now, const Calendar& calendar) {
    VideoCast cast{.scratch = std::make_unique<ScratchFolder>("plumi-video-"),
                   .hero = heroDay(DayKey::string(now, calendar), 6)};
    const std::filesystem::path& folder = cast.scratch->path();
    {
        Storage storage(folder);
        PlumiLife life = storage.loadLife();
        DemoRandom generator;
        const RandomIndex random = generator.index();
        auto add = [&](const BreakRecord& record) {
            storage.append(record);
            life.record(record, calendar);
        };
        const Time startOfToday = calendar.startOfDay(now);
        // Oldest day first: the days share one generator, so another order or span would hand its
        // draws to other days.
        for (int d = historyDays; d >= 1; --d) {
            if (d == dayWithout) continue;
            const auto dayStart = calendar.addingDays(startOfToday, -d);
            if (!dayStart) continue;
            life.today(*dayStart + 9 * hour, calendar, random);
            // For d = 8 the table gives 4: completed breaks at 10, 10.5, 11 and 11.5 hours into
            // the day, then, as 8 is a multiple of 4, a skipped one at 12 hours.
            const int n = pastDayTable[d % 12];
            for (int k = 0; k < n; ++k) add(demoRecord(*dayStart + 10 * hour + k * halfHour, BreakOutcome::completed));
            if (d % 4 == 0) add(demoRecord(*dayStart + 10 * hour + n * halfHour, BreakOutcome::skipped));
        }
        const std::string todayKey = DayKey::string(startOfToday, calendar);
        // Put in place before today's three records, since replacing the day afterwards would
        // throw away whatever recording them changed in it.
        life.days.insert_or_assign(todayKey, heroDay(todayKey, 0));
        for (int k = 0; k < 3; ++k) add(demoRecord(startOfToday + 10 * hour + k * halfHour, BreakOutcome::completed));
        storage.save(life);
    }

    cast.model = stagedModel(folder, now, calendar);
    cast.model->update([](PlumiSettings& s) {
        s.breakSoundsEnabled = false;
        s.reminderSoundsEnabled = false;
        s.alertSoundsEnabled = false;
    });

    cast.headsUp = stagedModel(folder, now, calendar);
    cast.headsUp->update([](PlumiSettings& s) { s.workInterval = 60; });
    cast.headsUp->setNow(now);
    cast.headsUp->engine().restart(now);
    cast.headsUp->hideHeadsUp();
    cast.headsUp->sync();

    cast.breaking = stagedModel(folder, now, calendar);
    cast.breaking->update([](PlumiSettings& s) {
        s.breakSoundsEnabled = false;
        s.reminderSoundsEnabled = false;
        s.alertSoundsEnabled = false;
        s.breakScreenStyle = BreakScreenStyle::gradient;
        s.showClockOnBreak = false;
        s.showLockButtonOnBreak = false;
    });
    cast.breaking->setNow(now);
    cast.breaking->handle(cast.breaking->engine().startBreak(BreakKind::short_, std::nullopt, now));
    ModelStaging(*cast.breaking).setBreakTitle("Look out a window");
    ModelStaging(*cast.breaking).setBreakSubtitle("Plumi's looking too.");

    const Time startOfToday = calendar.startOfDay(now);
    // Seven days back lands in the week before today's, whatever the weekday; that day has no
    // records itself, but it only picks the week. Twenty-two days back may stay in this month: the
    // 25th gives the 3rd, while the 10th gives a day of the month before.
    const Time weekAnchor = calendar.addingDays(startOfToday, -7).value_or(startOfToday);
    const Time monthAnchor = calendar.addingDays(startOfToday, -22).value_or(startOfToday);
    for (PlumiBase base : EnumCases<PlumiBase>::all) cast.flavors.push_back(flavorSample(base));
    const auto& life = cast.model->life();
    const auto& days = cast.model->history().summaries();
    cast.week = Recap::containing(weekAnchor, Recap::Period::week, life, days, calendar);
    cast.month = Recap::containing(monthAnchor, Recap::Period::month, life, days, calendar);
    return cast;
}

}  // namespace plumi
