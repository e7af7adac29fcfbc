#pragma once

// The app's own copy.

#include <map>
#include <string>

#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi::Copy {

struct Arrival {
    std::string title;
    std::string line;
    friend bool operator==(const Arrival&, const Arrival&) = default;
};

// The title and line that greet a day's new Plumi. The title depends on the
// day key alone; the line on the flavor.
Arrival arrival(const PlumiDay& day);

// The first sentence of the arrival line for each everyday flavor; the special
// flavors have none.
const std::map<PlumiBase, std::string>& arrivals();

}  // namespace plumi::Copy
