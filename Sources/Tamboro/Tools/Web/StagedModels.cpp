/*
 * Builds app models with a made-up history in a scratch folder. Both builders fill a life, save it
 * through a Storage on that folder and leave the rest to finish, which changes the settings and
 * then creates the AppModel on the same folder. The history therefore has to be saved before
 * finish is called. The result carries the folder together with the app that works in it.
 */
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Tools/Web/SeededDraw.hpp"
#include "Tamboro/Tools/Web/WebImages.hpp"

namespace plumi::WebAssets {

namespace {

// The crew model's draws repeat from run to run.
constexpr std::uint64_t crewSeed = 0x5eedc011a9e2026ULL;
// Short breaks on each day back, read at (days back) mod 8.
constexpr int crewCounts[8] = {6, 4, 6, 2, 5, 6, 3, 6};

std::unique_ptr<ScratchFolder> scratch() { return std::make_unique<ScratchFolder>("plumi-web-"); }

// The model lives at the staged time in the staged calendar, so it never
// opens a day of its own on the machine's real date.
StagedModel finish(std::unique_ptr<ScratchFolder> folder, Storage& storage, Time now, const Calendar& calendar) {
    // Loaded, changed and saved back, so the settings other than the two sound switches keep their
    // values.
    PlumiSettings settings = storage.loadSettings();
    settings.breakSoundsEnabled = false;
    settings.alertSoundsEnabled = false;
    storage.save(settings);
    auto app = std::make_unique<AppModel>(Storage(folder->path()),
                                          AppModel::Services{.clock = [now] { return now; }, .calendar = calendar});
    return {std::move(folder), std::move(app)};
}

}  // namespace

// `streakDays` counts today: 5 gives days 4, 3, 2 and 1 back plus today. At 1 or below the loop
// does not run and today stands alone.
StagedModel model(std::int64_t rests, std::int64_t streakDays, Time now, const Calendar& calendar) {
    auto folder = scratch();
    Storage storage(folder->path());
    PlumiLife life;
    const Time today = calendar.startOfDay(now);
    const auto& daily = dailyBases();
    for (std::int64_t back = streakDays - 1; back >= 1; --back) {
        const auto date = calendar.addingDays(today, -back);
        if (!date) continue;
        const std::string key = DayKey::string(*date, calendar);
        // Steps through the daily flavors five at a time so that neighboring days differ: in a
        // list of 12, days 1, 2 and 3 back would take entries 5, 10 and 3.
        const PlumiBase base = daily[static_cast<std::size_t>(back * 5) % daily.size()];
        life.days.insert_or_assign(key,
                                   PlumiDay(key, base, PlumiTraits::seeded(key), 3, 0, PlumiDay::currentSpriteVersion));
    }
    const std::string key = DayKey::string(today, calendar);
    life.days.insert_or_assign(
        key, PlumiDay(key, PlumiBase::yuzu,
                      PlumiTraits{PlumiPersonality::playful, PlumiTraits::Eyes::round, PlumiTraits::Mouth::cat,
                                  PlumiTraits::Cheeks::blush, PlumiTraits::Accessory::starClip,
                                  PlumiTraits::Keepsake::crane},
                      rests, 0, PlumiDay::currentSpriteVersion));
    life.welcomed = true;
    storage.save(life);
    return finish(std::move(folder), storage, now, calendar);
}

// Plays the past days forward, oldest first, because the life and the seeded generator carry their
// state from one day to the next. Today is left out, as the loop ends at one day back.
StagedModel crewModel(Time now, const Calendar& calendar) {
    auto folder = scratch();
    Storage storage(folder->path());
    PlumiLife life = storage.loadLife();
    life.welcomed = true;
    const Time today = calendar.startOfDay(now);
    SeededDraw draw(crewSeed);
    const RandomIndex random = draw.function();
    for (int d = 45; d >= 1; --d) {
        // Leaves out the days 36, 25, 14 and 3 back. They are skipped before the generator is
        // touched, so they use up no draws.
        if ((d - 3) % 11 == 0) continue;  // a few quiet days
        const auto date = calendar.addingDays(today, -d);
        if (!date) continue;
        // Opens the day nine hours in, ahead of its first break at ten hours.
        life.today(*date + 32400, calendar, random);
        for (int i = 0; i < crewCounts[d % 8]; ++i) {
            // Breaks start half an hour apart: for d = 45, 45 mod 8 is 5, so there are six, from
            // 10 to 12.5 hours into the day.
            const Time start = *date + 36000 + 1800.0 * i;
            const BreakRecord record{
                .id = Uuid::random(),
                .kind = BreakKind::short_,
                .outcome = BreakOutcome::completed,
                .start = start,
                .end = start + 45,
                .scheduledDuration = 45,
                .snoozes = 0,
                .honestlyRested = std::nullopt,
            };
            // The record goes to both places: storage keeps the log at once, while the life takes
            // it in memory and is saved after the loop.
            storage.append(record);
            life.record(record, calendar, random);
        }
    }
    storage.save(life);
    return finish(std::move(folder), storage, now, calendar);
}

}  // namespace plumi::WebAssets
