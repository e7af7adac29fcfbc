#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"

namespace plumi {

// A note's time on screen: runs `done` once the seconds are up, holds while
// the pointer rests on the note, and on leaving goes on with what was left,
// but at least 2 s. A cancelled or released countdown never runs `done`.
class NoteCountdown {
public:
    // Starts at once.
    NoteCountdown(NoteDesk& desk, double seconds, std::function<void()> done);
    ~NoteCountdown();
    NoteCountdown(const NoteCountdown&) = delete;
    NoteCountdown& operator=(const NoteCountdown&) = delete;

    // Restarts the wait with `seconds` from now.
    void start(double seconds);
    void hover(bool inside);
    // Drops the current wait; `done` does not run for it.
    void cancel();

    Time leavesAt() const { return leavesAt_; }
    const std::optional<double>& heldWith() const { return heldWith_; }
    bool waiting() const { return waiting_; }

    static constexpr double leastAfterHover = 2;

private:
    NoteDesk& desk_;
    std::function<void()> done_;
    Time leavesAt_;
    std::optional<double> heldWith_;
    bool waiting_ = false;
    // Each wait carries its number; a task whose number is no longer current
    // was cancelled.
    std::uint64_t wait_ = 0;
    std::shared_ptr<NoteCountdown*> self_;
};

}  // namespace plumi
