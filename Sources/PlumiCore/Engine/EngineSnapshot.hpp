#pragma once

// The break engine's progress as kept across restarts (engine.json).

#include <cstdint>
#include <optional>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

struct EngineSnapshot {
    Time savedAt;
    double workElapsed = 0;
    // Older files only: short breaks taken towards the next long break; read to
    // work out a carry when moveCarry is missing, never written.
    std::optional<std::int64_t> breaksInCycle;
    std::int64_t snoozesThisBreak = 0;
    std::int64_t snoozesToday = 0;
    Time snoozeDay;  // start of the day the daily counters belong to
    bool stopped = false;
    bool manualPause = false;
    std::optional<Time> manualPauseUntil;
    // True when that end is a time of day; absent (older files) for a length.
    std::optional<bool> manualPauseAtTimeOfDay;
    std::optional<std::int64_t> advanceSkipsToday;
    std::optional<ActiveBreak> activeBreak;  // a real break only, never a preview
    std::optional<std::int64_t> nudgeTurn;
    std::optional<double> moveCarry;
    std::optional<bool> moveRetried;

    // Absent optionals are left out. Throws json::EncodeError on a non-finite number.
    json::Json toJson() const;
    // Nothing when a required key is missing, a value has the wrong type, or
    // the saved break cannot be read.
    static std::optional<EngineSnapshot> fromJson(const json::Json& object);

    friend bool operator==(const EngineSnapshot&, const EngineSnapshot&) = default;
};

// Whether a snapshot could have been saved by this app before `now`: times
// not far in the future, counts not negative, counts and seconds not beyond
// what a day of use can reach, and a saved break no longer than the longest break
// the settings allow. A hand-edited file that fails this is not restored.
bool isPlausible(const EngineSnapshot& snapshot, Time now);

}  // namespace plumi
