#pragma once

// The string-valued choices of the settings record. settings.json stores each
// by its raw value, which is the case name.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace plumi {

enum class BreakKind;

// Which breaks get a heads-up note before they start.
enum class HeadsUpMode { off, longOnly, all };
// When a running break may be skipped.
enum class Enforcement { casual, balanced, hardcore };
// What pressing Escape twice on the break screen does.
enum class EscapeAction { skip, snooze };
enum class ReminderSize { small, medium, large };
enum class NudgeSpot { higher, middle, lower };
enum class BreakScreenStyle { blur, gradient };
enum class Appearance { system, light, dark };

inline constexpr std::array allHeadsUpModes{HeadsUpMode::off, HeadsUpMode::longOnly, HeadsUpMode::all};
inline constexpr std::array allEnforcements{Enforcement::casual, Enforcement::balanced, Enforcement::hardcore};
inline constexpr std::array allEscapeActions{EscapeAction::skip, EscapeAction::snooze};
inline constexpr std::array allReminderSizes{ReminderSize::small, ReminderSize::medium, ReminderSize::large};
inline constexpr std::array allNudgeSpots{NudgeSpot::higher, NudgeSpot::middle, NudgeSpot::lower};
inline constexpr std::array allBreakScreenStyles{BreakScreenStyle::blur, BreakScreenStyle::gradient};
inline constexpr std::array allAppearances{Appearance::system, Appearance::light, Appearance::dark};

std::string_view rawValue(HeadsUpMode value);
std::string_view rawValue(Enforcement value);
std::string_view rawValue(EscapeAction value);
std::string_view rawValue(ReminderSize value);
std::string_view rawValue(NudgeSpot value);
std::string_view rawValue(BreakScreenStyle value);
std::string_view rawValue(Appearance value);

// Nothing for a text that names no case (raw values are case-sensitive).
std::optional<HeadsUpMode> headsUpModeFrom(std::string_view raw);
std::optional<Enforcement> enforcementFrom(std::string_view raw);
std::optional<EscapeAction> escapeActionFrom(std::string_view raw);
std::optional<ReminderSize> reminderSizeFrom(std::string_view raw);
std::optional<NudgeSpot> nudgeSpotFrom(std::string_view raw);
std::optional<BreakScreenStyle> breakScreenStyleFrom(std::string_view raw);
std::optional<Appearance> appearanceFrom(std::string_view raw);

// Display titles.
std::string title(Enforcement value);  // "Anytime", "After 5 sec", "Never"
std::string title(EscapeAction value);
std::string title(BreakScreenStyle value);
std::string title(Appearance value);

// Whether a break of `kind` gets a heads-up under `mode`.
bool before(HeadsUpMode mode, BreakKind kind);

}  // namespace plumi
