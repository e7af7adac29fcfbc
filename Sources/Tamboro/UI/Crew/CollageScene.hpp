#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"
#include "Tamboro/UI/Crew/Shelf.hpp"
#include "Tamboro/UI/Crew/ShelfPicture.hpp"

namespace plumi {

// The drawn shelf with each day's Plumi in its cubby, the day labels and the
// ring around the chosen day. Keeps no state: every pick leaves through
// `onSelect`. Fills the width it is offered at the design's aspect ratio.
struct CollageScene {
    Recap recap;
    CrewReactions reactions;
    std::optional<std::string> selected;
    bool animated = false;
    bool calm = false;
    std::function<void(const PlumiDay&)> onSelect;
    // Today and "not yet" are read against these.
    Time now;
    Calendar calendar;
    // Where live mascots keep their animation state, by day key; none gives
    // each frame a fresh state (fine under a fixed clock).
    std::function<std::shared_ptr<PlumiViewState>(const std::string&)> mascotState;
    // Where a live page keeps its backdrop's picture between frames; none
    // draws the backdrop anew each time.
    std::shared_ptr<ShelfPicture> backdrop;

    Shelf shelf() const { return Shelf(recap, calendar); }
    std::optional<Shelf::Cell> chosenCell() const;
    platform::View cellView(const Shelf::Cell& cell, double scale) const;
    platform::View plaque(const std::string& text, bool chosen) const;
    platform::View view() const;

    // Control id of a day's mascot button, label and plaque.
    static std::string cellId(const std::string& dayKey) { return "crew.cell." + dayKey; }
};

}  // namespace plumi
