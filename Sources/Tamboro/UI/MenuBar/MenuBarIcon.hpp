#pragma once

#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>
#include <variant>

#include "Platform/Image.hpp"
#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::MenuBarIcon {

// How the little mascot in the menu bar looks: awake with eyelids that droop
// as the break nears (sleepiness 0 ... 5), due, on a break, or paused.
struct Mood {
    enum class Kind { awake, due, onBreak, paused };
    Kind kind = Kind::awake;
    int sleepiness = 0;  // awake only

    static Mood awake(int sleepiness) { return {Kind::awake, sleepiness}; }
    static Mood due() { return {Kind::due, 0}; }
    static Mood onBreak() { return {Kind::onBreak, 0}; }
    static Mood paused() { return {Kind::paused, 0}; }

    friend bool operator==(const Mood&, const Mood&) = default;
};

// The icon's size in points: 16 high, 0.2 + 197 × 15.8 / 146 wide.
inline constexpr double height = 16;
inline constexpr double width = 0.2 + 197 * 15.8 / 146;
// The pixels per point of the cached images handed to the status item.
inline constexpr double cacheScale = 2;

// The drawn icons by mood and panel darkness, drawn on first use and kept:
// the same pair always gives the same image object, so a status item can skip
// setting an image it already shows. At most 9 moods × 2 appearances. Light
// panels get an ink outline with the face inside; dark ones a white filled
// body with the face cut out. Main thread only.
class Cache {
public:
    std::shared_ptr<const platform::Image> image(const Mood& mood, bool dark);
    std::size_t size() const { return images_.size(); }

private:
    struct Key {
        Mood::Kind kind;
        int sleepiness;
        bool dark;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    std::map<Key, std::shared_ptr<const platform::Image>> images_;
};

// A fresh, uncached drawing at any scale (icon sheets and tests).
platform::Image render(const Mood& mood, bool dark, double scale);

// The icon with a thin rim of the other ink (white around black ink, black
// around white), so it reads on a light panel and a dark one alike.
platform::Image withRim(const platform::Image& icon, bool dark);

// The icon scaled to fit a square of `side` pixels, centred: the pixmaps a
// tray host picks from (some keep only square ones).
platform::Image square(const platform::Image& icon, int side);

// Whether the panel is taken to be dark: only a stated dark preference is;
// no preference counts as light.
bool isDark(platform::SchemePreference scheme);

// The eye fraction left visible by sleepiness 0 ... 5.
double lid(int sleepiness);

}  // namespace plumi::MenuBarIcon
