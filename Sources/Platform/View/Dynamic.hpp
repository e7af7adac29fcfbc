#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewFunction.hpp"

namespace plumi::platform {

// Whether a reader, made again in a later frame, would make the same content.
enum class FrameReading {
    // It reads the frame's time or what changes with it: a later frame that
    // makes again what animates inside it makes it again from the reader.
    perFrame,
    // Apart from the first frame's time (to start something it keeps), it
    // reads only what stays through frames: a later frame makes again only
    // what animates inside it.
    sameEveryFrame,
};

// A view made from the environment it lands in (the colour scheme, the
// frame's time, the host's per-view state ...).
class EnvironmentReader : public View {
public:
    explicit EnvironmentReader(ViewFunction<View(const Environment&)> content,
                               FrameReading reading = FrameReading::perFrame);
};

struct TimelineDetails {
    double minimumInterval = 1.0 / 60;  // seconds between frames at most this often
    bool paused = false;
    // When set, the content changes only in steps `minimumInterval` apart,
    // counted from this instant: it gets the time of the last step, and the
    // window redraws it only when a step comes (what moves inside it on its
    // own, being views that animate themselves, still moves every frame).
    std::optional<Time> steppedFrom;
    // For a stepped timeline: how many steps from the given one its content
    // would look the same (1 or more), so the window waits that long for
    // its next frame. None asks for every step.
    std::function<int(Time step)> stepsUnchanged;
    // The content reads no time (only what changes when those steps are
    // over), so it shows exactly the same through them: a frame drawn
    // earlier for something else keeps it as it is instead of making it again.
    bool unchangedExactly = false;
    // For content that also reads something outside the layout (where the
    // pointer is), a count of that thing's changes: the steps ahead look
    // as planned only while it stays what it was when they were planned.
    std::function<std::uint64_t()> outsideChanges;
    // For content that reads no time but may show its change a little
    // late (what it reads changes at about a known time): how many steps
    // from the given one it surely looks the same, at most stepsUnchanged's.
    // A frame drawn for something else from then on makes it again, so the
    // change rides along with that frame; the timeline's own frame still
    // comes only after stepsUnchanged. None: the two are the same.
    std::function<int(Time step)> stepsSurelyUnchanged;
};

// For a stepped timeline, how many steps from `steppedFrom` the time `at`
// lies (the step it shows is that many intervals on); none when the
// timeline does not step or `at` is no time.
std::optional<double> timelineStepsTo(const TimelineDetails& timeline, Time at);

// A view redrawn for every frame while not paused. The content gets the
// frame's time, or the fixed clock's `now` when one is set.
class TimelineView : public View {
public:
    TimelineView(TimelineDetails details, ViewFunction<View(Time)> content);
};

// A view made from the size it is offered: it takes the whole proposal
// (10 by 10 when none is given) and lays its content out at its top left.
class GeometryReader : public View {
public:
    explicit GeometryReader(ViewFunction<View(Size)> content);
};

}  // namespace plumi::platform
