/*
 * Works out the mascot's pose for one instant from its mood, the absolute time t and the seconds
 * the mood has lasted. pose() packs the inputs into a Frame and lets the one function for the mood
 * change a default pose; nothing is stored here between calls. Breathing and the common blink run
 * on the absolute clock, while staged sequences run on elapsed time. With reduced motion the moods
 * leave before the absolute-clock cycles, though a few still change with elapsed time.
 */
#include "Tamboro/Plumi/MoodAnimator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "PlumiCore/Mascot/NudgeCopy.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"

namespace plumi::PlumiAnimator {
namespace {

using Face = PlumiPose::Face;
constexpr double pi = std::numbers::pi;

// The inputs shared by every mood, with the little helpers the moods are
// written in.
struct Frame {
    // The day and the jelly are held by reference, so a Frame must not outlive the pose() call
    // that made it.
    const PlumiDay& day;
    double t;
    double elapsed;
    bool reduceMotion;
    const PlumiJelly& jelly;

    // A cycle of `period` seconds on the absolute clock.
    double S(double period) const { return std::sin(2 * pi * t / period); }
    double settle(double period) const { return jelly.breathSettle(t, period); }
    // The idle blink: 0.14 s every 4.3 s.
    bool blinking() const { return !reduceMotion && std::fmod(t, 4.3) < 0.14; }
    Face B() const { return blinking() ? Face::blink() : Face::of(PlumiExpression::content); }
    // The bashful look needs both a shy personality and a day that already shows its arms; until
    // then a shy mascot looks happy like the others.
    Face glad() const {
        return day.shows(RevealStep::arms) && day.traits.personality == PlumiPersonality::shy
                   ? Face::of(PlumiExpression::bashful)
                   : Face::of(PlumiExpression::happy);
    }
};

// A cosine ramp from 0 to 1, level at both ends: 0.25 gives about 0.15 and 0.5 gives 0.5. Input
// beyond either end is held there, so callers can pass raw times such as (c - 3.2) / 0.2.
double ease(double x) { return x < 0 ? 0 : (1 - std::cos(pi * std::min(x, 1.0))) / 2; }
double clamp01(double x) { return x < 0 ? 0 : std::min(x, 1.0); }
// Truncation is toward zero, so a negative x keeps its sign: -0.25 stays -0.25.
double frac(double x) { return x - std::trunc(x); }

// Plays `g` at progress u while u is within 0 ... 1; outside it nothing plays.
void over(PlumiPose& p, PlumiGesture g, double u) {
    if (u >= 0 && u <= 1) {
        p.gesture = g;
        p.progress = u;
    } else {
        p.gesture = PlumiGesture::still;
        p.progress = 0;
    }
}

// 64-bit FNV-1a, whose multiplication wraps as unsigned arithmetic does. Unlike std::hash it gives
// the same text the same value on every run and platform. Reading bytes as unsigned keeps those
// above 127 from being sign-extended into the hash.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void idle(PlumiPose& p, const Frame& f, bool calm) {
    if (f.reduceMotion) return;
    p.breathe = 0.7 * f.S(3.6);
    p.sag = f.settle(3.6);
    p.face = f.B();
    if (calm) return;
    const PlumiPersonality personality = f.day.traits.personality;
    const PlumiGesture g = gesture(personality);
    // The gesture opens each 12 s cycle, and the day's offset shifts the cycle against the clock.
    // With t = 100 and an offset of 30 the phase is 130 mod 12 = 10, so the next gesture starts in
    // 2 s.
    const double phase = std::fmod(f.t + idleOffset(f.day), 12);
    if (phase < duration(g)) {
        p.gesture = g;
        p.progress = phase / duration(g);
        p.face = Face::of(expression(personality));  // a blink never interrupts the gesture
    }
}

void peek(PlumiPose& p, const Frame& f) {
    const PlumiGesture g = greeting(f.day.traits.personality);
    if (f.reduceMotion) {
        p.gesture = g;
        p.progress = peak(g);
        return;
    }
    p.breathe = 0.4 * f.S(3.6);
    p.sag = 0.6 * f.settle(3.6);
    p.face = f.B();
    // Negative during the first 0.25 s, so over() keeps the mascot still before the greeting;
    // beyond 1 it is still again, and the greeting plays once per mood.
    over(p, g, (f.elapsed - 0.25) / duration(g));
}

void demonstrate(PlumiPose& p, const Frame& f) {
    if (f.reduceMotion) {
        p.look = -1;
        return;
    }
    p.breathe = 0.5 * f.S(3.6);
    p.sag = 0.7 * f.settle(3.6);
    // A 3.2 s loop: 1.4 s looking to one side, a 0.2 s blink, 1.4 s to the other side and another
    // blink. The gaze jumps without easing, and the blinks lie over the passage through the
    // middle.
    const double c = std::fmod(f.elapsed, 3.2);
    if (c < 1.4) {
        p.look = -1;
        p.face = f.B();
    } else if (c < 1.6) {
        p.look = 0;
        p.face = Face::blink();
    } else if (c < 3.0) {
        p.look = 1;
        p.face = f.B();
    } else {
        p.look = 0;
        p.face = Face::blink();
    }
}

void resting(PlumiPose& p, const Frame& f) {
    p.face = Face::resting();
    if (f.reduceMotion) {
        p.breathe = 0.4;
        return;
    }
    p.breathe = 0.4 + 0.9 * f.S(5.5);
    p.zzz = frac(f.t / 3.4);
    p.sag = f.settle(5.5);
}

void celebrate(PlumiPose& p, const Frame& f) {
    // Set ahead of the reduced-motion branch, so this value still climbs to 1 over 1.8 s there and
    // then stays.
    p.heart = std::min(f.elapsed / 1.8, 1.0);
    if (f.reduceMotion) {
        p.gesture = PlumiGesture::hop;
        p.progress = peak(PlumiGesture::hop);
        p.sparkles = 0.5;
        return;
    }
    p.breathe = 0.4 * f.S(3.6);
    p.sag = 0.6 * f.settle(3.6);
    p.face = f.B();
    over(p, PlumiGesture::hop, f.elapsed / duration(PlumiGesture::hop));
    p.sparkles = frac(f.t / 1.6);
}

void humming(PlumiPose& p, const Frame& f) {
    p.face = Face::calm();
    p.hug = true;
    if (f.reduceMotion) {
        p.hum = 0.3;
        return;
    }
    p.breathe = 0.3 * f.S(3.6);
    p.lean = 0.7 * f.S(3.0);
    p.hum = frac(f.t / 3);
    p.sag = 0.4 * f.settle(3.6);
}

void snoozed(PlumiPose& p, const Frame& f) {
    const double okay = duration(PlumiGesture::okay);
    // After the okay gesture the mood carries on as humming; with reduced motion it hums from the
    // start. This must come before any field is set, so that humming() works on an untouched pose.
    if (f.reduceMotion || f.elapsed >= okay) {
        humming(p, f);
        return;
    }
    p.face = Face::of(PlumiExpression::wink);
    p.gesture = PlumiGesture::okay;
    p.progress = f.elapsed / okay;
    p.sparkles = frac(f.elapsed / okay);
    p.breathe = 0;
    p.sag = 0.4 * f.settle(3.6);
}

void waiting(PlumiPose& p, const Frame& f) {
    p.keyboard = true;
    p.gesture = PlumiGesture::tap;
    if (f.reduceMotion) {
        p.lookY = 1;
        p.turn = {0, 0.45};
        p.progress = peak(PlumiGesture::tap);
        return;
    }
    // Typing, with a glance up that rises over 3.2 ... 3.4 s and falls over
    // 4.1 ... 4.3 s of every 4.5 s.
    const double c = std::fmod(f.elapsed, 4.5);
    // At c = 3.3, up is ease(0.5) = 0.5 and down is still 1, so the glance is 0.5. The product is
    // 1 from 3.4 to 4.1 and 0 outside 3.2 ... 4.3.
    const double up = ease((c - 3.2) / 0.2);
    const double down = 1 - ease((c - 4.1) / 0.2);
    const double glance = up * down;
    p.lookY = 1 - 1.2 * glance;
    p.turn = {0, 0.45 * (1 - glance)};
    // One tap starts every 1.25 s; the cap holds a finished tap at its end until the next begins.
    p.progress = std::min(std::fmod(f.elapsed, 1.25) / duration(PlumiGesture::tap), 1.0);
    p.breathe = 0.3 * f.S(3.6);
    p.sag = 0.4 * f.settle(3.6);
    if (f.blinking()) p.face = Face::blink();
    else if (glance > 0.5) p.face = f.glad();
    else p.face = Face::of(PlumiExpression::content);
}

void talking(PlumiPose& p, const Frame& f) {
    p.headset = true;
    if (f.reduceMotion) {
        p.talk = 0.55;
        p.breathe = 0.35 * 0.55;
        return;
    }
    // The faster sine peaks 4.6 times a second, and the slower one varies the height of those
    // peaks by a factor of 0.65 ... 1, so talk never exceeds 1.
    const double e = f.elapsed;
    // Two seconds of speech, then 0.7 s of pause.
    p.talk = std::fmod(e, 2.7) < 2.0
                 ? std::abs(std::sin(4.6 * pi * e)) * (0.65 + 0.35 * std::abs(std::sin(1.3 * pi * e)))
                 : 0;
    p.breathe = 0.35 * p.talk + 0.3 * f.S(3.6);
    p.face = f.B();
    p.sag = 0.4 * f.settle(3.6);
}

void pulled(PlumiPose& p, const Frame& f) {
    p.look = 0.9;
    p.pointer = true;
    if (f.reduceMotion) {
        p.face = Face::of(PlumiExpression::surprised);
        p.pull = pullAmount(f.elapsed, true);
        return;
    }
    p.face = f.blinking() ? Face::blink() : Face::of(PlumiExpression::surprised);
    p.breathe = 0.3 * f.S(3.6);
    p.pull = pullAmount(f.elapsed, false);
    p.sag = 0.4 * f.settle(3.6);
}

void nodding(PlumiPose& p, const Frame& f) {
    if (f.reduceMotion) {
        p.gesture = PlumiGesture::nod;
        p.progress = peak(PlumiGesture::nod);
        return;
    }
    p.breathe = 0.4 * f.S(3.6);
    p.sag = 0.6 * f.settle(3.6);
    p.face = f.B();
    over(p, PlumiGesture::nod, f.elapsed / duration(PlumiGesture::nod));
}

void sleeping(PlumiPose& p, const Frame& f) {
    p.face = Face::resting();
    if (f.reduceMotion) {
        p.breathe = 0.6;
        return;
    }
    p.breathe = 0.6 + 0.7 * f.S(6.0);
    p.zzz = frac(f.t / 4);
    p.sag = f.settle(6.0);
}

void blinkingMood(PlumiPose& p, const Frame& f) {
    p.showEyes = true;
    // The blinks begin after a 1 s lead-in. The third starts at u = 2.2 and lasts 0.5 s, which is
    // why the blinking phase ends at 2.7 and not after three full 1.1 s cycles.
    const double u = f.elapsed - 1.0;
    if (f.reduceMotion) {
        p.face = u >= 2.7 ? f.glad() : Face::of(PlumiExpression::content);
        return;
    }
    p.sag = 0.6 * f.settle(3.6);
    if (u < 0) {
        p.breathe = 0.4 * f.S(3.6);
        p.face = Face::of(PlumiExpression::content);
    } else if (u < 2.7) {
        // Three slow blinks, one every 1.1 s: closing over 0.12 s, shut for
        // 0.12 s, opening over 0.26 s.
        const double phi = std::fmod(u, 1.1);
        double closed;
        if (phi < 0.12) closed = ease(phi / 0.12);
        else if (phi < 0.24) closed = 1;
        else closed = 1 - ease((phi - 0.24) / 0.26);
        // ease() is held at 1 from phi = 0.5 on, so closed stays 0 and the lids stay open until
        // the next blink.
        p.lids = 1 - closed;
        p.face = Face::of(PlumiExpression::content);
        // Without eyes the whole body blinks.
        p.breathe = f.day.shows(RevealStep::eyes) ? 0.4 * f.S(3.6) : 2.4 * closed;
    } else {
        p.face = f.blinking() ? Face::blink() : f.glad();
        p.breathe = 0.4 * f.S(3.6);
    }
}

void stretching(PlumiPose& p, const Frame& f) {
    p.gesture = PlumiGesture::stretch;
    if (f.reduceMotion) {
        p.progress = peak(PlumiGesture::stretch);
        return;
    }
    p.progress = std::min(std::fmod(f.elapsed, 3.0) / duration(PlumiGesture::stretch), 1.0);
    p.face = f.B();
}

void sittingUp(PlumiPose& p, const Frame& f) {
    if (f.reduceMotion) {
        p.tall = 0.55;
        p.lookY = -0.2;
        p.turn = {0, -0.3};
        p.face = f.glad();
        return;
    }
    // From a slump of −0.4 up to 0.55 in one step per posture cue, each step
    // 0.5 s long with a little overshoot.
    const auto n = static_cast<int>(NudgeCopy::postureSteps.size());
    // Stands until the first step starts at 1.9 s, and throughout if there are no cues.
    double tall = -0.4;
    for (int i = 0; i < n; ++i) {
        // Steps start 1.3 s apart, at 1.9 s, 3.2 s and so on, so each 0.5 s rise is over before
        // the next begins. Each pass overwrites tall, which leaves the value of the latest step
        // begun.
        const double start = 1.3 * (i + 1) + 0.6;
        const double a = -0.4 + 0.95 * i / n;
        const double b = -0.4 + 0.95 * (i + 1) / n;
        const double q = std::min(2 * (f.elapsed - start), 1.0);
        if (!(q > 0)) break;
        const double m = q - 1;
        // The cubic is 0 at m = -1 and 1 at m = 0. In between it peaks near 1.1, about 0.29 s into
        // the step, so the rise overshoots by a tenth of its height and sinks back.
        tall = a + (b - a) * (1 + 2.7 * m * m * m + 1.7 * m * m);
    }
    p.tall = tall;
    // Rescales -0.4 ... 0.55 to 0 ... 1. The clamp keeps the last step's overshoot out of the gaze
    // and the turn.
    const double upright = clamp01((tall + 0.4) / 0.95);
    p.lookY = 0.6 - 0.8 * upright;
    p.turn = {0, 0.5 - 0.8 * upright};
    if (f.blinking()) p.face = Face::blink();
    else if (upright < 0.3) p.face = Face::of(PlumiExpression::sleepy);
    else if (upright >= 0.95) p.face = f.glad();
    else p.face = Face::of(PlumiExpression::content);
    p.breathe = 0.3 * f.S(3.6);
    p.sag = 0.4 * f.settle(3.6);
}

void breathing(PlumiPose& p, const Frame& f) {
    const double u = f.elapsed - 2.0;
    if (f.reduceMotion) {
        // The breaths are not shown, but the face still turns glad when they would end, 32 s into
        // the mood.
        p.face = u >= 30 ? f.glad() : Face::calm();
        return;
    }
    if (u < 0) {
        // Letting the air out before the first breath.
        p.face = Face::resting();
        // Falls from 0.4 to 0 in 2 s, meeting the first breath where it starts. The later pieces
        // join too: breathing in ends at 1, where breathing out begins, and that ends at 0.
        p.puff = 0.4 * (1 - ease(f.elapsed / 2));
    } else if (u < 30) {
        // Three breaths of 10 s: 4 s in, 6 s out.
        const double c = std::fmod(u, 10);
        if (c < 4) {
            p.face = Face::calm();
            p.puff = ease(c / 4);
        } else {
            p.face = Face::resting();
            p.puff = 1 - ease((c - 4) / 6);
        }
    } else {
        p.face = f.blinking() ? Face::blink() : f.glad();
        p.breathe = 0.3 * f.S(3.6);
    }
}

void gazing(PlumiPose& p, const Frame& f) {
    if (f.reduceMotion) {
        p.look = -1.1;
        p.lookY = -0.9;
        p.lean = -0.6;
        p.turn = {-1, -0.8};
        p.breathe = 0.2;
        return;
    }
    // One factor, rising evenly from 1.2 s to 1.8 s, drives gaze, lean and turn, so they move
    // together and arrive at the values of the reduced-motion pose.
    const double g = clamp01((f.elapsed - 1.2) / 0.6);
    p.look = -1.1 * g;
    p.lookY = -0.9 * g;
    p.lean = -0.6 * g;
    p.turn = {-g, -0.8 * g};
    p.breathe = 0.6 * f.S(5.2);
    p.sag = 0.8 * f.settle(5.2);
    // A slower blink of its own.
    p.face = std::fmod(f.t, 5.5) < 0.18 ? Face::blink() : Face::of(PlumiExpression::content);
}

}  // namespace

