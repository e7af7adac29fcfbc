#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"

namespace plumi::platform {

// How a presented value moves to a new target: a timed curve or a spring,
// after an optional delay.
struct Animation {
    enum class Kind { linear, curve, spring };
    Kind kind = Kind::linear;
    Motion::Curve timing{};     // linear and curve; linear reads only the duration
    Motion::Spring dynamics{};  // spring
    double delay = 0;

    static Animation linear(double duration) { return {Kind::linear, {duration, 0, 0, 1, 1}, {}, 0}; }
    static Animation easeIn(double duration) { return curve({duration, 0.42, 0, 1, 1}); }
    static Animation easeOut(double duration) { return curve({duration, 0, 0, 0.58, 1}); }
    static Animation easeInOut(double duration) { return curve({duration, 0.42, 0, 0.58, 1}); }
    static Animation curve(Motion::Curve c) { return {Kind::curve, c, {}, 0}; }
    static Animation spring(Motion::Spring s) { return {Kind::spring, {}, s, 0}; }
    Animation delayed(double seconds) const {
        Animation a = *this;
        a.delay = seconds;
        return a;
    }

    // The progress `t` seconds after the change: 0 up to the delay, exactly
    // 1 from length() on; a spring may pass 1 on the way.
    double progress(double t) const;
    // Seconds from the change until the progress is exactly 1.
    double length() const;

    friend bool operator==(const Animation&, const Animation&) = default;
};

// A value as up to four numbers, the form animations move.
struct AnimatableParts {
    std::array<double, 4> values{};
    std::size_t count = 1;
    friend bool operator==(const AnimatableParts&, const AnimatableParts&) = default;
};

// How a type becomes parts and back.
template <class T>
struct Animatable;

template <>
struct Animatable<double> {
    static AnimatableParts parts(double v) { return {{v, 0, 0, 0}, 1}; }
    static double make(const AnimatableParts& p) { return p.values[0]; }
};
template <>
struct Animatable<Point> {
    static AnimatableParts parts(Point v) { return {{v.x, v.y, 0, 0}, 2}; }
    static Point make(const AnimatableParts& p) { return {p.values[0], p.values[1]}; }
};
template <>
struct Animatable<Size> {
    static AnimatableParts parts(Size v) { return {{v.width, v.height, 0, 0}, 2}; }
    static Size make(const AnimatableParts& p) { return {p.values[0], p.values[1]}; }
};
// Colours move channel by channel.
template <>
struct Animatable<Color> {
    static AnimatableParts parts(const Color& c) { return {{c.red, c.green, c.blue, c.alpha}, 4}; }
    static Color make(const AnimatableParts& p) { return {p.values[0], p.values[1], p.values[2], p.values[3]}; }
};

// One animated value between frames: where the motion started, where it
// goes, when and how. A new target starts from the value presented at that
// moment, so an interrupted motion never jumps.
struct AnimationTrack {
    AnimatableParts from;
    AnimatableParts to;
    Time start;
    std::optional<Animation> animation;

    static AnimationTrack resting(const AnimatableParts& value) { return {value, value, Time{}, std::nullopt}; }
    AnimatableParts presented(Time now) const;
    bool moving(Time now) const;
    // Heads for `target` from what shows at `now`; without an animation it
    // shows the target at once.
    void retarget(const AnimatableParts& target, Time now, std::optional<Animation> how);
};

View animatedParts(std::string key, const AnimatableParts& target, std::optional<Animation> animation,
                   std::function<View(const AnimatableParts&)> content);

// Shows `content` with the presented value. When `value` changes, the
// presented value moves from where it is to the new one along `animation`
// (at once without one), counted on the frame's time (the fixed clock's
// when one is set), so off-screen frames at given times come out the same
// on every run. The motion is kept under `key` (within the id scope) in the
// host's view state; without one, the target shows at once. The host draws
// frames while the value moves and stops when it rests.
template <class T>
View animated(std::string key, const T& value, std::optional<Animation> animation,
              std::function<View(const T&)> content) {
    return animatedParts(
        std::move(key), Animatable<T>::parts(value), animation,
        [content = std::move(content)](const AnimatableParts& p) { return content(Animatable<T>::make(p)); });
}

}  // namespace plumi::platform
