/*
 * Turns break records to and from JSON and decides which breaks earn growth. Kinds and outcomes
 * are stored as the texts of rawValue, and reading compares against those same texts, so the two
 * directions cannot drift apart. Reading gives a whole record or nothing.
 */
#include "PlumiCore/History/BreakRecord.hpp"

#include <algorithm>
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

const char* rawValue(BreakKind kind) {
    switch (kind) {
        case BreakKind::short_: return "short";
        case BreakKind::long_: return "long";
        case BreakKind::custom: return "custom";
        case BreakKind::natural: return "natural";
    }
    return "short";
}

std::optional<BreakKind> breakKindFrom(std::string_view raw) {
    // The match is exact, case included; a kind left out of allBreakKinds could be written but not
    // read back.
    for (BreakKind kind : allBreakKinds)
        if (raw == rawValue(kind)) return kind;
    return std::nullopt;
}

const char* title(BreakKind kind) {
    switch (kind) {
        case BreakKind::short_: return "Quick break";
        case BreakKind::long_: return "Long break";
        case BreakKind::custom: return "Custom break";
        case BreakKind::natural: return "Time away";
    }
    return "Quick break";
}

const char* rawValue(BreakOutcome outcome) {
    switch (outcome) {
        case BreakOutcome::completed: return "completed";
        case BreakOutcome::skipped: return "skipped";
        case BreakOutcome::endedEarly: return "endedEarly";
    }
    return "completed";
}

std::optional<BreakOutcome> breakOutcomeFrom(std::string_view raw) {
    // A new outcome must be added to this list too, or its stored text would read as nothing.
    for (BreakOutcome o : {BreakOutcome::completed, BreakOutcome::skipped, BreakOutcome::endedEarly})
        if (raw == rawValue(o)) return o;
    return std::nullopt;
}

// An end before the start, as when the clock was set back during the break, gives 0 instead of a
// negative rest.
double BreakRecord::restDuration() const { return std::max(0.0, end - start); }

bool BreakRecord::earnsGrowth(const Calendar& calendar) const { return earnsGrowth(calendar.startOfDay(end)); }

bool BreakRecord::earnsGrowth(Time endDayStart) const {
    if (outcome != BreakOutcome::completed) return false;
    if (kind == BreakKind::natural) {
        // Time away must start on the day it ends (it lasts at least the minimum, so start < end).
        const double rest = restDuration();
        // The minimum counts and the maximum does not: 300 s passes, 14400 s fails. Away from
        // 23:50 to 00:10 is 1200 s, long enough, but it starts before the day's start and earns
        // nothing.
        return rest >= naturalMinimum && rest < naturalMaximum && start >= endDayStart;
    }
    // Only an explicit false denies growth; a completed break with no answer still earns it.
    return !(honestlyRested.has_value() && !*honestlyRested);
}

json::Json BreakRecord::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::uuid(id);
    j["kind"] = rawValue(kind);
    j["outcome"] = rawValue(outcome);
    j["start"] = json::date(start);
    j["end"] = json::date(end);
    j["scheduledDuration"] = json::number(scheduledDuration);
    j["snoozes"] = snoozes;
    if (honestlyRested) j["honestlyRested"] = *honestlyRested;
    return j;
}

std::optional<BreakRecord> BreakRecord::fromJson(const json::Json& o) {
    try {
        BreakRecord r;
        r.id = json::requireUuid(o, "id");
        auto kind = breakKindFrom(json::requireString(o, "kind"));
        auto outcome = breakOutcomeFrom(json::requireString(o, "outcome"));
        // An unknown text drops the record instead of falling back to a default kind or outcome.
        if (!kind || !outcome) return std::nullopt;
        r.kind = *kind;
        r.outcome = *outcome;
        r.start = json::requireDate(o, "start");
        r.end = json::requireDate(o, "end");
        r.scheduledDuration = json::requireDouble(o, "scheduledDuration");
        r.snoozes = json::requireInt(o, "snoozes");
        r.honestlyRested = json::optionalBool(o, "honestlyRested");
        return r;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace plumi
