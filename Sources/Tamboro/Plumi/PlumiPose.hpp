#pragma once

#include <cstdint>
#include <optional>

#include "PlumiCore/Mascot/PlumiExpression.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"

namespace plumi {

// The mascot's pose for one frame: what the mood animation decided and what
// the drawing paints. Lengths are in units of the 270-unit art box.
struct PlumiPose {
    // Which face is drawn.
    struct Face {
        enum class Kind : std::uint8_t { expression, blink, resting, calm, dizzy };

        Kind kind = Kind::expression;
        // Read only when `kind` is `expression`.
        PlumiExpression expression = PlumiExpression::content;

        static Face of(PlumiExpression e) { return {Kind::expression, e}; }
        static Face blink() { return {Kind::blink}; }
        static Face resting() { return {Kind::resting}; }
        static Face calm() { return {Kind::calm}; }
        static Face dizzy() { return {Kind::dizzy}; }

        bool is(PlumiExpression e) const { return kind == Kind::expression && expression == e; }

        friend bool operator==(const Face& a, const Face& b) {
            return a.kind == b.kind && (a.kind != Kind::expression || a.expression == b.expression);
        }
    };

    struct Vector {
        double dx = 0;
        double dy = 0;

        friend bool operator==(const Vector&, const Vector&) = default;
    };

    Face face;
    // Breathing squash: 1 + 0.025 breathe as wide, 1 - 0.035 breathe as tall.
    double breathe = 0;
    // Inflation: 1 + 0.1125 puff as wide, 1 + 0.225 puff as tall.
    double puff = 0;
    // How open the eyes are, 1 open to 0 shut.
    double lids = 1;
    // The eyes must stay in view (a sleep mask goes up on the forehead).
    bool showEyes = false;
    // Stretch upwards; negative slumps.
    double tall = 0;
    // Eye offsets: 8 units across and 5 units down per 1.
    double look = 0;
    double lookY = 0;
    // 3 units sideways and 2.5 degrees of tilt per 1.
    double lean = 0;
    // Face offset: 10 units across and 7 down per 1.
    Vector turn;
    PlumiGesture gesture = PlumiGesture::still;
    // How far the gesture has got, 0 to 1.
    double progress = 0;
    // The paws fold in to hold the keepsake.
    bool hug = false;
    bool keyboard = false;
    bool headset = false;
    // Mouth opening for speech, 0 to 1.
    double talk = 0;
    // Reach to the right towards a held pointer; 1 is the full reach.
    double pull = 0;
    bool pointer = false;
    // Phases (0 to 1) of the floating effects; nothing hides them.
    std::optional<double> hum;
    std::optional<double> zzz;
    std::optional<double> sparkles;
    // Time value (0 to 1) of the floating heart.
    std::optional<double> heart;
    // Jelly displacement of the head top, sideways and downwards.
    double sway = 0;
    double sag = 0;

    friend bool operator==(const PlumiPose&, const PlumiPose&) = default;
};

}  // namespace plumi
