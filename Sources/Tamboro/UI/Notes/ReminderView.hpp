#pragma once

#include <functional>
#include <memory>

#include "Platform/View/View.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Motion/NotePose.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/Notes/NudgeReach.hpp"

namespace plumi {

// A nudge card: the day's mascot beside the title or the follow-along strip,
// played on a frame timeline. The blink card closes lids over itself, the
// breath card fills with a tide, the posture card hangs on a long string and
// sits up step by step; the close button shows once the pointer reaches the
// card. 340 x 146 points at scale 1, the card itself 330 x 102 at the bottom.
struct ReminderView {
    Toast toast;
    PlumiDay day;
    double scale = 1;
    std::shared_ptr<NudgeReach> reach;  // none: no close button
    std::function<void()> onClose = [] {};
    // When the card appeared; the follow-along runs from here unless a fixed
    // clock in the environment says otherwise.
    Time appeared;
    std::shared_ptr<PlumiViewState> plumi;

    platform::View body() const;
    // The card at `t` seconds after it appeared.
    platform::View card(double t, Time date, bool reduceMotion, const NotePose& notePose) const;

    static constexpr double width = 340;
    static constexpr double height = 146;
};

}  // namespace plumi
