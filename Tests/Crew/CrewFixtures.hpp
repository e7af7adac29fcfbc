#pragma once

// Small crews for the crew page tests: recaps built straight from days, and
// an app model over a private folder with a pinned clock and calendar.

#include "Support/TempFolder.hpp"
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/App/AppModel.hpp"

namespace crew {

using namespace plumi;

inline Calendar utc(std::optional<int> firstWeekday = std::nullopt) { return Calendar("UTC", "en_US", firstWeekday); }

inline Time at(int y, int m, int d, int h = 12) { return *utc().date(y, m, d, h, 0, 0); }

inline PlumiDay plumiOn(Time date, std::int64_t rests, PlumiPersonality personality = PlumiPersonality::curious,
                        PlumiBase base = PlumiBase::plain) {
    PlumiDay day(DayKey::string(date, utc()), base, std::nullopt, rests, 0, PlumiDay::currentSpriteVersion);
    day.traits.personality = personality;
    return day;
}

// The recap of `period` holding `date`, with a Plumi on each listed day
// offset (days from the period's start) grown by the given rests.
inline Recap recapWith(Recap::Period period, Time date, const std::vector<std::pair<int, std::int64_t>>& days,
                       const Calendar& calendar = utc()) {
    Recap recap = Recap::containing(date, period, PlumiLife::fresh(), {}, calendar);
    static constexpr PlumiPersonality order[] = {PlumiPersonality::curious, PlumiPersonality::dreamy,
                                                 PlumiPersonality::playful, PlumiPersonality::shy,
                                                 PlumiPersonality::caring,  PlumiPersonality::particular};
    for (const auto& [offset, rests] : days) {
        const auto i = static_cast<std::size_t>(offset);
        if (i >= recap.dates.size()) continue;
        recap.plumis[i] = plumiOn(recap.dates[i], rests, order[i % 6]);
    }
    return recap;
}

using TempFolder = testsupport::TempFolder;

// An app model whose life holds the given days, its clock fixed at `now`.
struct CrewWorld {
    TempFolder folder;
    std::unique_ptr<AppModel> model;

    CrewWorld(Time now, const std::vector<PlumiDay>& days, const std::vector<BreakRecord>& history = {}) {
        {
            Storage storage(folder.path());
            PlumiLife life = PlumiLife::fresh();
            for (const auto& d : days) life.days.emplace(d.day, d);
            life.welcomed = true;
            storage.save(life);
            for (const auto& r : history) storage.append(r);
        }
        AppModel::Services services;
        services.clock = [now] { return now; };
        services.calendar = utc();
        model = std::make_unique<AppModel>(Storage(folder.path()), std::move(services));
    }
};

}  // namespace crew
