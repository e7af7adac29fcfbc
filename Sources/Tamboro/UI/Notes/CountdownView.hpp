#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

// What one pill remembers while it shows: whether it has said that the
// break waits (the mascot then idles instead of peeking), and when that
// message last came or went (its block fades in from there).
struct PillMemory {
    bool typedAlong = false;
    std::optional<bool> waits;
    Time changed{-63113904000.0};

    // Tells the memory what the pill says at `now`.
    void observe(bool waitsNow, Time now);
};

// What the pill's message depends on.
struct PillFacts {
    std::optional<HoldReason> hold;
    double secondsUntilBreak = 0;
    std::optional<double> typingHoldLeft;
    bool typingNow = false;

    static PillFacts of(const NotesModel& model);
};

// The pill's content: the day's mascot beside "Quick break in" over the
// seconds left, or "Break waits" over "finish typing" while a typing hold
// lets the user finish.
struct CountdownView {
    NotesModel* model = nullptr;
    std::shared_ptr<PillMemory> memory = std::make_shared<PillMemory>();
    std::shared_ptr<PlumiViewState> plumi;

    platform::View body() const;

    // Whether the pill says that the break waits.
    static bool waitsForTyping(const PillFacts& facts);
    static bool waitsForTyping(const NotesModel& model) { return waitsForTyping(PillFacts::of(model)); }
    // The whole seconds shown, rounded up.
    static std::int64_t secondsLeft(const PillFacts& facts);

    static constexpr double pillHeight = 56;
};

}  // namespace plumi
