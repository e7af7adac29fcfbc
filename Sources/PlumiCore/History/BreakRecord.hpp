#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"

namespace plumi {

// The kind of a break. `short` and `long` are C++ keywords, so those two cases
// carry a trailing underscore; their stored texts stay "short" and "long".
enum class BreakKind { short_, long_, custom, natural };

inline constexpr std::array<BreakKind, 4> allBreakKinds{BreakKind::short_, BreakKind::long_, BreakKind::custom,
                                                        BreakKind::natural};

const char* rawValue(BreakKind kind);
std::optional<BreakKind> breakKindFrom(std::string_view raw);
// The display name: "Quick break", "Long break", "Custom break", "Time away".
const char* title(BreakKind kind);

// How a break ended. The engine writes only `completed` and `skipped`;
// `endedEarly` is read from older history and counted.
enum class BreakOutcome { completed, skipped, endedEarly };

const char* rawValue(BreakOutcome outcome);
std::optional<BreakOutcome> breakOutcomeFrom(std::string_view raw);

// One stored break: one line of history.jsonl.
struct BreakRecord {
    Uuid id;
    BreakKind kind = BreakKind::short_;
    BreakOutcome outcome = BreakOutcome::completed;
    Time start;
    Time end;
    double scheduledDuration = 0;
    std::int64_t snoozes = 0;
    std::optional<bool> honestlyRested;

    // Time away shorter than this does not count as a break; longer than the
    // upper bound is a night or a weekend, not a rest.
    static constexpr double naturalMinimum = 300;
    static constexpr double naturalMaximum = 14400;

    // `end` minus `start`, never below 0.
    double restDuration() const;
    // Whether this break grows the day's Plumi; time away must start and end
    // on one day of `calendar` (the user's current calendar in the app).
    bool earnsGrowth(const Calendar& calendar) const;
    // The same, given the first moment of the day `end` falls on.
    bool earnsGrowth(Time endDayStart) const;

    json::Json toJson() const;
    static std::optional<BreakRecord> fromJson(const json::Json& object);

    friend bool operator==(const BreakRecord&, const BreakRecord&) = default;
};

}  // namespace plumi
