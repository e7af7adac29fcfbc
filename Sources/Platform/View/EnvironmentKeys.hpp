#pragma once

#include <memory>
#include <optional>
#include <string>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/TextSettings.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::platform {

class InteractionState;
class ViewStateStore;

// A fixed clock for recordings and previews: views that animate draw `now`
// instead of the frame's time and count their motion from `start`.
struct FixedClock {
    Time now;
    Time start;
    friend bool operator==(const FixedClock&, const FixedClock&) = default;
};

inline const EnvironmentKey<ColorScheme> colorSchemeKey{ColorScheme::light};
inline const EnvironmentKey<bool> increasedContrastKey{false};
inline const EnvironmentKey<bool> reduceMotionKey{false};
inline const EnvironmentKey<std::optional<FixedClock>> fixedClockKey{std::nullopt};
// The instant being drawn; set for the whole tree by each layout.
inline const EnvironmentKey<Time> frameTimeKey{Time{}};
// Whether the window that shows the tree can be seen; a hidden window stops
// animating views.
inline const EnvironmentKey<bool> windowVisibleKey{true};
inline const EnvironmentKey<bool> isEnabledKey{true};
inline const EnvironmentKey<double> displayScaleKey{1.0};
// Near-black in light, near-white in dark, like plain text on a window.
inline const EnvironmentKey<ViewColor> foregroundColorKey{ViewColor::dynamic(
    [](const Appearance& a) { return a.scheme == ColorScheme::dark ? Color::white() : Color::black(); })};
inline const EnvironmentKey<TextSettings> textSettingsKey{TextSettings{}};
// Hover, press and focus per control id; set by the host.
inline const EnvironmentKey<std::shared_ptr<const InteractionState>> interactionKey{nullptr};
// The ring around the control the keyboard focused; the app's design sets
// its own. It must read against the window's ground in either scheme.
inline const EnvironmentKey<ViewColor> focusRingColorKey{ViewColor::dynamic(
    [](const Appearance& a) { return a.scheme == ColorScheme::dark ? Color::rgb(0x78AEED) : Color::rgb(0x1C71D8); })};
// Controls in one arrow group (a segmented picker's segments, a sidebar's
// rows, a shelf's days): the arrow keys move the focus among them, pressing
// the one they reach when `presses` is set (a choice follows the focus).
struct ArrowGroup {
    std::string id;
    bool presses = false;
    // A grid of this many columns, in reading order: up and down move by a
    // row, left and right by a cell. None: every arrow moves by one.
    int columns = 0;
    // A menu's entries: up and down go round, Home and End reach the ends,
    // and a typed letter reaches the next entry whose name starts with it.
    bool menu = false;
    friend bool operator==(const ArrowGroup&, const ArrowGroup&) = default;
};
inline const EnvironmentKey<ArrowGroup> arrowGroupKey{ArrowGroup{}};
// Per-view state kept across frames by the host; none off screen unless given.
inline const EnvironmentKey<ViewStateStore*> viewStateKey{nullptr};
// The containers' part of ids, dot-joined; set with View::idScope.
inline const EnvironmentKey<std::string> idScopeKey{std::string()};

inline Appearance appearanceOf(const Environment& env) { return {env[colorSchemeKey], env[increasedContrastKey]}; }

// `id` within the environment's id scope: "scope.id", or `id` alone.
// Written into `out`, whose room is reused.
inline void assignScopedId(std::string& out, const Environment& env, const std::string& id) {
    const std::string& scope = env[idScopeKey];
    if (scope.empty()) out.assign(id);
    else out.assign(scope).append(1, '.').append(id);
}
inline std::string scopedId(const Environment& env, const std::string& id) {
    std::string out;
    assignScopedId(out, env, id);
    return out;
}

// The time animations should draw: the fixed clock's when one is set.
inline Time animationTimeOf(const Environment& env) {
    const auto& clock = env[fixedClockKey];
    return clock ? clock->now : env[frameTimeKey];
}

}  // namespace plumi::platform
