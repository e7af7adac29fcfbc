#pragma once

// The values the app model and its windows pass each other: where a request
// was made, the settings window's turn, the welcome's rhythm.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/Recap.hpp"

namespace plumi {

// The one clock of the running app: the composition root gives it to the
// model once, and the windows read it from there.
using ModelClock = std::function<Time()>;

// The settings pages in sidebar order.
enum class SettingsPage { breaks, reminders, smartPause, general, plumi };

// Which week or month of the crew to show: the one that contains `date`.
struct CrewAnchor {
    Recap::Period period = Recap::Period::week;
    Time date;
    friend bool operator==(const CrewAnchor&, const CrewAnchor&) = default;
};

// A request to open the settings window at a page, a row or a crew week or
// month. A fresh id makes every request a change of its own.
struct SettingsTurn {
    SettingsPage page = SettingsPage::breaks;
    std::optional<std::string> row;
    std::optional<CrewAnchor> crew;
    Uuid id = Uuid::random();
    friend bool operator==(const SettingsTurn&, const SettingsTurn&) = default;
};

// Where a user's request was made, so that its answer shows there.
enum class AskedFrom { headsUp, menu, breakScreen };

// The first-run welcome page's choice of rhythm.
struct WelcomeRhythm {
    double quickEvery = 0;       // seconds between eye breaks
    double quickLength = 0;      // seconds of an eye break
    std::int64_t longEvery = 0;  // every how many eye breaks a long break comes
    double longLength = 0;       // seconds of a long break
    std::int64_t nudges = 0;     // nudges between breaks
    friend bool operator==(const WelcomeRhythm&, const WelcomeRhythm&) = default;
};

}  // namespace plumi
