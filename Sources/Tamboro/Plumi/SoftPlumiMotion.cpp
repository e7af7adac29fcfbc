/*
 * Turns a gesture and its progress into one Motion of offsets, scales and angles for the body,
 * paws and face. motion() clamps the progress, swaps gestures that need paws for the still one
 * while the paws are hidden, and packs what is left into a Beat. One small function per gesture
 * then starts from the rest values of Motion and overwrites the fields it needs, mostly from
 * keyframe tables read through Beat::at. Nothing is kept between calls.
 */
#include "Tamboro/Plumi/SoftPlumiMotion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

namespace plumi::SoftPlumi {
namespace {

using Key = std::pair<double, double>;

// Each table lists (time, value) keys with times rising from 0 to 1, as track relies on. First and
// last values agree, so a gesture can begin and end at rest; the exception is Sa, which ends a
// full turn later at 360. This first table is the shared envelope: up by 0.2, held at 1 until
// 0.75, then back to 0.
constexpr std::array<Key, 4> E{{{0, 0}, {0.2, 1}, {0.75, 1}, {1, 0}}};
constexpr std::array<Key, 8> Wv{
    {{0, 0}, {0.22, 0}, {0.32, -18}, {0.42, 18}, {0.52, -18}, {0.62, 18}, {0.72, 0}, {1, 0}}};
// Low and wide at 0.18, just before Hl leaves 0 at 0.2, and again at 0.77, just after Hl is back
// at 0.75, so the squashes frame the leap. Retime these three tables together.
constexpr std::array<Key, 6> Hy{{{0, 1}, {0.18, 0.82}, {0.35, 1.08}, {0.6, 1.04}, {0.77, 0.82}, {1, 1}}};
constexpr std::array<Key, 6> Hx{{{0, 1}, {0.18, 1.1}, {0.35, 0.97}, {0.6, 0.98}, {0.77, 1.12}, {1, 1}}};
constexpr std::array<Key, 6> Hl{{{0, 0}, {0.2, 0}, {0.42, -37}, {0.57, -34}, {0.75, 0}, {1, 0}}};
constexpr std::array<Key, 4> Bw{{{0, 0}, {0.35, 1}, {0.65, 1}, {1, 0}}};
constexpr std::array<Key, 4> Sw{{{0, 0}, {0.28, -1}, {0.65, 1}, {1, 0}}};
constexpr std::array<Key, 6> Pk{{{0, 0}, {0.35, 0}, {0.55, 1}, {0.7, 1}, {0.83, 0}, {1, 0}}};
constexpr std::array<Key, 4> St{{{0, 0}, {0.3, 1}, {0.7, 1}, {1, 0}}};
constexpr std::array<Key, 6> Td{{{0, 0}, {0.25, -13}, {0.4, 8}, {0.56, -5}, {0.7, 0}, {1, 0}}};
constexpr std::array<Key, 4> By{{{0, 1}, {0.14, 0.85}, {0.32, 0.86}, {1, 1}}};
constexpr std::array<Key, 4> Bx{{{0, 1}, {0.14, 1.12}, {0.32, 1.11}, {1, 1}}};
constexpr std::array<Key, 4> Bf{{{0, 0}, {0.14, 4}, {0.32, 4}, {1, 0}}};
constexpr std::array<Key, 4> Bl{{{0, 0}, {0.2, 1}, {0.6, 1}, {1, 0}}};
constexpr std::array<Key, 4> Br{{{0, 0}, {0.2, 1}, {0.6, 1}, {1, 0}}};
constexpr std::array<Key, 4> Gg{{{0, 0}, {0.12, 1}, {0.8, 1}, {1, 0}}};
constexpr std::array<Key, 4> Ok{{{0, 0}, {0.18, 1}, {0.75, 1}, {1, 0}}};
constexpr std::array<Key, 7> Op{{{0, 0}, {0.25, 0}, {0.35, 1}, {0.45, 0}, {0.55, 1}, {0.65, 0}, {1, 0}}};
constexpr std::array<Key, 6> Nd{{{0, 0}, {0.18, 1}, {0.36, 0.15}, {0.54, 0.8}, {0.74, 0}, {1, 0}}};
constexpr std::array<Key, 6> Sy{{{0, 1}, {0.15, 0.84}, {0.3, 1.06}, {0.72, 1.02}, {0.84, 0.86}, {1, 1}}};
constexpr std::array<Key, 6> Sx{{{0, 1}, {0.15, 1.1}, {0.3, 0.96}, {0.72, 0.98}, {0.84, 1.1}, {1, 1}}};
constexpr std::array<Key, 6> Sl{{{0, 0}, {0.22, 0}, {0.45, -46}, {0.62, -40}, {0.8, 0}, {1, 0}}};
// The turn runs from 0.25 to 0.72, inside the lift of Sl (0.22 to 0.8), so the body turns only
// while it is off the ground.
constexpr std::array<Key, 4> Sa{{{0, 0}, {0.25, 0}, {0.72, 360}, {1, 360}}};
constexpr std::array<Key, 7> Fa{{{0, 0}, {0.2, -8}, {0.36, 62}, {0.58, 60}, {0.74, -12}, {0.86, 5}, {1, 0}}};
constexpr std::array<Key, 5> Fy{{{0, 1}, {0.36, 0.94}, {0.6, 0.94}, {0.74, 1.05}, {1, 1}}};
constexpr std::array<Key, 4> Dz{{{0, 0}, {0.12, 1}, {0.7, 1}, {1, 0}}};

constexpr double pi = std::numbers::pi;

double radians(double degrees) { return degrees * pi / 180; }

// The keyframes at p (0...1): a smoothstep between neighbouring keys.
double track(std::span<const Key> keys, double p) {
    // The first key at or after p closes the segment. With E and p = 0.05 that is the key at 0.2:
    // u is 0.25 and the smoothstep gives 0.15625, which is also the result as the values run from
    // 0 to 1.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (p <= keys[i].first) {
            const double t0 = keys[i - 1].first, t1 = keys[i].first;
            const double u = t0 >= t1 ? 1.0 : (p - t0) / (t1 - t0);
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * (u * u * (3 - 2 * u));
        }
    }
    // Past the last key its value holds. The span must contain at least one key.
    return keys.back().second;
}

