#pragma once

#include "Platform/View/View.hpp"

namespace plumi::promo {

// The light ground of most staged scenes: paper with a faint dot grid.
struct PaperBackdrop {
    platform::View view() const;
};

// The windows' dark page ground blown up `scale` times from its top-left
// corner, still filling the space offered. Always dark, whatever the
// surrounding scheme.
struct ChalkBackdrop {
    double scale = 1;
    platform::View view() const;
};

}  // namespace plumi::promo
