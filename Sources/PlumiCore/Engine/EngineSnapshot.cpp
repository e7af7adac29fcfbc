/*
 * Turns a snapshot into a JSON object and back under the same keys. Reading is all or nothing: a
 * DecodeError from one key, or a break that ActiveBreak::fromJson refuses, gives no snapshot, so a
 * caller never gets a half-filled one. Whether the values make sense is not judged here.
 */
#include "PlumiCore/Engine/EngineSnapshot.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

json::Json EngineSnapshot::toJson() const {
    json::Json j = json::Json::object();
    j["savedAt"] = json::date(savedAt);
    j["workElapsed"] = json::number(workElapsed);
    if (breaksInCycle) j["breaksInCycle"] = *breaksInCycle;
    j["snoozesThisBreak"] = snoozesThisBreak;
    j["snoozesToday"] = snoozesToday;
    j["snoozeDay"] = json::date(snoozeDay);
    j["stopped"] = stopped;
    j["manualPause"] = manualPause;
    if (manualPauseUntil) j["manualPauseUntil"] = json::date(*manualPauseUntil);
    if (manualPauseAtTimeOfDay) j["manualPauseAtTimeOfDay"] = *manualPauseAtTimeOfDay;
    if (advanceSkipsToday) j["advanceSkipsToday"] = *advanceSkipsToday;
    if (activeBreak) j["activeBreak"] = activeBreak->toJson();
    if (nudgeTurn) j["nudgeTurn"] = *nudgeTurn;
    if (moveCarry) j["moveCarry"] = json::number(*moveCarry);
    if (moveRetried) j["moveRetried"] = *moveRetried;
    return j;
}

std::optional<EngineSnapshot> EngineSnapshot::fromJson(const json::Json& o) {
    try {
        EngineSnapshot s;
        s.savedAt = json::requireDate(o, "savedAt");
        s.workElapsed = json::requireDouble(o, "workElapsed");
        s.breaksInCycle = json::optionalInt(o, "breaksInCycle");
        s.snoozesThisBreak = json::requireInt(o, "snoozesThisBreak");
        s.snoozesToday = json::requireInt(o, "snoozesToday");
        s.snoozeDay = json::requireDate(o, "snoozeDay");
        s.stopped = json::requireBool(o, "stopped");
        s.manualPause = json::requireBool(o, "manualPause");
        s.manualPauseUntil = json::optionalDate(o, "manualPauseUntil");
        s.manualPauseAtTimeOfDay = json::optionalBool(o, "manualPauseAtTimeOfDay");
        // Read as optional, like the other keys that toJson may leave out, so a snapshot saved
        // without it still loads.
        s.advanceSkipsToday = json::optionalInt(o, "advanceSkipsToday");
        auto it = o.find("activeBreak");
        // A missing or null key means no break was running. One that is there but unreadable
        // rejects the whole snapshot, so that a running break is not silently dropped.
        if (it != o.end() && !it->is_null()) {
            s.activeBreak = ActiveBreak::fromJson(*it);
            if (!s.activeBreak) return std::nullopt;
        }
        s.nudgeTurn = json::optionalInt(o, "nudgeTurn");
        s.moveCarry = json::optionalDouble(o, "moveCarry");
        s.moveRetried = json::optionalBool(o, "moveRetried");
        return s;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace plumi
