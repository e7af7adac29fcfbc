#pragma once

#include "Platform/View/View.hpp"

namespace plumi {

// The not-yet-met mascot: a dark silhouette of a special flavor's body with
// a question mark, filling the frame it is given.
struct MysteryPlumi {
    platform::View view() const;
};

}  // namespace plumi
