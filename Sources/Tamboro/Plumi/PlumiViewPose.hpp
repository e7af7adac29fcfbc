#pragma once

#include <functional>
#include <optional>

#include "Platform/Geometry.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Jelly/PlumiJelly.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "Tamboro/Plumi/JellyMemory.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

// The pose of one frame of the living mascot, in layers: the mood's own
// animation, a spring that lets go after a pull, a reaction gesture, the
// gaze, and the jelly wobble of the head top's recent motion.
namespace plumi {

// A gesture played on top of the mood, and when it started.
struct PlumiReaction {
    PlumiGesture gesture = PlumiGesture::still;
    Time started;

    friend bool operator==(const PlumiReaction&, const PlumiReaction&) = default;
};

// When a pull was released, and how far it reached then.
struct PlumiLetGo {
    Time at;
    double from = 0;

    friend bool operator==(const PlumiLetGo&, const PlumiLetGo&) = default;
};

// What the creator of a mascot view gives it.
struct PlumiViewInputs {
    PlumiDay day;
    PlumiMood mood = PlumiMood::idle;
    // A gesture the creator wants played.
    std::optional<PlumiReaction> reaction;
    // Taps poke it; it also follows the pointer and shows a pointing hand.
    bool pokable = false;
    // A fixed direction to look toward, instead of the pointer.
    std::optional<PlumiPose::Vector> gaze;
    // No personality gesture in the idle mood.
    bool calm = false;
};

// Everything a frame's pose depends on besides the gaze memory: the inputs,
// what the view remembers, and the environment.
struct PlumiViewFrame {
    const PlumiViewInputs& inputs;
    Time moodStart;
    std::optional<PlumiLetGo> letGo;
    std::optional<PlumiReaction> poke;
    bool reduceMotion = false;
    std::optional<PlumiClock> clock;

    bool followsPointer() const;
    // The gaze for a fixed direction; otherwise nothing (the pointer decides).
    std::optional<JellyMemory::Look> fixedLook() const;
    // What the jelly memory must match for its cached head tops to stay valid.
    JellyMemory::Doing doing() const;
};

// Where the head top is in a pose (art units, from the resting base point).
using PlumiHeadTop = std::function<PlumiJelly::Vector(const PlumiPose&)>;

// The look toward the mouse for a view at `viewOnScreen`; both in screen
// points with y growing upwards. Each part stays below 1, 0.8 and 0.6.
JellyMemory::Look lookTowardPointer(const platform::Rect& viewOnScreen, platform::Point mouse);

// The pose before the jelly: mood, let-go, gaze and reaction.
PlumiPose firmPose(const PlumiViewFrame& frame, Time d, const JellyMemory::Look& look, const PlumiJelly& jelly);

// The full pose for the frame date `d` with the look `look`: the firm pose
// plus the wobble worked out from the head tops of the last samples, which
// `memory` caches between frames. A head top the look ahead `ahead` already
// worked out for the same doing and the same gaze at its instant is taken
// from it rather than worked out again.
PlumiPose framePose(const PlumiViewFrame& frame, Time d, const JellyMemory::Look& look, JellyMemory& memory,
                    const PlumiHeadTop& headTop, const JellyMemory* ahead = nullptr);

// The most head tops the memory keeps before it is pruned.
inline constexpr std::size_t plumiHeadTopCacheLimit = 240;

}  // namespace plumi
