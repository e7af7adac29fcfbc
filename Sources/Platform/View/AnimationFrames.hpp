#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/View/Animation.hpp"

namespace plumi::platform {

// How often live frames show a moving value: only at the instants of a
// shared grid `liveStep` seconds apart, so it moves in the frames a living
// mascot draws (which step on that grid) and between two instants shows
// what it showed. A fixed clock (a recording) shows the value at its own
// time, as `animated` does.
struct AnimationFrames {
    double liveStep = 1.0 / 30;
};

View animatedParts(std::string key, const AnimatableParts& target, std::optional<Animation> animation,
                   std::function<View(const AnimatableParts&)> content, AnimationFrames frames);

// `animated` whose live frames step on the grid of `frames`.
template <class T>
View animated(std::string key, const T& value, std::optional<Animation> animation,
              std::function<View(const T&)> content, AnimationFrames frames) {
    return animatedParts(
        std::move(key), Animatable<T>::parts(value), animation,
        [content = std::move(content)](const AnimatableParts& p) { return content(Animatable<T>::make(p)); }, frames);
}

}  // namespace plumi::platform
