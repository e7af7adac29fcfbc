// settings.json: every field under its own name. Reading is tolerant: what the
// file holds is laid over the defaults, older keys are brought over, and a
// value of the wrong form under a known key costs that key alone.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Settings/SettingsReading.hpp"

namespace plumi {

namespace {

using json::Json;

// Every field, in declaration order (which is also the order of the keys).
// clang-format off
#define PLUMI_SETTINGS_FIELDS(X)                                                                              \
    X(workInterval) X(shortBreakDuration) X(eyeBreaksEnabled) X(longBreaksEnabled) X(longBreakDuration)      \
    X(moveInterval) X(headsUp) X(headsUpLead) X(headsUpVisibleFor) X(countdownDuration) X(enforcement)       \
    X(snoozesPerBreak) X(snoozesPerDay) X(allowSkipInAdvance) X(advanceSkipsPerDay) X(doubleEscapeAction)     \
    X(holdUntilEndPressed) X(breakScreenStyle) X(showBreakOnAllScreens) X(showClockOnBreak)                  \
    X(showLockButtonOnBreak) X(lockMacWhenBreakStarts) X(customShortTitles) X(customLongTitles)               \
    X(pauseAfterInactivity) X(pokeSoundsEnabled) X(showReturnNotice) X(holdOffWhileTyping)                    \
    X(smartPauseMeetings) X(meetingUsesMicrophone) X(meetingUsesCamera) X(dictationApps) X(smartPauseVideo)   \
    X(videoFrontmostOnly) X(videoExcludedApps) X(smartPauseGames) X(focusApps) X(smartPauseScreenSharing)     \
    X(smartPauseCooldown) X(remindersDuringSmartPause) X(smartPauseAlerts) X(alertOnMeetings)                 \
    X(alertOnScreenSharing) X(alertOnVideo) X(alertOnGames) X(alertOnFocusApps) X(nudgesBetween)              \
    X(nudgeInterval) X(blinkEnabled) X(postureEnabled) X(breathEnabled) X(reminderSize) X(nudgeSpot)          \
    X(nudgesOnAllScreens) X(dimBehindNudges) X(hideRemindersFromScreenRecordings) X(breakSoundsEnabled)       \
    X(reminderSoundsEnabled) X(alertSoundsEnabled) X(volume) X(officeHoursEnabled) X(officeHours)             \
    X(showTimerInMenuBar) X(appearance)
// clang-format on

// ---- Writing ----

Json encodeValue(double value) { return json::number(value); }
Json encodeValue(bool value) { return value; }
Json encodeValue(std::int64_t value) { return value; }

template <class E>
requires std::is_enum_v<E> Json encodeValue(E value) { return std::string(rawValue(value)); }

Json encodeValue(const Limit& limit) {
    if (const auto n = limit.maximum()) return Json{{"count", Json{{"_0", *n}}}};
    return Json{{"unlimited", Json::object()}};
}

Json encodeValue(const std::vector<std::string>& list) { return Json(list); }

Json encodeValue(const std::vector<DaySchedule>& week) {
    Json out = Json::array();
    for (const DaySchedule& day : week)
        out.push_back(Json{{"weekday", day.weekday},
                           {"enabled", day.enabled},
                           {"startMinute", day.startMinute},
                           {"endMinute", day.endMinute}});
    return out;
}

// ---- Strict reading: any value of the wrong form throws json::DecodeError ----

void decodeValue(const Json& value, double& out) {
    const double number = json::asDouble(value);
    // Only a migration can produce these (the parser refuses such literals);
    // a value JSON cannot hold fails like an unwritable file would.
    if (!std::isfinite(number)) throw json::DecodeError("not a finite number");
    out = number;
}
void decodeValue(const Json& value, bool& out) { out = json::asBool(value); }
void decodeValue(const Json& value, std::int64_t& out) { out = json::asInt(value); }

template <class E>
void decodeCase(const Json& value, E& out, std::optional<E> (*from)(std::string_view)) {
    const auto parsed = from(json::asString(value));
    if (!parsed) throw json::DecodeError("names no case");
    out = *parsed;
}
void decodeValue(const Json& v, HeadsUpMode& out) { decodeCase(v, out, headsUpModeFrom); }
void decodeValue(const Json& v, Enforcement& out) { decodeCase(v, out, enforcementFrom); }
void decodeValue(const Json& v, EscapeAction& out) { decodeCase(v, out, escapeActionFrom); }
void decodeValue(const Json& v, ReminderSize& out) { decodeCase(v, out, reminderSizeFrom); }
void decodeValue(const Json& v, NudgeSpot& out) { decodeCase(v, out, nudgeSpotFrom); }
void decodeValue(const Json& v, BreakScreenStyle& out) { decodeCase(v, out, breakScreenStyleFrom); }

// The look never fails: anything unknown follows the system.
void decodeValue(const Json& value, Appearance& out) {
    std::optional<Appearance> parsed;
    if (value.is_string()) parsed = appearanceFrom(value.get_ref<const std::string&>());
    out = parsed.value_or(Appearance::system);
}

void decodeValue(const Json& value, Limit& out) {
    if (!value.is_object()) throw json::DecodeError("a limit is an object");
    const auto unlimited = value.find("unlimited");
    const auto count = value.find("count");
    const int keys = (unlimited != value.end()) + (count != value.end());
    if (keys != 1) throw json::DecodeError("Invalid number of keys found, expected one.");
    if (unlimited != value.end()) {
        if (!unlimited->is_object()) throw json::DecodeError("unlimited takes an object");
        out = Limit::unlimited();
    } else {
        if (!count->is_object()) throw json::DecodeError("count takes an object");
        out = Limit::count(json::requireInt(*count, "_0"));
    }
}

void decodeValue(const Json& value, std::vector<std::string>& out) {
    if (!value.is_array()) throw json::DecodeError("not a list");
    std::vector<std::string> list;
    list.reserve(value.size());
    for (const Json& item : value) list.push_back(json::asString(item));
    out = std::move(list);
}

void decodeValue(const Json& value, std::vector<DaySchedule>& out) {
    if (!value.is_array()) throw json::DecodeError("not a list");
    std::vector<DaySchedule> week;
    week.reserve(value.size());
    for (const Json& item : value)
        week.push_back(DaySchedule{json::requireInt(item, "weekday"), json::requireBool(item, "enabled"),
                                   json::requireInt(item, "startMinute"), json::requireInt(item, "endMinute")});
    out = std::move(week);
}

// ---- Older files ----

// A number as old files held it: a JSON number, or a truth value (true is 1).
std::optional<double> oldNumber(const Json& stored, const char* key) {
    const auto it = stored.find(key);
    if (it == stored.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
    if (it->is_number()) return it->get<double>();
    return std::nullopt;
}

// Files from before the long break had its own interval counted it in quick
// breaks ("longBreakEvery"); bring that rhythm over.
void bringOverLongBreaks(const Json& stored, Json& migrated) {
    const double work = oldNumber(stored, "workInterval").value_or(1800);
    const double shortLength = oldNumber(stored, "shortBreakDuration").value_or(45);
    const auto longFlag = stored.find("longBreaksEnabled");
    const bool longOn = longFlag != stored.end() && longFlag->is_boolean() ? longFlag->get<bool>() : true;
    const double every = oldNumber(stored, "longBreakEvery").value_or(4);
    const std::optional<double> longLength = oldNumber(stored, "longBreakDuration");

    migrated["longBreaksEnabled"] = true;
    if (longOn) {
        const bool oldDefaults = every == 4 && (!longLength || *longLength == 180) &&
                                 ((work == 1200 && shortLength == 20) || (work == 1800 && shortLength == 45));
        if (oldDefaults) {
            migrated["moveInterval"] = 3600.0;
            migrated["longBreakDuration"] = 300.0;
        } else {
            migrated["moveInterval"] = work * std::max(every, 2.0);
        }
    } else if (shortLength >= 60) {
        // Old breaks of a minute or more become the long breaks; quick breaks go off.
        migrated["eyeBreaksEnabled"] = false;
        migrated["moveInterval"] = work;
        migrated["longBreakDuration"] = shortLength;
    } else {
        migrated["moveInterval"] = 3600.0;
        migrated["longBreakDuration"] = 300.0;
    }
}

}  // namespace

json::Json PlumiSettings::toJson() const {
    Json out = Json::object();
#define PLUMI_ENCODE_FIELD(name) out[#name] = encodeValue(name);
    PLUMI_SETTINGS_FIELDS(PLUMI_ENCODE_FIELD)
#undef PLUMI_ENCODE_FIELD
    return out;
}

std::string PlumiSettings::encode() const { return json::dump(toJson()); }

namespace {

// Keys of older files: read by the migrations, never written, never kept.
bool oldKey(const std::string& key) { return key == "headsUpEnabled" || key == "longBreakEvery"; }

// Whether a value nests few enough levels to be copied and written again
// (both recurse); a deeper one, which no settings of any version hold, is
// not kept. Looked at without recursion.
bool shallow(const Json& value) {
    constexpr std::size_t deepest = 64;
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [at, depth] = pending.back();
        pending.pop_back();
        if (!at->is_structured()) continue;
        if (depth > deepest) return false;
        for (const Json& inner : *at) pending.emplace_back(&inner, depth + 1);
    }
    return true;
}

// Decodes one field from its value; a value of the wrong form leaves the
// field as it was (its default) and names the key.
template <class T>
void decodeField(const Json& value, const char* key, T& field, std::vector<std::string>& reset) {
    try {
        T decoded = field;
        decodeValue(value, decoded);
        field = std::move(decoded);
    } catch (const json::DecodeError&) {
        reset.emplace_back(key);
    } catch (const Json::exception&) {
        reset.emplace_back(key);
    }
}

}  // namespace

SettingsReading SettingsReading::read(const Json& stored) {
    using S = PlumiSettings;
    SettingsReading out;
    if (!stored.is_object()) return out;

    // Old keys, read from the stored object; they win over the stored values.
    Json migrated = Json::object();
    if (!stored.contains("headsUp")) {
        const auto old = stored.find("headsUpEnabled");
        if (old != stored.end() && old->is_boolean()) migrated["headsUp"] = old->get<bool>() ? "longOnly" : "off";
    }
    if (!stored.contains("moveInterval") && stored.contains("workInterval")) bringOverLongBreaks(stored, migrated);

    // Each field reads the value its key holds, if any, else keeps its
    // default. Stored values are pointed at, never copied: a hand-edited
    // file can nest deeper than a recursive copy can go.
    const auto valueOf = [&](const char* key) -> const Json* {
        if (const auto it = migrated.find(key); it != migrated.end()) return &*it;
        if (const auto it = stored.find(key); it != stored.end()) return &*it;
        return nullptr;
    };
    PlumiSettings& s = out.settings;
#define PLUMI_DECODE_FIELD(name) \
    if (const Json* value = valueOf(#name)) decodeField(*value, #name, s.name, out.reset);
    PLUMI_SETTINGS_FIELDS(PLUMI_DECODE_FIELD)
#undef PLUMI_DECODE_FIELD

    static const std::vector<std::string> known = [] {
        std::vector<std::string> names;
#define PLUMI_NAME_FIELD(name) names.emplace_back(#name);
        PLUMI_SETTINGS_FIELDS(PLUMI_NAME_FIELD)
#undef PLUMI_NAME_FIELD
        std::sort(names.begin(), names.end());
        return names;
    }();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (!oldKey(it.key()) && !std::binary_search(known.begin(), known.end(), it.key()) && shallow(*it))
            out.unknown[it.key()] = *it;

    s.clampToSafeRanges();
    if (s.eyeBreaksEnabled && s.longBreaksEnabled && s.workInterval > 0)
        s.moveInterval = S::fittedMove(s.moveInterval, s.workInterval);
    else s.fitNudgesToMoveBreaks();
    return out;
}

std::optional<SettingsReading> SettingsReading::read(const std::string& bytes) {
    const auto parsed = json::parse(bytes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return read(*parsed);
}

Json settingsDocument(const PlumiSettings& settings, const Json& unknown) {
    Json out = settings.toJson();
    if (unknown.is_object())
        for (auto it = unknown.begin(); it != unknown.end(); ++it) out.emplace(it.key(), *it);
    return out;
}

PlumiSettings PlumiSettings::fromJson(const json::Json& stored) { return SettingsReading::read(stored).settings; }

PlumiSettings PlumiSettings::decode(const std::string& bytes) { return decodeStored(bytes).value_or(defaults()); }

std::optional<PlumiSettings> PlumiSettings::decodeStored(const std::string& bytes) {
    auto reading = SettingsReading::read(bytes);
    if (!reading) return std::nullopt;
    return std::move(reading->settings);
}

}  // namespace plumi
