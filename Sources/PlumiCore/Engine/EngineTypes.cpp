/*
 * Holds the rules for phase changes and records, the timing and JSON form of a running break, and
 * the readable forms of the engine's values. toJson and fromJson of a break are used by
 * EngineSnapshot and share their keys. The describe overloads build on one another: events and
 * phases are taken apart with std::visit, and the breaks, records and activities inside them go to
 * their own overload.
 */
#include "PlumiCore/Engine/EngineTypes.hpp"

#include <algorithm>
#include <sstream>
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

std::string SmartActivity::title() const {
    switch (kind) {
        case Kind::meeting: return app ? "On a call in " + *app : "On a call";
        case Kind::screenSharing: return app ? "Sharing your screen via " + *app : "Sharing your screen";
        case Kind::video: return app ? "Watching video in " + *app : "Watching a video";
        case Kind::game: return "Playing " + app.value_or("");
        case Kind::focusApp: return "Deep focus in " + app.value_or("");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new kind has no title.
    return "";
}

bool allowedPhaseChange(const Phase& from, const Phase& to) {
    const auto* running = std::get_if<phase::OnBreak>(&from);
    if (!running) return true;
    if (const auto* next = std::get_if<phase::OnBreak>(&to)) {
        // The same break, which may only have come to wait for its end.
        const ActiveBreak& a = running->activeBreak;
        const ActiveBreak& b = next->activeBreak;
        // Start, duration, snoozes and awaitingEnd are left out, so they may differ without making
        // it another break. The preview flags are compared as optionals: absent and false do not
        // match here, though isPreview() treats them alike.
        return a.id == b.id && a.kind == b.kind && a.preview == b.preview;
    }
    // Working and Stopped may follow any break; a pause may follow only a preview, which leaves no
    // record to lose.
    return running->activeBreak.isPreview() || !std::holds_alternative<phase::Paused>(to);
}

bool soundRecord(const BreakRecord& record) {
    // Written as negated "less than" tests because a comparison with NaN is false: a NaN duration
    // passes, while "scheduledDuration >= 0" would refuse it. A record that ends just as it starts
    // passes too.
    return !(record.end < record.start) && !(record.scheduledDuration < 0) && record.snoozes >= 0;
}

double ActiveBreak::remaining(Time at) const { return std::max(0.0, endsAt() - at); }

double ActiveBreak::progress(Time at) const {
    // Catches NaN as well as zero and negative lengths, so the division below has a positive
    // divisor. Such a break counts as complete.
    if (!(duration > 0)) return 1;
    // A 20 s break gives 0.25 after 5 s. The clamp keeps 0 for a moment before the start, as after
    // the clock is set back, and 1 once the end has passed.
    return std::clamp((at - startedAt) / duration, 0.0, 1.0);
}

json::Json ActiveBreak::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::uuid(id);
    j["kind"] = rawValue(kind);
    j["startedAt"] = json::date(startedAt);
    j["duration"] = json::number(duration);
    j["snoozesBefore"] = snoozesBefore;
    j["awaitingEnd"] = awaitingEnd;
    // Written only when set, so that absent and false stay apart through a save and load, as
    // operator== tells them apart.
    if (preview) j["preview"] = *preview;
    return j;
}

