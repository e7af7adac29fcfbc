#include "Tamboro/Plumi/PlumiView.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/PlumiViewPace.hpp"
#include "Tamboro/Plumi/PlumiViewPokes.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"

namespace plumi {
namespace {

// At most 30 frames a second, and a frame only when the drawing changes.
// A mascot that follows the pointer reads it at least every tenth of a
// second, so following stays prompt, unless its window tells it when the
// pointer moves; any other waits up to a second (a poke, a new mood or its
// window coming back lays the window out at once).
constexpr double frameInterval = 1.0 / 30;
constexpr int followingWaitSteps = 3;
constexpr int longestWaitSteps = 30;
// Every live mascot steps on one grid of instants, so mascots side by side
// (a week's crew) are drawn in the same frames instead of each asking the
// window for frames of its own.
constexpr Time stepGrid{};

// The frames the live mascots of this process will be drawn at.
PlumiFramePlans& framePlans() {
    static PlumiFramePlans plans;
    return plans;
}

JellyMemory::Look pointerLook(const PlumiViewFrame& frame, PlumiViewState& state, Time frameTime) {
    if (auto fixed = frame.fixedLook()) return *fixed;
    if (!frame.followsPointer()) return {};
    const auto window = state.anchor()->window();
    const auto rect = state.anchor()->frameOnScreen();
    if (!window || !rect) return {};  // not in a window yet: straight ahead
    // Asking where the pointer is waits for the display: once a frame.
    std::optional<platform::Point> mouse = state.pointerReadAt(frameTime);
    if (!mouse) {
        mouse = window->pointerOnScreen();
        state.pointerRead(frameTime, mouse);
    }
    if (!mouse) return {};
    return lookTowardPointer(*rect, *mouse);
}

// Whether the view reads the pointer to follow it (once in a window).
bool readsPointer(const PlumiViewFrame& frame, PlumiViewState& state) {
    return !frame.fixedLook() && frame.followsPointer() && state.sight().window();
}

// The window that tells a mascot following the pointer when it moves, so
// the mascot need not look on its own; none when it does not follow, or
// its window cannot tell.
std::shared_ptr<ViewWindow> pointerTeller(const PlumiViewFrame& frame, PlumiViewState& state) {
    if (!readsPointer(frame, state)) return nullptr;
    const auto& window = state.sight().window();
    return window->pointerMoves() ? window : nullptr;
}

// A kept state names its mascot's tap target, so two mascots side by side
// differ. A mascot without one takes no taps: its state lasts one frame, so
// a poke would show nothing.
std::string controlIdFor(const void* state) {
    if (!state) return {};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "plumi.view.%p", state);
    return buffer;
}

}  // namespace

PlumiViewState::PlumiViewState(std::function<Time()> wallClock, WindowSight::Post post)
    : wallClock_(std::move(wallClock)), anchor_(std::make_shared<ScreenAnchor>()),
      sight_(post ? std::move(post) : postToMainLoop) {
    sight_.setOnChange([this](bool inSight) {
        if (inSight == inSight_) return;
        inSight_ = inSight;
        // Coming back into sight needs a frame to start the timeline again.
        if (auto window = sight_.window()) window->invalidate();
    });
}

Time PlumiViewState::moodStart(Time now) {
    if (!moodStart_) moodStart_ = now;
    return *moodStart_;
}

void PlumiViewState::showMood(PlumiMood mood, Time now, bool reduceMotion) {
    // The first frame is the first read of the mood's start.
    moodStart(now);
    lastFrame_ = now;
    if (shownMood_ && *shownMood_ != mood) {
        if (*shownMood_ == PlumiMood::pulled)
            letGo_ = PlumiLetGo{now, PlumiAnimator::pullAmount(now - moodStart(now), reduceMotion)};
        moodStart_ = now;
    }
    shownMood_ = mood;
}

PlumiGesture PlumiViewState::poked(const PlumiDay& day) {
    const Time now = wallClock_ ? wallClock_() : lastFrame_;
    const PlumiGesture gesture = registerPoke(pokes_, now, day);
    poke_ = PlumiReaction{gesture, now};
    return gesture;
}

