#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/View/Animation.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"
#include "Tamboro/UI/BreakScreen/BreakStage.hpp"

namespace plumi {

class BreakModel;
class PlumiViewState;

// Where the reveal after a break stands at one instant.
struct RevealBeats {
    std::optional<Uuid> token;
    bool crouched = false;
    bool popped = false;
    bool tagged = false;
    std::optional<Time> burst;  // when the confetti started, while it shows
    double plumiScale = 1;      // the crouch and the spring back, about the feet
    friend bool operator==(const RevealBeats&, const RevealBeats&) = default;
};

// The reveal's timing, from the moment a view first saw the model's reveal
// token: a crouch when a trait grew, then the pop (the words and the tag,
// whose spring waits 0.14 s) and the confetti for 2.2 s from the pop. Computed from the elapsed time, so any
// instant can be drawn on its own.
struct RevealPlayback {
    Uuid token;
    Time begun;
    bool grew = false;
    bool confetti = false;  // primary screen, and a trait grew or a milestone
    bool reduceMotion = false;

    static constexpr double crouchWait = 0.45;
    static constexpr double plainWait = 0.15;
    static constexpr double tagDelay = 0.14;
    static constexpr double burstLength = 2.2;

    double popAt() const { return grew ? crouchWait : plainWait; }
    RevealBeats beats(Time t) const;
    // Until when something of the reveal moves.
    Time movingUntil() const;
};

// What the break view keeps between redraws of its window.
class CountdownRingPaths;

struct BreakViewMemory {
    std::optional<RevealPlayback> reveal;
    int phaseNumber = -1;
    std::optional<Time> phaseChangedAt;
    std::shared_ptr<PlumiViewState> plumi;
    std::shared_ptr<PlumiViewState> secondaryPlumi;
    // The countdown ring's paths, kept across the page's seconds.
    std::shared_ptr<CountdownRingPaths> ring;
};

struct BreakViewOptions {
    // The current time for the commands the buttons give; the model's
    // clock when empty.
    std::function<Time()> clock;
    // The lock button's action; none hides the button.
    std::function<void()> lockScreen;
    // The opaque background instead of the see-through one.
    bool reduceTransparency = false;
};

// The content of every break-screen window: the full scene on the primary
// screen, a quiet copy on the others; always in the dark colour scheme.
class BreakView {
public:
    using Options = BreakViewOptions;

    BreakView(BreakModel& model, bool isPrimary, std::shared_ptr<BreakStage> stage = std::make_shared<BreakStage>(),
              Options options = {}, std::shared_ptr<BreakViewMemory> memory = nullptr);

    platform::View body() const;
    // Whether it shows the whole break (words, countdown and buttons), not
    // the quiet copy.
    bool isPrimary() const { return isPrimary_; }
    // What the window is called: the break's title.
    std::string windowTitle() const;

    // The break is over and waits for the user to end it.
    bool isFinished(const ActiveBreak& activeBreak, Time at) const;
    struct Look {
        PlumiDay day;
        PlumiMood mood = PlumiMood::idle;
    };
    Look look(Time at, const RevealBeats& beats) const;
    bool milestone() const;
    std::optional<BreakScreenPhase> phase() const;
    std::optional<ActiveBreak> currentBreak() const;
    std::optional<ActiveBreak> shownBreak() const;
    bool grew() const;
    // The phase as a number: resting 0, celebrating 1, preview done 2, none 3.
    static int phaseNumber(const std::optional<BreakScreenPhase>& phase);
    // The beats shown at `t`; starts the reveal the first time a view sees
    // the model's token while celebrating, at `t` or at `startsAt` when given
    // (a fixed clock's start, so recordings repeat).
    RevealBeats beats(Time t, bool reduceMotion, std::optional<Time> startsAt = std::nullopt) const;

    // Words and controls of the primary window.
    platform::View restingWords(const ActiveBreak& b, Time t, const std::shared_ptr<BreakStage>& stage) const;
    platform::View previewWords() const;
    platform::View restingButtons(const ActiveBreak& b, Time t, const std::shared_ptr<BreakStage>& stage) const;
    platform::View controls(bool done, Time now) const;
    std::string footnote(bool done, Time now) const;
    static platform::View footer(const std::string& text, bool hint);
    bool snoozesRanOut() const;
    // Skip is offered now (not hardcore, and no wait left).
    bool skipOpen(Time now) const;

    // The buttons' commands, through the app model.
    void endBreak() const;
    void snooze(double seconds) const;
    void skip() const;

    // When the screen went up and began to leave, shared by its windows.
    const std::shared_ptr<BreakStage>& stage() const { return stage_; }

    // A stage that never moves, for the measuring copies.
    static const std::shared_ptr<BreakStage>& settled();

private:
    platform::View scene(const platform::Environment& env) const;
    platform::View background() const;
    platform::View topBar(Time now) const;
    platform::View primary(Time at, const RevealBeats& beats, bool reduceMotion) const;
    platform::View secondary(Time at, const RevealBeats& beats) const;
    platform::View primaryPlumi(Time at, const RevealBeats& beats, bool reduceMotion) const;
    // The pop's spring after `delay`; none with Reduce Motion, which shows
    // the end state at once.
    static std::optional<platform::Animation> popMotion(bool reduceMotion, double delay);
    platform::View wordsBlock(Time at, const RevealBeats& beats, bool reduceMotion) const;
    platform::View buttonsBlock(Time at) const;
    Time commandTime() const;
    // The countdown (the ring and its time, a quiet screen's time left):
    // made at `at`, or in a timeline of its own that steps each second of
    // the running break when the page around it stays as it is.
    platform::View countdown(Time at, std::function<platform::View(Time)> make) const;
    // While a break simply runs: how many whole seconds from `step` the
    // page shows the same apart from its countdown.
    int secondsAlike(Time step) const;
    // The countdown as a screen reader finds it: a timer of the break's
    // seconds, read when asked.
    static platform::View readableTimeLeft(const platform::View& shown, double left, double duration);
    // A part of the page the reveal's beats change (the mascot with its tag
    // and confetti, the words), made from each frame's own time while the
    // reveal plays, until the beat it waits for (the pop) or until all of
    // it stops moving: the page around it is made once.
    enum class RevealWait { pop, stillness };
    platform::View revealPart(RevealWait wait,
                              std::function<platform::View(const BreakView&, Time, const RevealBeats&)> make) const;

    BreakModel* model_;
    bool isPrimary_;
    std::shared_ptr<BreakStage> stage_;
    Options options_;
    std::shared_ptr<BreakViewMemory> memory_;
    // Set while the page steps only when more than its countdown changes:
    // the start of the break the countdown's seconds count from.
    std::optional<Time> countdownFrom_;
    // Set while a celebration's page is made once and what its beats change
    // reads the time itself: how the beats are worked out.
    struct LiveReveal {
        bool reduceMotion = false;
        std::optional<Time> clockStart;
    };
    std::optional<LiveReveal> liveReveal_;
};

}  // namespace plumi
