#pragma once

#include "Platform/View/View.hpp"

namespace plumi {

// The small round check of the welcome page's choices: a selected disc with
// a check when on, an empty well when off. Hidden from accessibility.
struct CheckBadge {
    bool on = false;

    static constexpr double size = 22;
    platform::View body() const;
};

}  // namespace plumi
