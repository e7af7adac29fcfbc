#pragma once

// Every user choice of the app in one value record, with the small rules that
// several parts share: which nudges are on, where nudges fall between breaks,
// break lengths, the fitting of the long-break rhythm, work hours, and the
// settings.json coding.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Settings/DaySchedule.hpp"
#include "PlumiCore/Settings/Limit.hpp"
#include "PlumiCore/Settings/SettingsEnums.hpp"

namespace plumi {

enum class BreakKind;
enum class WellnessKind;

struct PlumiSettings {
    // Durations are seconds; the order is the order of the coding keys.
    double workInterval = 1200;
    double shortBreakDuration = 45;
    bool eyeBreaksEnabled = true;
    bool longBreaksEnabled = true;
    double longBreakDuration = 300;
    double moveInterval = 3600;
    HeadsUpMode headsUp = HeadsUpMode::longOnly;
    double headsUpLead = 60;
    double headsUpVisibleFor = 10;
    double countdownDuration = 5;  // 0 or less: no countdown
    Enforcement enforcement = Enforcement::balanced;
    Limit snoozesPerBreak = Limit::unlimited();
    Limit snoozesPerDay = Limit::unlimited();
    bool allowSkipInAdvance = false;
    Limit advanceSkipsPerDay = Limit::count(1);
    EscapeAction doubleEscapeAction = EscapeAction::skip;
    bool holdUntilEndPressed = false;
    BreakScreenStyle breakScreenStyle = BreakScreenStyle::gradient;
    bool showBreakOnAllScreens = true;
    bool showClockOnBreak = true;
    bool showLockButtonOnBreak = true;
    bool lockMacWhenBreakStarts = false;
    std::vector<std::string> customShortTitles;  // empty: the app picks its own
    std::vector<std::string> customLongTitles;
    double pauseAfterInactivity = 60;
    bool pokeSoundsEnabled = true;
    bool showReturnNotice = true;
    bool holdOffWhileTyping = true;
    bool smartPauseMeetings = true;
    bool meetingUsesMicrophone = true;
    bool meetingUsesCamera = false;
    std::vector<std::string> dictationApps = defaultDictationApps();
    bool smartPauseVideo = true;
    bool videoFrontmostOnly = true;
    std::vector<std::string> videoExcludedApps = defaultVideoExcludedApps();
    bool smartPauseGames = true;
    std::vector<std::string> focusApps;
    bool smartPauseScreenSharing = true;
    double smartPauseCooldown = 60;
    bool remindersDuringSmartPause = false;
    bool smartPauseAlerts = true;
    bool alertOnMeetings = true;
    bool alertOnScreenSharing = true;
    bool alertOnVideo = false;
    bool alertOnGames = false;
    bool alertOnFocusApps = false;
    std::int64_t nudgesBetween = 1;
    double nudgeInterval = 1200;  // only long breaks on; 0 or less: no nudges
    bool blinkEnabled = true;
    bool postureEnabled = true;
    bool breathEnabled = true;
    ReminderSize reminderSize = ReminderSize::medium;
    NudgeSpot nudgeSpot = NudgeSpot::higher;
    bool nudgesOnAllScreens = false;
    bool dimBehindNudges = true;
    bool hideRemindersFromScreenRecordings = true;
    bool breakSoundsEnabled = true;
    bool reminderSoundsEnabled = false;
    bool alertSoundsEnabled = true;
    double volume = 0.6;  // 0 to 1
    bool officeHoursEnabled = false;
    std::vector<DaySchedule> officeHours = defaultOfficeHours();
    bool showTimerInMenuBar = true;
    Appearance appearance = Appearance::system;

    friend bool operator==(const PlumiSettings&, const PlumiSettings&) = default;

    // The record with every default, built once.
    static const PlumiSettings& defaults();

    static std::vector<std::string> defaultDictationApps();
    static std::vector<std::string> defaultVideoExcludedApps();
    // Sunday to Saturday, 10:00 to 19:00, Monday to Friday on.
    static std::vector<DaySchedule> defaultOfficeHours();

    // Shared constants.
    static constexpr double skipUnlockDelay = 5;
    static constexpr double awayCountsAsMove = 300;
    static constexpr double skippedMoveReturns = 300;
    static constexpr double longestMoveInterval = 10800;
    static constexpr std::array<std::int64_t, 4> moveFits{2, 3, 4, 6};
    static constexpr std::array<std::int64_t, 5> longBreakEveryChoices{1, 2, 3, 4, 6};
    static constexpr std::array<double, 6> nudgeIntervalChoices{600, 900, 1200, 1800, 2700, 3600};

    // Bounds that keep hand-edited values usable (see clampToSafeRanges).
    static constexpr double shortestWork = 60;
    static constexpr double longestBreak = 1800;
    static constexpr std::int64_t mostNudgesBetween = 100;
    static constexpr std::size_t longestTitle = 80;

    // Derived values.
    bool nudgesOnly() const { return longBreaksEnabled && !eyeBreaksEnabled; }
    // With both streams on and workInterval > 0: moveInterval / workInterval rounded
    // (halves away from zero); nothing otherwise or when the ratio is no usable integer.
    std::optional<std::int64_t> moveBreakNth() const;
    std::optional<std::int64_t> longBreakEvery() const { return moveBreakNth(); }
    // Nothing turns long breaks off; n turns them on and, with quick breaks on,
    // sets moveInterval = workInterval x max(n, 1).
    void setLongBreakEvery(std::optional<std::int64_t> every);
    double breakDuration(BreakKind kind) const;
    bool nudges(WellnessKind kind) const;
    // Offsets (seconds from the start of a work gap) at which nudges fall.
    // Never longer than mostNudgesBetween entries.
    std::vector<double> nudgeTimes(double gap) const;

    // Fitting rules.
    static double fittedMove(double move, double eye);
    static std::vector<double> moveChoices(double eye);
    void fitMoveToEyeBreaks(const std::optional<PlumiSettings>& previous);
    void fitNudgesToMoveBreaks();
    // Values a hand-edited file may carry that no rule can use: durations and
    // the volume that are not finite go back to their defaults, each duration
    // is kept within what the settings window can set (work between breaks
    // at least shortestWork), the volume within 0...1, nudgesBetween at most
    // mostNudgesBetween and each custom title at most longestTitle characters.
    void clampToSafeRanges();

    // Work hours. The calendar carries the time zone; nothing here reads the clock.
    bool isWithinOfficeHours(Time moment, const Calendar& calendar) const;
    std::optional<Time> officeHoursEnd(Time moment, const Calendar& calendar) const;
    std::optional<Time> nextOfficeHoursStart(Time moment, const Calendar& calendar) const;
    bool workdaysShareHours() const;
    void shareFirstWorkdayHours();
    // The first entry of officeHours for the weekday, if any.
    const DaySchedule* schedule(std::int64_t weekday) const;

    // settings.json. toJson may throw json::EncodeError (a non-finite number).
    json::Json toJson() const;
    // Tolerant: lays what it can read over the defaults key by key, migrates
    // old keys; a known key holding a value of the wrong form keeps its
    // default (SettingsReading says which).
    static PlumiSettings fromJson(const json::Json& stored);
    static PlumiSettings decode(const std::string& bytes);
    // As `decode`, but nothing where `decode` falls back to the defaults
    // because the bytes give no settings of their own: not JSON or not an object.
    static std::optional<PlumiSettings> decodeStored(const std::string& bytes);
    // Compact text with sorted keys; may throw json::EncodeError.
    std::string encode() const;
};

}  // namespace plumi
