/*
 * Works out a card's pose from the seconds since it arrived and since it began to leave, keeping
 * nothing between frames. Feel::now is settled first, with its own way in and out; the other feels
 * differ only in how they arrive and share NotePose::leaving once gone reaches 0.
 */
#include "Tamboro/Tools/Clips/MotionFeel.hpp"

#include <algorithm>

#include "Tamboro/Tools/Clips/ClipCurves.hpp"

namespace plumi::MotionClips {

using namespace clipcurves;

namespace {

// Opaque after 0.05 s, three frames at 60 a second; the clamp holds times before the arrival at 0.
double quickFade(double t) { return std::clamp(t / 0.05, 0.0, 1.0); }

}  // namespace

NotePose pose(Feel feel, double t, double gone) {
    if (feel == Feel::now) {
        // A plain fade and scale, on the way out as on the way in.
        return NotePose{
            .scale = 0.9 + 0.1 * spring(0.34, 0.66, t),
            .air = 0,
            .opacity = gone >= 0 ? 1 - ease(gone / 0.2) : ease(4 * t),
            .plumi = 1,
        };
    }
    if (gone >= 0) return NotePose::leaving(gone, NoteEntrance::slap, false);
    switch (feel) {
        case Feel::slap: {
            // Once the spring passes 1.25 the max holds the air at -1.5: at s1 = 1.3 the formula
            // alone would give -1.8.
            const double s1 = spring(0.38, 0.62, t);
            return NotePose{.scale = 1 + 0.04 * (1 - s1),
                            .air = std::max(6 * (1 - s1), -1.5),
                            .opacity = quickFade(t),
                            .plumi = 0.8 + 0.2 * spring(0.34, 0.48, t - 0.07)};
        }
        case Feel::settle: {
            const double s = spring(0.3, 0.86, t);
            return NotePose{.scale = 1 + 0.04 * (1 - s),
                            .air = 6 * (1 - s),
                            .opacity = quickFade(t),
                            .plumi = 0.9 + 0.1 * spring(0.3, 0.86, t - 0.07)};
        }
        // Pop takes the return below the switch; now has already returned above.
        case Feel::pop:
        case Feel::now: break;
    }
    return NotePose{.scale = 0.82 + 0.18 * spring(0.34, 0.48, t),
                    .air = 0,
                    .opacity = quickFade(t),
                    .plumi = 0.8 + 0.2 * spring(0.34, 0.48, t - 0.07)};
}

}  // namespace plumi::MotionClips