std::optional<ActiveBreak> ActiveBreak::fromJson(const json::Json& o) {
    try {
        ActiveBreak b;
        b.id = json::requireUuid(o, "id");
        auto kind = breakKindFrom(json::requireString(o, "kind"));
        // An unknown kind refuses the whole break instead of falling back to the default short
        // one.
        if (!kind) return std::nullopt;
        b.kind = *kind;
        b.startedAt = json::requireDate(o, "startedAt");
        b.duration = json::requireDouble(o, "duration");
        b.snoozesBefore = json::requireInt(o, "snoozesBefore");
        b.awaitingEnd = json::requireBool(o, "awaitingEnd");
        b.preview = json::optionalBool(o, "preview");
        return b;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

const char* rawValue(WellnessKind kind) {
    switch (kind) {
        case WellnessKind::blink: return "blink";
        case WellnessKind::posture: return "posture";
        case WellnessKind::breath: return "breath";
    }
    return "blink";
}

// Searches the rotation by rawValue, so the names are spelled in one place. A new kind must be
// added to wellnessRotation too, or its name is not recognised here. The match is exact, including
// case.
std::optional<WellnessKind> wellnessKindFrom(const std::string& raw) {
    for (WellnessKind k : wellnessRotation)
        if (raw == rawValue(k)) return k;
    return std::nullopt;
}

std::string describe(const SmartActivity& a) {
    // Indexed by the enum's number, so the order must follow SmartActivity::Kind; a kind added
    // without a name here would read past the end.
    static const char* names[] = {"meeting", "screenSharing", "video", "game", "focusApp"};
    return std::string(names[static_cast<int>(a.kind)]) + "(" + a.app.value_or("-") + ")";
}

std::string describe(const ActiveBreak& b) {
    std::ostringstream os;
    os << "ActiveBreak{" << rawValue(b.kind) << " at " << formatISO8601(b.startedAt) << " for " << b.duration
       << "s, snoozes " << b.snoozesBefore << (b.awaitingEnd ? ", awaiting end" : "")
       << (b.preview ? (*b.preview ? ", preview" : ", preview=false") : "") << "}";
    return os.str();
}

std::string describe(const BreakRecord& r) {
    std::ostringstream os;
    os << "BreakRecord{" << rawValue(r.kind) << " " << rawValue(r.outcome) << " " << formatISO8601(r.start) << ".."
       << formatISO8601(r.end) << " planned " << r.scheduledDuration << "s, snoozes " << r.snoozes;
    if (r.honestlyRested) os << ", honestlyRested " << (*r.honestlyRested ? "true" : "false");
    os << "}";
    return os.str();
}

namespace {
// Joins several lambdas into one callable whose overloads std::visit picks from by type. An
// alternative that no lambda accepts is a compile error, so a new event, phase or hold must be
// given a text below.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets Overloaded{...} work out its base types from the lambdas in the braces.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The dereferenced value matches the SmartActivity overload exactly, so this does not call itself.
std::string describe(const std::optional<SmartActivity>& a) { return a ? describe(*a) : "none"; }
}  // namespace

std::string describe(const EngineEvent& e) {
    std::ostringstream os;
    std::visit(
        Overloaded{
            [&](const event::HeadsUp& v) { os << "headsUp(" << rawValue(v.kind) << ", dueIn " << v.dueIn << ")"; },
            [&](const event::BreakStarted& v) { os << "breakStarted(" << describe(v.activeBreak) << ")"; },
            [&](const event::BreakAwaitingEnd& v) { os << "breakAwaitingEnd(" << describe(v.activeBreak) << ")"; },
            [&](const event::BreakFinished& v) { os << "breakFinished(" << describe(v.record) << ")"; },
            [&](const event::PreviewEnded& v) { os << "previewEnded(" << v.completed << ")"; },
            [&](const event::Snoozed& v) { os << "snoozed(by " << v.by << ", fromBreak " << v.fromBreak << ")"; },
            [&](const event::WentAway& v) { os << "wentAway(" << formatISO8601(v.since) << ")"; },
            [&](const event::Returned& v) {
                // The stream has no boolalpha set, so the flags in these events print as 1 or 0.
                os << "returned(awayFor " << v.awayFor << ", fresh " << v.freshSession << ", natural "
                   << (v.natural ? describe(*v.natural) : "none") << ")";
            },
            [&](const event::Wellness& v) { os << "wellness(" << rawValue(v.kind) << ")"; },
            [&](const event::SmartActivityChanged& v) { os << "smartActivityChanged(" << describe(v.activity) << ")"; },
            [&](const event::OfficeHoursChanged& v) { os << "officeHoursChanged(" << v.inside << ")"; },
            [&](const event::WaitingForPause&) { os << "waitingForPause"; },
            [&](const event::PauseEnded&) { os << "pauseEnded"; },
        },
        e);
    return os.str();
}

std::string describe(const Phase& p) {
    std::ostringstream os;
    std::visit(
        Overloaded{
            [&](const phase::OnBreak& v) { os << "onBreak(" << describe(v.activeBreak) << ")"; },
            [&](const phase::Paused& v) {
                // A pause carries its reason in a second variant, so it needs a visit of its own
                // inside the outer one.
                std::visit(
                    Overloaded{
                        [&](const pause::Manual& m) {
                            os << "paused(manual until " << (m.until ? formatISO8601(*m.until) : "resumed")
                               << (m.atTimeOfDay ? " by the clock" : "") << ")";
                        },
                        [&](const pause::Away& a) { os << "paused(away since " << formatISO8601(a.since) << ")"; },
                        [&](const pause::OffHours&) { os << "paused(offHours)"; },
                    },
                    v.reason);
            },
            [&](const phase::Working&) { os << "working"; },
            [&](const phase::Stopped&) { os << "stopped"; },
        },
        p);
    return os.str();
}

std::string describe(const HoldReason& h) {
    std::ostringstream os;
    std::visit(Overloaded{
                   [&](const hold::Smart& v) { os << "smart(" << describe(v.activity) << ")"; },
                   [&](const hold::Cooldown& v) { os << "cooldown(" << formatISO8601(v.until) << ")"; },
                   [&](const hold::Typing&) { os << "typing"; },
               },
               h);
    return os.str();
}

}  // namespace plumi
