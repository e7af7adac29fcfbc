/*
 * Builds break records from plain text for the storage tests and names three fixed ids whose first
 * letters tell them apart.
 */
#pragma once

#include <string>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

// A record at a given UTC time; ids are fixed so tests read them back.
inline plumi::BreakRecord record(const char* id, const char* start, double length,
                                 plumi::BreakKind kind = plumi::BreakKind::short_,
                                 plumi::BreakOutcome outcome = plumi::BreakOutcome::completed) {
    plumi::BreakRecord r;
    // Both parses are dereferenced unchecked, so callers must pass a well-formed id and UTC time.
    r.id = *plumi::Uuid::parse(id);
    r.kind = kind;
    r.outcome = outcome;
    r.start = *plumi::parseISO8601(start);
    // Lengths are in seconds: 20 after 10:00:00 ends at 10:00:20.
    r.end = r.start + length;
    r.scheduledDuration = length;
    return r;
}

inline constexpr const char* idA = "AAAAAAAA-0000-4000-8000-000000000001";
inline constexpr const char* idB = "BBBBBBBB-0000-4000-8000-000000000002";
inline constexpr const char* idC = "CCCCCCCC-0000-4000-8000-000000000003";