// motion() plays these as still while the paws are hidden, so their functions move the paws
// without testing b.paws. A new gesture that moves the paws must be listed here or test it itself.
bool needsPawsToPlay(PlumiGesture g) {
    switch (g) {
        case PlumiGesture::wave:
        case PlumiGesture::hop:
        case PlumiGesture::bow:
        case PlumiGesture::sway:
        case PlumiGesture::peek:
        case PlumiGesture::stretch:
        case PlumiGesture::tidy: return true;
        default: return false;
    }
}

// One moment of a gesture: its progress, the envelope most gestures ride
// on, and what of the day shows.
struct Beat {
    double p;
    double e;
    bool paws;
    std::int64_t revealed;

    // The keyframes at this progress.
    double at(std::span<const Key> keys) const { return track(keys, p); }
};

Motion stillMotion(const Beat& b) {
    Motion m;
    m.scaleX = 1 + 0.05 * b.e;
    m.scaleY = 1 - 0.05 * b.e;
    return m;
}

Motion waveMotion(const Beat& b) {
    Motion m;
    // At full envelope the angle is -55 plus the swing, so it runs between -73 and -37.
    m.rightAngle = 110 + b.e * (b.at(Wv) - 165);
    m.rightOut = b.e;
    m.faceDrop = -2 * b.e;
    return m;
}

Motion hopMotion(const Beat& b) {
    Motion m;
    m.bodyY = b.at(Hl);
    m.scaleX = b.at(Hx);
    m.scaleY = b.at(Hy);
    m.leftAngle = m.rightAngle = 110 - 122 * b.e;
    m.leftOut = m.rightOut = b.e;
    return m;
}

Motion bowMotion(const Beat& b) {
    Motion m;
    const double bw = b.at(Bw);
    m.scaleX = 1 + 0.07 * bw;
    m.scaleY = 1 - 0.24 * bw;
    m.leftAngle = m.rightAngle = 110 + 25 * bw;
    m.faceDrop = 10 * bw;
    m.eyesClosed = bw > 0.25;
    return m;
}

Motion swayMotion(const Beat& b) {
    Motion m;
    const double sw = b.at(Sw);
    m.bodyX = 9 * sw;
    m.tilt = 8 * sw;
    // At full envelope both paws sit at 35 degrees and part with the sway: sw = 1 puts the left at
    // 47 and the right at 23, sw = -1 the reverse.
    m.leftAngle = 110 + b.e * (12 * sw - 75);
    m.rightAngle = 110 - b.e * (75 + 12 * sw);
    m.leftOut = m.rightOut = 0.6 * b.e;
    m.eyesClosed = b.e > 0.4;
    return m;
}

