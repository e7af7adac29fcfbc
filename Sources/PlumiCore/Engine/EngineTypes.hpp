#pragma once

// The values the break engine takes in and gives out: the per-tick signals,
// its events, the running break, its phases and the reasons it pauses or holds.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi {

// Why a break waits. Games and focus apps always know the app's name.
struct SmartActivity {
    enum class Kind { meeting, screenSharing, video, game, focusApp };

    Kind kind = Kind::meeting;
    std::optional<std::string> app;

    static SmartActivity meeting(std::optional<std::string> app = std::nullopt) {
        return {Kind::meeting, std::move(app)};
    }
    static SmartActivity screenSharing(std::optional<std::string> app = std::nullopt) {
        return {Kind::screenSharing, std::move(app)};
    }
    static SmartActivity video(std::optional<std::string> app = std::nullopt) { return {Kind::video, std::move(app)}; }
    static SmartActivity game(std::string app) { return {Kind::game, std::move(app)}; }
    static SmartActivity focusApp(std::string app) { return {Kind::focusApp, std::move(app)}; }

    // "On a call in Zoom", "Watching a video", ...
    std::string title() const;
    // A screen share can never be waved through.
    bool canBeIgnored() const { return kind != Kind::screenSharing; }

    friend bool operator==(const SmartActivity&, const SmartActivity&) = default;
};

// The input of one engine tick.
struct Signals {
    Time now;
    double idleSeconds = 0;
    double secondsSinceKeyDown = 0;
    bool screenLocked = false;
    std::optional<SmartActivity> smartActivity;
    std::optional<SmartActivity> liveShare;
    bool withinOfficeHours = true;
    // How far the wall clock was set (forward or back) since the previous
    // tick, beyond the time that really passed, as the shell measured it
    // against a clock that counts suspend. Time that passed includes sleep;
    // a step is no time at all.
    double clockStep = 0;
};

// The running break.
struct ActiveBreak {
    Uuid id;
    BreakKind kind = BreakKind::short_;
    Time startedAt;
    double duration = 0;
    std::int64_t snoozesBefore = 0;
    bool awaitingEnd = false;
    std::optional<bool> preview;

    bool isPreview() const { return preview.value_or(false); }
    Time endsAt() const { return startedAt + duration; }
    double remaining(Time at) const;
    double progress(Time at) const;

    json::Json toJson() const;
    static std::optional<ActiveBreak> fromJson(const json::Json& object);

    friend bool operator==(const ActiveBreak&, const ActiveBreak&) = default;
};

namespace pause {
struct Manual {
    std::optional<Time> until;  // absent: until resumed
    // The end is a time of day ("until tomorrow": midnight): a step of the
    // clock leaves it where it stands, so it stays that time by the clock.
    // Otherwise the pause is a length of time and the end moves with a step.
    bool atTimeOfDay = false;
    friend bool operator==(const Manual&, const Manual&) = default;
};
struct Away {
    Time since;
    friend bool operator==(const Away&, const Away&) = default;
};
struct OffHours {
    friend bool operator==(const OffHours&, const OffHours&) = default;
};
}  // namespace pause
using PauseReason = std::variant<pause::Manual, pause::Away, pause::OffHours>;

namespace phase {
struct OnBreak {
    ActiveBreak activeBreak;
    friend bool operator==(const OnBreak&, const OnBreak&) = default;
};
struct Paused {
    PauseReason reason;
    friend bool operator==(const Paused&, const Paused&) = default;
};
struct Working {
    friend bool operator==(const Working&, const Working&) = default;
};
struct Stopped {
    friend bool operator==(const Stopped&, const Stopped&) = default;
};
}  // namespace phase
using Phase = std::variant<phase::OnBreak, phase::Paused, phase::Working, phase::Stopped>;

// Whether the engine may go from `from` to `to`. A running break ends
// (recorded or not) or stays the same break: it never gives way to another
// break, and a real one never to a pause, either of which would lose it
// without a record.
bool allowedPhaseChange(const Phase& from, const Phase& to);