std::optional<platform::Point> PlumiViewState::pointerReadAt(Time frameTime) const {
    if (!pointerRead_ || pointerRead_->first != frameTime) return std::nullopt;
    return pointerRead_->second;
}

void PlumiViewState::pointerRead(Time frameTime, std::optional<platform::Point> pointer) {
    if (pointer) pointerRead_.emplace(frameTime, *pointer);
    else pointerRead_.reset();
}

const std::shared_ptr<SoftPlumi::FrameCache>& PlumiViewState::frames() {
    if (!frames_) frames_ = std::make_shared<SoftPlumi::FrameCache>();
    return frames_;
}

void PlumiViewState::layoutIn(const std::shared_ptr<ViewWindow>& window) {
    if (window != sight_.window()) sight_.moveToWindow(window);
}

namespace {

PlumiViewFrame viewFrame(const PlumiViewInputs& inputs, PlumiViewState& state, const platform::Environment& env) {
    return PlumiViewFrame{inputs,
                          state.moodStart(env[platform::frameTimeKey]),
                          state.letGo(),
                          state.poke(),
                          env[platform::reduceMotionKey],
                          env[plumiClockKey]};
}

PlumiHeadTop headTopOf(const PlumiViewInputs& inputs) {
    return [&inputs](const PlumiPose& pose) {
        const platform::Point top = SoftPlumi::top(pose, inputs.day, SoftPlumi::Tweaks{});
        return PlumiJelly::Vector{top.x, top.y};
    };
}

}  // namespace

PlumiPose plumiViewPose(const PlumiViewInputs& inputs, PlumiViewState& state, const platform::Environment& env,
                        Time d) {
    const PlumiViewFrame frame = viewFrame(inputs, state, env);
    // The step a mood starts in begins a little before it: that step shows
    // the mood's first instant.
    return framePose(frame, std::max(d, frame.moodStart), pointerLook(frame, state, env[platform::frameTimeKey]),
                     state.memory(), headTopOf(inputs), &state.lastLookAhead());
}

int plumiViewStepsUnchanged(const PlumiViewInputs& inputs, PlumiViewState& state, const platform::Environment& env,
                            Time step) {
    // Until its size is known (a view without a kept state never learns
    // it), it counts as big as the app ever draws it.
    constexpr double largestSide = 220;
    const double visible = plumiVisibleMove(state.drawnSide().value_or(largestSide), env[platform::displayScaleKey]);
    const PlumiViewFrame frame = viewFrame(inputs, state, env);
    // The pointer stays where it is for the look ahead; the wait is short
    // enough that following it later still looks prompt. A copy of the
    // jelly memory keeps the frames to come from seeing made-up samples.
    const JellyMemory::Look look = pointerLook(frame, state, env[platform::frameTimeKey]);
    JellyMemory& memory = state.lookAheadMemory();
    const PlumiHeadTop headTop = headTopOf(inputs);
    return plumiStepsUnchanged(
        [&](Time d) { return framePose(frame, std::max(d, frame.moodStart), look, memory, headTop); }, stepGrid, step,
        frameInterval,
        readsPointer(frame, state) && !pointerTeller(frame, state) ? followingWaitSteps : longestWaitSteps, visible,
        &framePlans());
}

