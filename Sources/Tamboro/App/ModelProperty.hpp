#pragma once

#include <cstdint>

#include "Tamboro/App/Observed.hpp"

namespace plumi {

// The app model's observable properties, as its listeners hear of them. A
// listener that sorts them does so in a switch without a default, so a new
// property must be placed before the code builds.
enum class ModelProperty : std::uint8_t {
    settings,
    life,
    history,  // a break was recorded
    now,
    phase,
    secondsUntilBreak,
    upcomingKind,
    hold,
    typingHoldEnds,
    dragging,
    typingNow,
    snoozesRemaining,
    canSnooze,
    longestStretchToday,
    ignoringSmartPause,
    rawSmartActivity,
    canIgnoreSmartPause,
    liveShare,
    overdue,
    breatherAfter,
    nodUntil,
    okayUntil,
    today,
    headsUpVisible,
    breakScreen,
    breakTitle,
    breakSubtitle,
    readingUntil,
    celebrateUntil,
    detectorStatus,
    loginItemError,
    menuBarShowsText,
    breakHint,
    revealToken,
    settingsTurn,
};

using ModelChanges = Changes<ModelProperty>;
template <class T>
using ModelObserved = Observed<T, ModelProperty>;

}  // namespace plumi
