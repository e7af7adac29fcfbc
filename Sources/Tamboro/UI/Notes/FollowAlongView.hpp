#pragma once

// The pieces the nudge cards draw for their follow-alongs, each a pure
// function of the values it is given (the card passes the seconds since it
// appeared and redraws every frame).

#include <string>

#include "Platform/Path.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/App/Toast.hpp"

namespace plumi {

// The text column of a follow-along card: the title, one round mark per step
// that fills with a check when done, and a short status text.
struct FollowAlongView {
    std::string title;
    Toast::FollowAlong follow;
    double elapsed = 0;
    bool reduceMotion = false;

    platform::View body() const;

    // The status text at `elapsed`.
    std::string status() const;
    // Per mark: when it is done, and the ring's share while it runs (none
    // when no ring shows on it).
    struct Mark {
        double done = 0;
        std::string icon;  // shown while not done; empty for none
        std::optional<double> progress;
    };
    std::vector<Mark> marks() const;

    // The scale of a mark that became done `since` seconds ago (1 when not
    // done or with Reduce Motion): from 60 % to full size in 0.3 s with a
    // slight overshoot.
    static double pop(double since, bool done, bool reduceMotion);
    static platform::View mark(const Mark& mark, double elapsed, bool reduceMotion);
};

// The lid outlines: each covers up to 52 % of the rectangle from its edge.
platform::Path lidPath(const platform::Rect& rect, double shut, bool fromTop);
// A wavy water level `level` of the way up, its waves moved by `phase`.
platform::Path tidePath(const platform::Rect& rect, double level, double phase);

// Two lids closing over the whole card.
platform::View eyelids(double shut);
// The breathing tide behind the card.
platform::View tideFill(double level, double phase);
// The long string the posture card hangs from, and its knot.
platform::View hangingString();
platform::View stringKnot();

}  // namespace plumi