namespace {

// The frames of a mascot's poses: live, in steps of its own rate, paused
// while its window cannot be seen; under a fixed clock, its `now`.
platform::View poseTimeline(const PlumiViewInputs& inputs, const std::shared_ptr<PlumiViewState>& state,
                            const platform::Environment& env) {
    const auto& clock = env[plumiClockKey];
    // Live, a mascot whose window tells it when the pointer moves plans its
    // frames for the pointer where it is, until it moves.
    std::function<std::uint64_t()> pointerMoves;
    if (!clock) {
        if (auto teller = pointerTeller(viewFrame(inputs, *state, env), *state))
            pointerMoves = [teller] { return teller->pointerMoves().value_or(0); };
    }
    // A window drawing faster for something else draws it again only when it moved.
    platform::TimelineDetails timeline{
        .minimumInterval = frameInterval,
        .paused = !clock && !state->inSight(),
        .steppedFrom = clock ? std::nullopt : std::optional<Time>(stepGrid),
        // Frames come only as fast as the drawing changes.
        .stepsUnchanged = clock ? std::function<int(Time)>{}
                                : [inputs, state,
                                   env](Time step) { return plumiViewStepsUnchanged(inputs, *state, env, step); },
        // Live, the steps it lets pass look the same (within a quarter
        // pixel): a frame the window draws for something else, another
        // mascot beside it, leaves this one as it is.
        .unchangedExactly = !clock,
        .outsideChanges = std::move(pointerMoves)};
    return platform::TimelineView(std::move(timeline), [inputs, state, env, live = !clock](Time d) -> platform::View {
        const PlumiPose pose = plumiViewPose(inputs, *state, env, d);
        if (!live) return PlumiStill(inputs.day, pose);
        // The still takes the whole square it is offered, as this reader
        // does; the size tells how far a move must go to be seen. Live, the
        // pose is drawn on a grid of half of that (fine enough that a pose
        // drawn after creeping half a visible move shows it), so a pose that
        // comes back within it (a breath's way out retracing its way in) is
        // placed from the frame kept for it.
        return platform::GeometryReader(
            [day = inputs.day, pose, state, scale = env[platform::displayScaleKey]](platform::Size square) {
                state->placedIn(square);
                const double visible = plumiVisibleMove(std::min(square.width, square.height), scale);
                return platform::View(PlumiStill(day, plumiSnappedPose(pose, visible / 2), state->frames()));
            });
    });
}

}  // namespace

PlumiView::PlumiView(PlumiViewInputs inputs, std::shared_ptr<PlumiViewState> given)
    : inputs_(inputs), controlId_(controlIdFor(given.get())) {
    std::string id = controlId_;
    // With a kept state, the reader makes the same every frame (the frame's
    // time only starts a mood, once), so frames make only the poses again.
    // Without one, each frame starts afresh.
    const auto reading = given ? platform::FrameReading::sameEveryFrame : platform::FrameReading::perFrame;
    // One element named for the day's creature wherever it shows; a button
    // only where a tap pokes it.
    const PlumiAccessibility spoken = plumiAccessibility(inputs.day, inputs.pokable && !id.empty());
    const platform::AccessibilityInfo info{
        .role = spoken.isButton ? platform::AccessibleRole::button : platform::AccessibleRole::image,
        .label = spoken.label,
        .hint = spoken.hint};
    static_cast<platform::View&>(*this) = platform::accessibleAs(
        platform::EnvironmentReader(
            [inputs = std::move(inputs), given = std::move(given), id](const platform::Environment& env) {
                auto state = given ? given : std::make_shared<PlumiViewState>();
                const auto& clock = env[plumiClockKey];
                // The mood's time runs on the frame's date: drawing never reads the wall clock.
                state->showMood(inputs.mood, env[platform::frameTimeKey], env[platform::reduceMotionKey]);
                // Only a kept state can follow its window: a fresh one lives for one frame.
                if (!clock && given) state->layoutIn(env[viewWindowKey]);

                // Whether its window can be seen is read every frame: the frame
                // after it leaves sight pauses the timeline.
                platform::View content = platform::EnvironmentReader(
                    [inputs, state](const platform::Environment& here) { return poseTimeline(inputs, state, here); });
                if (inputs.pokable && !clock) content = content.background(ScreenAnchorView(state->anchor()));
                content = content.contentShape(platform::ViewShape::rectangle());
                if (!inputs.pokable || id.empty()) return content;

                platform::ControlActions actions;
                actions.cursor = platform::CursorStyle::pointingHand;
                actions.onTap = [state, day = inputs.day] {
                    const PlumiGesture gesture = state->poked(day);
                    if (PlumiView::onPoke) PlumiView::onPoke(gesture);
                };
                return platform::View(platform::Control(id, std::move(actions),
                                                        [content](const platform::ControlState&) { return content; }));
            },
            reading),
        info);
}

PlumiAccessibility PlumiView::accessibility() const { return plumiAccessibility(inputs_.day, inputs_.pokable); }

}  // namespace plumi
