#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

class CrewModel;

// The story of the chosen day: its Plumi, date, break line, character line
// and the "How it grew" checklist. Read-only.
struct StoryPanel {
    const CrewModel* model = nullptr;
    std::optional<PlumiDay> day;
    bool wide = true;
    bool calm = false;
    bool periodIsEmpty = false;
    // Where the live mascot keeps its animation between frames, by a key
    // naming the day and the mood; none starts it afresh at every frame.
    std::function<std::shared_ptr<PlumiViewState>(const std::string&)> mascotState;

    platform::View about(const PlumiDay& day, const DaySummary& summary) const;
    platform::View grew(const PlumiDay& day, int columns) const;
    platform::View view() const;
};

}  // namespace plumi