int idleOffset(const PlumiDay& day) {
    // The hash read as a signed number; the remainder takes its sign, and
    // its size is the offset.
    const auto h = static_cast<std::int64_t>(fnv1a(day.day));
    // The remainder is taken before abs(), because the smallest 64-bit number has no positive
    // counterpart. The result is 0 ... 96 and the same for the same day text.
    return static_cast<int>(std::abs(h % 97));
}

PlumiPose pose(PlumiMood mood, const PlumiDay& day, double t, double elapsed, bool reduceMotion, bool calm,
               const PlumiJelly& jelly) {
    const Frame f{day, t, elapsed, reduceMotion, jelly};
    PlumiPose p;
    // The default for moods that leave the lids alone; only blinkingMood() moves them, while the
    // other blinks swap the face.
    p.lids = 1;
    switch (mood) {
        case PlumiMood::idle: idle(p, f, calm); break;
        case PlumiMood::peek: peek(p, f); break;
        case PlumiMood::demonstrate: demonstrate(p, f); break;
        case PlumiMood::resting: resting(p, f); break;
        case PlumiMood::celebrate: celebrate(p, f); break;
        case PlumiMood::humming: humming(p, f); break;
        case PlumiMood::snoozed: snoozed(p, f); break;
        case PlumiMood::waiting: waiting(p, f); break;
        case PlumiMood::talking: talking(p, f); break;
        case PlumiMood::pulled: pulled(p, f); break;
        case PlumiMood::nodding: nodding(p, f); break;
        case PlumiMood::sleeping: sleeping(p, f); break;
        case PlumiMood::blinking: blinkingMood(p, f); break;
        case PlumiMood::stretching: stretching(p, f); break;
        case PlumiMood::sittingUp: sittingUp(p, f); break;
        case PlumiMood::breathing: breathing(p, f); break;
        case PlumiMood::gazing: gazing(p, f); break;
    }
    return p;
}

// Rises smoothly to 1 in 0.7 s, then sways between 0.82 and 1 every 1.6 s: 0.35 s gives 0.5, 0.7 s
// gives 1 and 1.5 s gives 0.82.
double pullAmount(double elapsed, bool reduceMotion) {
    if (reduceMotion) return 0.85;
    const double x = clamp01(elapsed / 0.7);
    const double rise = x * x * (3 - 2 * x);
    // Stays 0 during the rise, so the cosine begins at its top and the sway joins the rise without
    // a jump.
    const double late = std::max(elapsed - 0.7, 0.0);
    return rise * (0.82 + 0.18 * (0.5 + 0.5 * std::cos(2 * pi * late / 1.6)));
}

}  // namespace plumi::PlumiAnimator