Motion peekMotion(const Beat& b) {
    Motion m;
    const double pk = b.at(Pk);
    m.bodyX = 11 * pk;
    m.scaleY = 1 - 0.2 * b.e + 0.08 * pk;
    m.tilt = -5 * pk;
    m.leftAngle = 110 + 15 * b.e;
    m.rightAngle = 110 + b.e * (15 - 95 * pk);
    m.rightOut = 0.6 * b.e * pk;
    m.faceDrop = 7 * b.e;
    m.eyeShift = 9 * pk;
    // Closed while ducked and open once pk reaches 0.25, so the eyes open as the body leans out.
    m.eyesClosed = b.e > 0.35 && pk < 0.25;
    return m;
}

Motion stretchMotion(const Beat& b) {
    Motion m;
    const double st = b.at(St);
    m.scaleX = 1 - 0.06 * st;
    m.scaleY = 1 + 0.11 * st;
    m.leftAngle = m.rightAngle = 110 - 182 * st;
    m.leftOut = m.rightOut = st;
    m.eyesClosed = st > 0.3;
    return m;
}

Motion tidyMotion(const Beat& b) {
    Motion m;
    const double td = b.at(Td);
    m.scaleX = 1 + 0.025 * b.e;
    m.scaleY = 1 - 0.025 * b.e;
    m.tilt = 0.4 * td;
    m.leftAngle = 110 - 10 * b.e;
    m.rightAngle = 110 + b.e * (td - 5);
    m.eyeShift = 4 * b.e;
    m.accessoryTilt = b.revealed >= 5 ? td : 0;
    return m;
}

Motion boopMotion(const Beat& b) {
    Motion m;
    m.scaleX = b.at(Bx);
    m.scaleY = b.at(By);
    m.faceDrop = b.at(Bf);
    if (b.paws) {
        const double bl = b.at(Bl), br = b.at(Br);
        m.leftAngle = 110 - 135 * bl;
        m.rightAngle = 110 - 135 * br;
        m.leftOut = 0.6 * bl;
        m.rightOut = 0.6 * br;
    }
    return m;
}

Motion giggleMotion(const Beat& b) {
    Motion m;
    const double g = std::sin(9 * pi * b.p) * b.at(Gg);
    m.bodyX = 3 * g;
    m.tilt = 5 * g;
    m.scaleX = 1 + 0.04 * b.e;
    m.scaleY = 1 - 0.05 * b.e + 0.03 * std::abs(g);
    if (b.paws) m.leftAngle = m.rightAngle = 110 + 50 * b.e;
    return m;
}

Motion dizzyMotion(const Beat& b) {
    Motion m;
    const double phi = 6 * pi * b.p;
    const double dz = b.at(Dz);
    // The cosine is 1 at p = 0; without the dz factor the body would jump 8 units aside at the
    // start.
    m.bodyX = 8 * std::cos(phi) * dz;
    m.bodyY = -3 * std::abs(std::sin(phi)) * dz;
    m.tilt = 7 * std::sin(phi) * dz;
    m.faceDrop = 2 * dz;
    if (b.paws) {
        m.leftAngle = 110 + dz * (25 * std::sin(phi) - 70);
        m.rightAngle = 110 - dz * (70 + 25 * std::sin(phi));
        m.leftOut = m.rightOut = 0.5 * dz;
    }
    return m;
}

Motion okayMotion(const Beat& b) {
    Motion m;
    const double ok = b.at(Ok), op = b.at(Op);
    m.scaleY = 1 - 0.04 * ok - 0.03 * op;
    m.tilt = -3 * ok;
    m.faceDrop = 3 * op - 2 * ok;
    if (b.paws) {
        m.rightAngle = 110 - ok * (190 + 14 * op);
        m.rightOut = 0.9 * ok;
    }
    return m;
}

Motion tapMotion(const Beat& b) {
    Motion m;
    // Progress splits into four taps, with f running from 0 to 1 in each. s is 0 at the
    // boundaries, so the paws swap roles there without a jump. At p = 0.375, q is 1.5, whole is
    // odd and s is 1: the left paw is at 146 degrees and 4 up, the right at 166 and 3 down.
    const double q = 4 * b.p;
    const double whole = std::floor(q);
    const double f = q - whole;
    const double s = std::sin(pi * f);
    const bool even = std::fmod(whole, 2.0) == 0;
    const double d = even ? 1 : -1;
    m.scaleX = 1 + 0.008 * s;
    m.scaleY = 1 - 0.02 * s;
    if (b.paws) {
        // The tuck holds from the first moment to the last, so with paws showing this gesture,
        // unlike the others, does not begin and end at the rest values.
        m.leftIn = m.rightIn = 1;
        m.leftAngle = 156 + 10 * d * s;
        m.rightAngle = 156 - 10 * d * s;
        m.leftDrop = even ? 3 * s : -4 * s;
        m.rightDrop = even ? -4 * s : 3 * s;
    }
    return m;
}

