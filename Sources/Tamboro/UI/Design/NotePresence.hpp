#pragma once

#include <optional>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Motion/NotePose.hpp"
#include "Tamboro/App/Observed.hpp"

namespace plumi {

// One shown note's arrival and leave, from which its pose at any moment
// follows. Only `left` changes after creation; observers hear of it only
// when it really changes. Main thread only.
class NotePresence {
public:
    NotePresence(Time arrived, bool covering, NoteEntrance entrance, std::optional<Time> left = std::nullopt);
    NotePresence(const NotePresence&) = delete;
    NotePresence& operator=(const NotePresence&) = delete;

    Time arrived() const { return arrived_; }
    bool covering() const { return covering_; }
    NoteEntrance entrance() const { return entrance_; }
    const std::optional<Time>& left() const { return left_.get(); }
    // Stages a leave (or takes it back); notifies only on a change.
    void setLeft(std::optional<Time> left) { left_.set(left); }
    // Starts the leave at `at` unless it has started already: the first wins.
    void leave(Time at);

    NotePose pose(std::optional<Time> at, bool reduceMotion) const;
    Time movingUntil() const;

    ChangeRegistrar& changes() { return changes_; }

private:
    NoteTimes times() const { return {arrived_, covering_, entrance_, left_.get()}; }

    Time arrived_;
    bool covering_;
    NoteEntrance entrance_;
    ChangeRegistrar changes_;
    Observed<std::optional<Time>> left_;
};

}  // namespace plumi
