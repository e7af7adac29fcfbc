/*
 * Turns the settings enums into text and back, and decides which breaks get a heads-up. Each enum
 * has one constant table of value and text pairs; saving goes through rawValue and nameOf, loading
 * through the ...From functions and caseOf, so both directions read the same rows and cannot drift
 * apart. The titles are separate display strings that never reach the file. Nothing here holds
 * mutable state, so calls may come in any order.
 */
#include "PlumiCore/Settings/SettingsEnums.hpp"

#include <utility>

#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi {

namespace {

// Scans the rows in order. The returned view points at a string literal, so it outlives the call;
// a value without a row gives an empty view.
template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [e, name] : table)
        if (e == value) return name;
    return {};
}

// Compares the whole text exactly: "longOnly" gives HeadsUpMode::longOnly, while "longonly" or
// "long" gives nothing, which decodeCase turns into a DecodeError.
template <class E, std::size_t N>
std::optional<E> caseOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view raw) {
    for (const auto& [e, name] : table)
        if (name == raw) return e;
    return std::nullopt;
}

// These texts are what saved files hold, so renaming one makes files with the old text unreadable
// for that key. Keep the array size equal to the number of rows: a spare row would pair the first
// enumerator with an empty text, and caseOf would then accept "".
constexpr std::array<std::pair<HeadsUpMode, std::string_view>, 3> headsUpNames{
    {{HeadsUpMode::off, "off"}, {HeadsUpMode::longOnly, "longOnly"}, {HeadsUpMode::all, "all"}}};
constexpr std::array<std::pair<Enforcement, std::string_view>, 3> enforcementNames{
    {{Enforcement::casual, "casual"}, {Enforcement::balanced, "balanced"}, {Enforcement::hardcore, "hardcore"}}};
constexpr std::array<std::pair<EscapeAction, std::string_view>, 2> escapeNames{
    {{EscapeAction::skip, "skip"}, {EscapeAction::snooze, "snooze"}}};
constexpr std::array<std::pair<ReminderSize, std::string_view>, 3> sizeNames{
    {{ReminderSize::small, "small"}, {ReminderSize::medium, "medium"}, {ReminderSize::large, "large"}}};
constexpr std::array<std::pair<NudgeSpot, std::string_view>, 3> spotNames{
    {{NudgeSpot::higher, "higher"}, {NudgeSpot::middle, "middle"}, {NudgeSpot::lower, "lower"}}};
constexpr std::array<std::pair<BreakScreenStyle, std::string_view>, 2> styleNames{
    {{BreakScreenStyle::blur, "blur"}, {BreakScreenStyle::gradient, "gradient"}}};
constexpr std::array<std::pair<Appearance, std::string_view>, 3> appearanceNames{
    {{Appearance::system, "system"}, {Appearance::light, "light"}, {Appearance::dark, "dark"}}};

}  // namespace

// The overloads differ only by enum type, which lets the encodeValue template serve every enum
// field.
std::string_view rawValue(HeadsUpMode v) { return nameOf(headsUpNames, v); }
std::string_view rawValue(Enforcement v) { return nameOf(enforcementNames, v); }
std::string_view rawValue(EscapeAction v) { return nameOf(escapeNames, v); }
std::string_view rawValue(ReminderSize v) { return nameOf(sizeNames, v); }
std::string_view rawValue(NudgeSpot v) { return nameOf(spotNames, v); }
std::string_view rawValue(BreakScreenStyle v) { return nameOf(styleNames, v); }
std::string_view rawValue(Appearance v) { return nameOf(appearanceNames, v); }

std::optional<HeadsUpMode> headsUpModeFrom(std::string_view raw) { return caseOf(headsUpNames, raw); }
std::optional<Enforcement> enforcementFrom(std::string_view raw) { return caseOf(enforcementNames, raw); }
std::optional<EscapeAction> escapeActionFrom(std::string_view raw) { return caseOf(escapeNames, raw); }
std::optional<ReminderSize> reminderSizeFrom(std::string_view raw) { return caseOf(sizeNames, raw); }
std::optional<NudgeSpot> nudgeSpotFrom(std::string_view raw) { return caseOf(spotNames, raw); }
std::optional<BreakScreenStyle> breakScreenStyleFrom(std::string_view raw) { return caseOf(styleNames, raw); }
std::optional<Appearance> appearanceFrom(std::string_view raw) { return caseOf(appearanceNames, raw); }

std::string title(Enforcement v) {
    switch (v) {
        case Enforcement::casual: return "Anytime";
        case Enforcement::balanced: return "After " + std::to_string(5) + " sec";
        case Enforcement::hardcore: return "Never";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

std::string title(EscapeAction v) {
    switch (v) {
        case EscapeAction::skip: return "Skip the break";
        case EscapeAction::snooze: return "Snooze 5 minutes";
    }
    return {};
}

std::string title(BreakScreenStyle v) {
    switch (v) {
        case BreakScreenStyle::blur: return "Blurred desktop";
        case BreakScreenStyle::gradient: return "Calm gradient";
    }
    return {};
}

std::string title(Appearance v) {
    switch (v) {
        case Appearance::system: return "System";
        case Appearance::light: return "Light";
        case Appearance::dark: return "Dark";
    }
    return {};
}

bool before(HeadsUpMode mode, BreakKind kind) {
    switch (mode) {
        case HeadsUpMode::off: return false;
        case HeadsUpMode::all: return true;
        // Naming long_ needs the full BreakKind, which the header only forward-declares.
        case HeadsUpMode::longOnly: return kind == BreakKind::long_;
    }
    return false;
}

}  // namespace plumi
