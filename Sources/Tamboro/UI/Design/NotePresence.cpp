/*
 * Holds a note's times and passes them, bundled afresh at each call, to NoteTimes, which works out
 * the pose and the end of the motion.
 */
#include "Tamboro/UI/Design/NotePresence.hpp"

namespace plumi {

NotePresence::NotePresence(Time arrived, bool covering, NoteEntrance entrance, std::optional<Time> left)
    : arrived_(arrived), covering_(covering), entrance_(entrance), left_(changes_, "left", left) {}

void NotePresence::leave(Time at) {
    if (!left_.get()) left_.set(at);
}

NotePose NotePresence::pose(std::optional<Time> at, bool reduceMotion) const { return times().pose(at, reduceMotion); }

Time NotePresence::movingUntil() const { return times().movingUntil(); }

}  // namespace plumi
