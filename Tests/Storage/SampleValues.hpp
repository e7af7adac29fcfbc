/*
 * Gives the storage tests one filled-in engine snapshot and one filled-in mascot life to save and
 * load back. Both give equal values on each call, so a test can compare a loaded value with a
 * second call.
 */
#pragma once

#include "PlumiCore/Engine/EngineSnapshot.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"

inline plumi::EngineSnapshot sampleSnapshot() {
    using namespace plumi;
    EngineSnapshot s;
    s.savedAt = *parseISO8601("2026-01-05T10:00:00Z");
    // The half second shows whether a save keeps fractions of a duration.
    s.workElapsed = 600.5;
    s.snoozesThisBreak = 1;
    s.snoozesToday = 2;
    s.snoozeDay = *parseISO8601("2026-01-05T00:00:00Z");
    s.advanceSkipsToday = 0;
    s.nudgeTurn = 3;
    s.moveCarry = 1200;
    s.moveRetried = false;
    ActiveBreak running;
    running.id = *Uuid::parse("AAAAAAAA-0000-4000-8000-000000000001");
    running.kind = BreakKind::long_;
    // Two minutes before savedAt, so a break of 300 seconds is still running with 180 left.
    running.startedAt = *parseISO8601("2026-01-05T09:58:00Z");
    running.duration = 300;
    s.activeBreak = running;
    return s;
}

inline plumi::PlumiLife sampleLife() {
    using namespace plumi;
    PlumiLife life = PlumiLife::fresh();
    life.name = "Mochi";
    life.welcomed = true;
    life.greetedDay = "2026-01-05";
    life.announcedRecaps = std::vector<std::string>{"week-2026-01-05"};
    life.days.insert_or_assign(
        "2026-01-05", PlumiDay("2026-01-05", PlumiBase::sakura, std::nullopt, 2, 1, PlumiDay::currentSpriteVersion));
    life.days.insert_or_assign(
        "2026-01-06", PlumiDay("2026-01-06", PlumiBase::yuzu, std::nullopt, 7, 0, PlumiDay::currentSpriteVersion));
    return life;
}