// Whether a record the engine made may be kept: it ends no earlier than it
// starts and was planned for no negative time. A time that is not a number
// (a broken clock, handled where it is read) does not count against it.
bool soundRecord(const BreakRecord& record);

namespace hold {
struct Smart {
    SmartActivity activity;
    friend bool operator==(const Smart&, const Smart&) = default;
};
struct Cooldown {
    Time until;
    friend bool operator==(const Cooldown&, const Cooldown&) = default;
};
struct Typing {
    friend bool operator==(const Typing&, const Typing&) = default;
};
}  // namespace hold
using HoldReason = std::variant<hold::Smart, hold::Cooldown, hold::Typing>;

// The nudge kinds, in the order they take turns.
enum class WellnessKind { blink, posture, breath };
inline constexpr std::array<WellnessKind, 3> wellnessRotation{WellnessKind::blink, WellnessKind::posture,
                                                              WellnessKind::breath};
const char* rawValue(WellnessKind kind);
std::optional<WellnessKind> wellnessKindFrom(const std::string& raw);

namespace event {
struct HeadsUp {
    BreakKind kind = BreakKind::short_;
    double dueIn = 0;
    friend bool operator==(const HeadsUp&, const HeadsUp&) = default;
};
struct BreakStarted {
    ActiveBreak activeBreak;
    friend bool operator==(const BreakStarted&, const BreakStarted&) = default;
};
struct BreakAwaitingEnd {
    ActiveBreak activeBreak;
    friend bool operator==(const BreakAwaitingEnd&, const BreakAwaitingEnd&) = default;
};
struct BreakFinished {
    BreakRecord record;
    friend bool operator==(const BreakFinished&, const BreakFinished&) = default;
};
struct PreviewEnded {
    bool completed = false;
    friend bool operator==(const PreviewEnded&, const PreviewEnded&) = default;
};
struct Snoozed {
    double by = 0;
    bool fromBreak = false;
    friend bool operator==(const Snoozed&, const Snoozed&) = default;
};
struct WentAway {
    Time since;
    friend bool operator==(const WentAway&, const WentAway&) = default;
};
struct Returned {
    double awayFor = 0;
    bool freshSession = false;
    std::optional<BreakRecord> natural;
    friend bool operator==(const Returned&, const Returned&) = default;
};
struct Wellness {
    WellnessKind kind = WellnessKind::blink;
    friend bool operator==(const Wellness&, const Wellness&) = default;
};
struct SmartActivityChanged {
    std::optional<SmartActivity> activity;
    friend bool operator==(const SmartActivityChanged&, const SmartActivityChanged&) = default;
};
struct OfficeHoursChanged {
    bool inside = false;
    friend bool operator==(const OfficeHoursChanged&, const OfficeHoursChanged&) = default;
};
struct WaitingForPause {
    friend bool operator==(const WaitingForPause&, const WaitingForPause&) = default;
};
struct PauseEnded {
    friend bool operator==(const PauseEnded&, const PauseEnded&) = default;
};
}  // namespace event

// What the engine reports, in the order the cases are dispatched.
using EngineEvent =
    std::variant<event::HeadsUp, event::BreakStarted, event::BreakAwaitingEnd, event::BreakFinished,
                 event::PreviewEnded, event::Snoozed, event::WentAway, event::Returned, event::Wellness,
                 event::SmartActivityChanged, event::OfficeHoursChanged, event::WaitingForPause, event::PauseEnded>;

// Readable forms for test failures and debugging.
std::string describe(const SmartActivity& activity);
std::string describe(const ActiveBreak& activeBreak);
std::string describe(const BreakRecord& record);
std::string describe(const EngineEvent& event);
std::string describe(const Phase& phase);
std::string describe(const HoldReason& hold);
inline std::ostream& operator<<(std::ostream& os, const EngineEvent& e) { return os << describe(e); }
inline std::ostream& operator<<(std::ostream& os, const Phase& p) { return os << describe(p); }
inline std::ostream& operator<<(std::ostream& os, const HoldReason& h) { return os << describe(h); }

}  // namespace plumi
