#pragma once

#include <array>
#include <optional>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// How a floating note arrives and leaves.
enum class NoteEntrance {
    slap,    // springs into place with a visible overshoot
    settle,  // the same with a calmer spring
    eye,     // opens and closes vertically like an eye
    hang,    // only fades in
};

inline constexpr std::array allNoteEntrances{NoteEntrance::slap, NoteEntrance::settle, NoteEntrance::eye,
                                             NoteEntrance::hang};

// What a note looks like in one frame.
struct NotePose {
    double scale = 1;    // uniform scale of the note
    double air = 0;      // lift off the screen, handed to the stickers inside
    double opacity = 1;  // of the whole note
    double tilt = 0;     // rotation, degrees
    double drop = 0;     // vertical offset, negative is up (notes that hang from the top)
    double plumi = 1;    // scale of the note's mascot, grown from its bottom edge
    double squash = 1;   // vertical scale of the note
    double shut = 0;     // how far the content is closed like an eyelid, 0 open to 1 shut

    static constexpr NotePose rest() { return {}; }

    // The pose `t` seconds after arrival. A covering note takes the place of
    // one that stood there a moment ago and does not fade in.
    static NotePose arriving(double t, bool covering, NoteEntrance entrance, bool reduceMotion);
    // The pose `t` seconds after the leave began.
    static NotePose leaving(double t, NoteEntrance entrance, bool reduceMotion);

    friend bool operator==(const NotePose&, const NotePose&) = default;
};

// Seconds after arrival from which a staying note is at rest.
double arrivalDuration(NoteEntrance entrance);
// Seconds a leave lasts.
double leaveDuration(NoteEntrance entrance);

// One shown note's times, from which its pose at any moment follows.
struct NoteTimes {
    Time arrived;
    bool covering = false;
    NoteEntrance entrance = NoteEntrance::slap;
    std::optional<Time> left;  // when it started to leave

    // The pose at `at`; without a moment, the pose at rest long after (a
    // staying note at rest, a leaving one fully gone). Before arrival the note
    // is not yet visible (the rest pose at opacity 0).
    NotePose pose(std::optional<Time> at, bool reduceMotion) const;
    // When the current motion ends: the end of the leave while leaving, else
    // the end of the arrival.
    Time movingUntil() const;
};

}  // namespace plumi
