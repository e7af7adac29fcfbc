#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/Plumi/JellyMemory.hpp"
#include "Tamboro/Plumi/PlumiViewAccessibility.hpp"
#include "Tamboro/Plumi/PlumiViewAnchor.hpp"
#include "Tamboro/Plumi/PlumiViewPose.hpp"
#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"
#include "Tamboro/Plumi/WindowSight.hpp"

namespace plumi {

// What one mascot view remembers between frames. Each value takes its
// starting value the first time it is read and then lives as long as the
// view keeps this state: whoever shows a living mascot keeps one per mascot
// (a view given none starts afresh at every frame, which only a fixed clock
// makes sensible). Main thread only.
class PlumiViewState {
public:
    // `wallClock` gives the current date for pokes (without one, a poke is
    // dated by the last frame shown); `post` runs sight reports later on the
    // main loop.
    explicit PlumiViewState(std::function<Time()> wallClock = {}, WindowSight::Post post = {});
    PlumiViewState(const PlumiViewState&) = delete;
    PlumiViewState& operator=(const PlumiViewState&) = delete;

    // When the current mood began; the first read starts it at `now`.
    Time moodStart(Time now);
    std::optional<PlumiLetGo> letGo() const { return letGo_; }
    std::optional<PlumiReaction> poke() const { return poke_; }
    const std::vector<Time>& pokes() const { return pokes_; }
    bool inSight() const { return inSight_; }
    JellyMemory& memory() { return memory_; }
    // A copy of the memory for looking ahead, kept so its room is reused.
    JellyMemory& lookAheadMemory() {
        lookAhead_ = memory_;
        return lookAhead_;
    }
    // The last look ahead's memory as it left it.
    const JellyMemory& lastLookAhead() const { return lookAhead_; }
    const std::shared_ptr<ScreenAnchor>& anchor() const { return anchor_; }
    WindowSight& sight() { return sight_; }

    // The mood shown at `now`: a change from the mood shown before starts
    // the new mood's time there, and leaving the pulled mood lets go from
    // where the pull had reached. The first mood seen is no change.
    void showMood(PlumiMood mood, Time now, bool reduceMotion);
    // One tap on a pokable mascot, at the wall clock's date; gives the
    // gesture it starts.
    PlumiGesture poked(const PlumiDay& day);
    // The view was laid out in `window` (none off screen).
    void layoutIn(const std::shared_ptr<ViewWindow>& window);
    // The side of the square its still was last placed in, in points;
    // nothing before the first placement.
    std::optional<double> drawnSide() const { return drawnSide_; }
    void placedIn(platform::Size square) { drawnSide_ = std::min(square.width, square.height); }
    // Where the pointer was read in the frame of `frameTime`; nothing when
    // it was not read then.
    std::optional<platform::Point> pointerReadAt(Time frameTime) const;
    void pointerRead(Time frameTime, std::optional<platform::Point> pointer);
    // The frames this mascot drew, kept to be placed again when its pose
    // comes back; made when first used, gone with the state.
    const std::shared_ptr<SoftPlumi::FrameCache>& frames();

private:
    std::function<Time()> wallClock_;
    Time lastFrame_;
    std::optional<Time> moodStart_;
    std::optional<PlumiMood> shownMood_;
    std::optional<PlumiLetGo> letGo_;
    std::optional<PlumiReaction> poke_;
    std::vector<Time> pokes_;
    std::shared_ptr<ScreenAnchor> anchor_;
    bool inSight_ = true;
    std::optional<double> drawnSide_;
    JellyMemory memory_;
    JellyMemory lookAhead_;
    WindowSight sight_;
    std::shared_ptr<SoftPlumi::FrameCache> frames_;
    std::optional<std::pair<Time, platform::Point>> pointerRead_;
};

// The living mascot: one day's creature doing one mood, drawn as a still of
// the pose of each frame, up to 30 times a second and only when the
// drawing changes. It wobbles, follows the
// pointer when pokable, answers taps with gestures, and stops animating
// while its window cannot be seen. A fixed clock in the environment
// (`plumiClockKey`) draws its `now` and counts mood time from its `start`,
// so recordings come out the same on every run.
class PlumiView : public platform::View {
public:
    explicit PlumiView(PlumiViewInputs inputs, std::shared_ptr<PlumiViewState> state = nullptr);

    // What assistive technologies are told: one element with the creature's
    // name; a pokable mascot is a button with the hint "Poke Plumi".
    PlumiAccessibility accessibility() const;
    // The identity of its tap target, within its container's id scope;
    // empty without a kept state (such a mascot takes no taps).
    const std::string& controlId() const { return controlId_; }

    // Called after each poke of any mascot with the gesture it started; the
    // app model sets it when it starts, to play a sound cue. Read at the
    // tap, so mascots shown before it was set call it too. Main thread only.
    static inline std::function<void(PlumiGesture)> onPoke;

private:
    PlumiViewInputs inputs_;
    std::string controlId_;
};

// The pose a mascot view draws at `d`, with its state and environment.
PlumiPose plumiViewPose(const PlumiViewInputs& inputs, PlumiViewState& state, const platform::Environment& env, Time d);
// How many frame steps from `step` a live mascot view's pose stays visibly
// the same (1 to a tenth of a second's worth).
int plumiViewStepsUnchanged(const PlumiViewInputs& inputs, PlumiViewState& state, const platform::Environment& env,
                            Time step);

}  // namespace plumi
