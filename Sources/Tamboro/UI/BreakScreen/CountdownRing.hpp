#pragma once

#include <string>

#include "Platform/Path.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// The round countdown of a running break: a disc with a rim, a track and a
// progress arc from the top, clockwise, with the time left inside. It fills
// the frame its host gives it.
struct CountdownRing {
    double progress = 0;  // 0 just started ... 1 over; the host clamps it
    std::string label;    // the time left, as the host formats it

    // The arc for a ring drawn in `size`: empty at 0, a full circle at 1.
    static platform::Path arc(double progress, platform::Size size);
    static constexpr double trackInset = 11;
    static constexpr double trackWidth = 6;

    platform::View view() const;

private:
    // The disc, rim, track and an arc of `progress`.
    static platform::View arcs(double progress);
};

// The dotted page texture: dots 2.4 points across, `spacing` apart, the first
// half a spacing in from the top left.
platform::View DotGrid(double spacing, platform::ViewColor color);

}  // namespace plumi