Motion spinMotion(const Beat& b) {
    Motion m;
    // The remainder turns the final 360 into 0, so the tilt ends at its rest value.
    const double a = std::fmod(b.at(Sa), 360.0);
    // The tilt turns about the base point, so these offsets carry the base point round a centre 65
    // units above it, and that centre moves only with the lift Sl. At a = 180 the base is 130
    // units up, plus the lift, with the body upside down beneath it.
    m.bodyX = -65 * std::sin(radians(a));
    m.bodyY = b.at(Sl) - 65 * (1 - std::cos(radians(a)));
    m.scaleX = b.at(Sx);
    m.scaleY = b.at(Sy);
    m.tilt = a;
    m.eyesClosed = 20 < a && a < 340;
    if (b.paws) {
        m.leftAngle = m.rightAngle = 110 - 150 * b.e;
        m.leftOut = m.rightOut = b.e;
    }
    return m;
}

Motion flopMotion(const Beat& b) {
    Motion m;
    const double a = b.at(Fa);
    // The body tips over a pivot 80 units to the side it leans towards. Changing sides at a = 0
    // makes no jump, as both offsets are 0 there. At a = 62 the tipping gives 42.4 across and 70.6
    // up; the extra term slides the body back by 28, leaving 14.4 across.
    const double sigma = a >= 0 ? 80 : -80;
    m.bodyX = sigma * (1 - std::cos(radians(a))) - 28 * std::max(a / 62, 0.0);
    m.bodyY = -sigma * std::sin(radians(a));
    m.scaleY = b.at(Fy);
    m.tilt = a;
    m.eyesClosed = a > 40;
    if (b.paws) {
        m.leftAngle = 110 - 140 * b.e;
        m.rightAngle = 110 + 40 * b.e;
        m.leftOut = b.e;
    }
    return m;
}

Motion nodMotion(const Beat& b) {
    Motion m;
    const double nd = b.at(Nd);
    m.scaleX = 1 + 0.025 * nd;
    m.scaleY = 1 - 0.05 * nd;
    m.faceDrop = 9 * nd;
    // The two dips reach 1 and 0.8 with 0.15 between them, so the eyes close on both and open in
    // the middle.
    m.eyesClosed = nd > 0.55;
    return m;
}

}  // namespace

Motion motion(PlumiGesture gesture, double progress, const PlumiTraits& traits, std::int64_t revealed) {
    (void)traits;
    // NaN is caught first, as std::clamp would pass it on and track would then answer with the
    // last key.
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    const bool paws = revealed >= 3;
    if (needsPawsToPlay(gesture) && !paws) gesture = PlumiGesture::still;
    const Beat beat{.p = p, .e = track(E, p), .paws = paws, .revealed = revealed};
    switch (gesture) {
        case PlumiGesture::still: return stillMotion(beat);
        case PlumiGesture::wave: return waveMotion(beat);
        case PlumiGesture::hop: return hopMotion(beat);
        case PlumiGesture::bow: return bowMotion(beat);
        case PlumiGesture::sway: return swayMotion(beat);
        case PlumiGesture::peek: return peekMotion(beat);
        case PlumiGesture::stretch: return stretchMotion(beat);
        case PlumiGesture::tidy: return tidyMotion(beat);
        case PlumiGesture::boop: return boopMotion(beat);
        case PlumiGesture::giggle: return giggleMotion(beat);
        case PlumiGesture::dizzy: return dizzyMotion(beat);
        case PlumiGesture::okay: return okayMotion(beat);
        case PlumiGesture::tap: return tapMotion(beat);
        case PlumiGesture::spin: return spinMotion(beat);
        case PlumiGesture::flop: return flopMotion(beat);
        case PlumiGesture::nod: return nodMotion(beat);
    }
    // Reached only for a gesture value that no case names; it gives the rest pose.
    return Motion{};
}

}  // namespace plumi::SoftPlumi
