// The break screen's scene: background, mascot, words, buttons and top bar,
// by the phase the app model shows, and the reveal after a completed break.

#include "Tamboro/UI/BreakScreen/BreakView.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Platform/View/Transition.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/App/BreakModel.hpp"
#include "Tamboro/App/DateTexts.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/BreakScreen/ConfettiBurst.hpp"
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Design/VisualEffect.hpp"

namespace plumi {

using platform::View;

namespace {

// Takes the mascot's scale from 1 toward 0.92 before the pop.
constexpr Motion::Spring crouchSpring{0.3, 0.86};
// Brings the scale back from 0.92 to 1 at the pop and, through popMotion, moves the tag and the
// words too. Its settle time feeds movingUntil, so changing the spring also changes how long the
// reveal asks for frames.
constexpr Motion::Spring popSpring{0.34, 0.48};
// Incoming words after a change of phase: 0.2 s late, then 0.4 s.
constexpr Motion::Curve phaseIn{0.4, 0.2, 0.0, 0.0, 1.0};
// As long as quickFade: the old words have just faded out when the new ones start to rise, so the
// two never overlap.
constexpr double phaseInDelay = 0.2;

// Whether a new phase's words are still rising in at `t`.
bool wordsRisingAt(const std::optional<Time>& phaseChangedAt, Time t) {
    // The end is exclusive: for a change at 10.0 this holds up to, but not at, 10.6. With no
    // change noted nothing is rising.
    return phaseChangedAt && t < *phaseChangedAt + phaseInDelay + phaseIn.duration;
}
// Words and buttons that go, and the buttons and countdown that come back.
constexpr Motion::Curve quickFade{0.2, 0.25, 0.1, 0.25, 1.0};

View centredLines(const View& view) { return view.multilineTextAlignment(platform::TextAlignment::center); }

}  // namespace

// --- Reveal timing ---

RevealBeats RevealPlayback::beats(Time t) const {
    // Worked out from `t` and the stored fields alone, so parts that ask for the same instant get
    // the same beats, in whatever order they are drawn.
    RevealBeats out;
    out.token = token;
    // Goes straight to the end state: no crouch, no confetti, and the scale keeps its default.
    if (reduceMotion) {
        out.popped = true;
        out.tagged = true;
        return out;
    }
    // Seconds since the reveal began; negative while a given start still lies ahead, and then
    // nothing has crouched or popped.
    const double e = t - begun;
    const double pop = popAt();
    out.crouched = grew && e >= 0;
    out.popped = e >= pop;
    out.tagged = out.popped;  // the tag's spring starts tagDelay later
    // The window includes the pop and excludes its end. The burst is handed on as its start time,
    // not as a flag, so that the confetti can work out its own progress.
    if (confetti && e >= pop && e < pop + burstLength) out.burst = begun + pop;
    // The two halves meet at 0.92: a crouch spring that has reached 1 gives 1 - 0.08, and a pop
    // spring still at 0 gives 0.92 + 0. Change one 0.08 without the other and the mascot jumps at
    // the pop. Without growth the scale stays at its default.
    if (grew) {
        out.plumiScale = out.popped ? 0.92 + 0.08 * popSpring.value(e - pop) : 1 - 0.08 * crouchSpring.value(e);
    }
    return out;
}

Time RevealPlayback::movingUntil() const {
    // Otherwise the later of two ends counts, both measured from the pop: the confetti's and the
    // tag's, whose spring starts tagDelay late. The burst's length is counted even for a reveal
    // without confetti.
    if (reduceMotion) return begun;
    return begun + popAt() + std::max(burstLength, tagDelay + popSpring.settleTime());
}

// --- The view ---

BreakView::BreakView(BreakModel& model, bool isPrimary, std::shared_ptr<BreakStage> stage, Options options,
                     std::shared_ptr<BreakViewMemory> memory)
    : model_(&model), isPrimary_(isPrimary), stage_(stage ? std::move(stage) : std::make_shared<BreakStage>()),
      options_(std::move(options)), memory_(memory ? std::move(memory) : std::make_shared<BreakViewMemory>()) {
    // Pokes are dated by the clock the break's commands read.
    const ModelClock clock = options_.clock ? options_.clock : model_->clock();
    // Made only when missing, so a view built again with the same memory goes on with the mascot's
    // state and the ring's paths instead of starting them afresh. Copies of the view share the
    // memory through its pointer.
    if (!memory_->plumi) memory_->plumi = std::make_shared<PlumiViewState>(clock);
    if (!memory_->secondaryPlumi) memory_->secondaryPlumi = std::make_shared<PlumiViewState>(clock);
    if (!memory_->ring) memory_->ring = std::make_shared<CountdownRingPaths>();
}

const std::shared_ptr<BreakStage>& BreakView::settled() {
    // One stage with nothing set, for the hidden measuring copies: they are laid out at rest, with
    // no entrance of their own. Since every caller shares it and leave() cannot be undone, it must
    // not be told to leave.
    static const std::shared_ptr<BreakStage> stage = std::make_shared<BreakStage>();
    return stage;
}

std::optional<BreakScreenPhase> BreakView::phase() const {
    // Once the screen is leaving, the phase it left with stays, so the model can move on without
    // changing what is fading out. This relies on leave() storing the phase before the time.
    if (!stage_->leftAt()) return model_->breakScreen();
    return stage_->lastPhase();
}

std::optional<ActiveBreak> BreakView::currentBreak() const {
    // The model's running break comes first, even on a leaving screen. The stage's break stands in
    // only while leaving, so that words and buttons still have something to show as they fade.
    if (const auto* on = std::get_if<phase::OnBreak>(&model_->phase())) return on->activeBreak;
    if (stage_->leftAt()) return stage_->shownBreak();
    return std::nullopt;
}

std::optional<ActiveBreak> BreakView::shownBreak() const {
    // Unlike currentBreak, this falls back to the stage's break whether or not the screen is
    // leaving. The measuring copies need that: they hold the layout's size through a celebration,
    // when no break is running.
    if (auto current = currentBreak()) return current;
    return stage_->shownBreak();
}

int BreakView::phaseNumber(const std::optional<BreakScreenPhase>& phase) {
    // 3 matches none of the layers 0 to 2 in wordsBlock, so without a phase all the words fade
    // out.
    if (!phase) return 3;
    if (std::holds_alternative<breakscreen::Resting>(*phase)) return 0;
    if (std::holds_alternative<breakscreen::Celebrating>(*phase)) return 1;
    return 2;
}

bool BreakView::grew() const {
    const auto p = phase();
    const auto* celebrating = p ? std::get_if<breakscreen::Celebrating>(&*p) : nullptr;
    // The test for at least one revealed part also protects look(), which draws one fewer before
    // the pop: from 1 it goes to 0, and it cannot go below.
    return celebrating && celebrating->announcement && model_->today().revealed() >= 1;
}

bool BreakView::isFinished(const ActiveBreak& b, Time at) const {
    // The order matters. A preview is never finished, and a break awaiting its end is finished
    // whatever the time. Otherwise the time must be up and the setting must hold the screen: a
    // break of 300 s begun at 100 is not finished at 399, but is at 400 if the setting is on.
    if (b.isPreview()) return false;
    if (b.awaitingEnd) return true;
    if (b.startedAt + b.duration > at) return false;
    return model_->settings().holdUntilEndPressed;
}

bool BreakView::milestone() const {
    const auto p = phase();
    const auto* celebrating = p ? std::get_if<breakscreen::Celebrating>(&*p) : nullptr;
    if (!celebrating) return false;
    const PlumiDay& today = model_->today();
    // A full reveal counts only together with an announcement; without one the streak below can
    // still make a milestone.
    if (today.isFullyRevealed() && celebrating->announcement) return true;
    const std::int64_t streak = model_->streak();
    // Whole weeks count, and only on the day's first rest: a streak of 14 with one rest gives
    // true, with two rests false. The lower bound keeps out 0, which also divides by 7.
    if (streak >= 7 && streak % 7 == 0) return today.rests == 1;
    return false;
}

RevealBeats BreakView::beats(Time t, bool reduceMotion, std::optional<Time> startsAt) const {
    const auto p = phase();
    if (!p || !std::holds_alternative<breakscreen::Celebrating>(*p)) return {};
    const Uuid& token = model_->revealToken();
    auto& reveal = memory_->reveal;
    // A new token starts a new playback; the same token finds the one already begun. The mascot,
    // the tag and the words therefore share one start, even when they ask at different times.
    // Though const, this method writes to the shared memory.
    if (!reveal || reveal->token != token) {
        // A leaving screen keeps the reveal it played; it never starts one.
        if (stage_->leftAt() && reveal) return reveal->beats(t);
        // Whether the day grew, whether there is confetti and whether motion is reduced are fixed
        // here for the whole playback; a later change of the model does not alter a reveal under
        // way. Only the primary screen gets confetti.
        reveal = RevealPlayback{token, startsAt.value_or(t), grew(), isPrimary_ && (grew() || milestone()),
                                reduceMotion};
    }
    return reveal->beats(t);
}

BreakView::Look BreakView::look(Time at, const RevealBeats& beats) const {
    Look out{model_->today(), PlumiMood::idle};
    const auto p = phase();
    if (p && std::holds_alternative<breakscreen::Celebrating>(*p)) {
        if (grew() && !beats.popped) {
            // Until the pop the mascot shows one part fewer: with 3 revealed it is drawn from 2
            // rests, and from the pop on from today's real count. Only this copy of the day is
            // changed, not the model's.
            out.day.rests = out.day.revealed() - 1;
            out.mood = PlumiMood::idle;
        } else {
            out.mood = PlumiMood::celebrate;
        }
        return out;
    }
    if (p && std::holds_alternative<breakscreen::PreviewDone>(*p)) {
        out.mood = PlumiMood::celebrate;
        return out;
    }
    const auto shown = shownBreak();
    // Being finished is tested before the kind, so a long break that is over celebrates instead of
    // stretching on.
    if (!shown) out.mood = PlumiMood::idle;
    else if (isFinished(*shown, at)) out.mood = PlumiMood::celebrate;
    else if (shown->kind == BreakKind::long_) out.mood = PlumiMood::stretching;
    else out.mood = PlumiMood::gazing;
    return out;
}

View BreakView::body() const {
    // The reader runs later, so it holds a copy of the view and not `this`. The copy still points
    // to the model, which has to outlive it.
    const BreakView self = *this;
    return darkRoles(
        View(platform::EnvironmentReader([self](const platform::Environment& env) { return self.scene(env); })));
}

View BreakView::background() const {
    // Reduced transparency overrides the chosen style and gives the opaque ground.
    const bool opaque = model_->settings().breakScreenStyle == BreakScreenStyle::gradient ||
                        options_.reduceTransparency;
    View ground;
    if (opaque) {
        ground = pageGround();
    } else {
        ground = platform::ZStack({visualEffect(VisualMaterial::fullScreenUI, VisualBlending::behindWindow),
                                   // A see-through colour, not a see-through layer: one fill instead of a
                                   // screen-sized layer composited every frame.
                                   View(platform::Fill(Role::page().opacity(0.82))), DotGrid(28, Role::grain())});
    }
    // The id goes on the ground itself, so it is there both when breakGround draws the ground
    // whole and when it wraps it in the entrance.
    return breakGround(ground.id("break.background"), stage_);
}

View BreakView::topBar(Time now) const {
    const PlumiSettings& s = model_->settings();
    std::vector<View> items;
    if (s.showClockOnBreak) {
        const Calendar& calendar = model_->calendar();
        // The clock shows minutes: it changes only on the wall clock's whole seconds.
        const platform::TimelineDetails seconds{.minimumInterval = 1.0, .steppedFrom = Time{}};
        items.push_back(platform::TimelineView(seconds, [&calendar](Time t) {
            return typeStyle(platform::Text(DateTexts::shortTime(t, calendar)), TypeToken::lead, FontWeight::semibold)
                .foregroundColor(Role::textMuted())
                .id("break.clock");
        }));
    }
    items.push_back(platform::Spacer());
    const auto current = currentBreak();
    const auto p = phase();
    const bool resting = p && std::holds_alternative<breakscreen::Resting>(*p);
    // Only a running preview hides the button here; resting with no current break does not.
    // Without a lock handler there is no button, since it would have nothing to call.
    if (isPrimary_ && s.showLockButtonOnBreak && resting && !(current && current->isPreview()) && options_.lockScreen) {
        auto lock = options_.lockScreen;
        items.push_back(stickerButton(
            "break.lock", ButtonLabel{"Lock screen", "lock.fill"}, [lock] { lock(); },
            StickerButtonStyle{.kind = StickerButtonStyle::Kind::secondary,
                               .size = StickerButtonStyle::Size::regular}));
    }
    (void)now;
    View row = platform::HStack(platform::HStackSpec{.alignment = platform::VAlign::top}, std::move(items));
    View bar = platform::VStack({row, platform::Spacer()}).padding(platform::EdgeInsets{40, 40, 0, 40});
    // The bar enters as row 3 of the words, 0.33 + 3 * 0.07 = 0.54 s after the screen goes up, or
    // after 0.07 s with Reduce Motion.
    return breakEntrance(bar, BreakPart::words(3), stage_);
}

std::optional<platform::Animation> BreakView::popMotion(bool reduceMotion, double delay) {
    if (reduceMotion) return std::nullopt;
    return platform::Animation::spring(popSpring).delayed(delay);
}

View BreakView::revealPart(RevealWait wait,
                           std::function<View(const BreakView&, Time, const RevealBeats&)> make) const {
    // The copy given to `make` has no live reveal. primaryPlumi calls itself again through here,
    // and with the mark still set it would wrap itself without end.
    BreakView self = *this;
    self.liveReveal_.reset();
    const LiveReveal live = liveReveal_.value_or(LiveReveal{});
    return platform::EnvironmentReader([self, live, wait, make](const platform::Environment& env) {
        const Time t = platform::animationTimeOf(env);
        View part = make(self, t, self.beats(t, live.reduceMotion, live.clockStart));
        // Read after self.beats, which may only now have started the playback. A leaving screen
        // can hold the reveal of an older token; that one asks for no more frames.
        const auto& reveal = self.memory_->reveal;
        if (reveal && reveal->token == self.model_->revealToken()) {
            // A part that waits for the pop needs frames only until then, as its own animation
            // carries it further. The smaller time is taken because with Reduce Motion the reveal
            // is still from its very start, before any pop.
            const Time still = reveal->movingUntil();
            part = part.animatingUntil(wait == RevealWait::pop ? std::min(still, reveal->begun + reveal->popAt())
                                                               : still);
        }
        return part;
    });
}

View BreakView::primaryPlumi(Time at, const RevealBeats& beats, bool reduceMotion) const {
    if (liveReveal_)
        return revealPart(RevealWait::stillness, [reduceMotion](const BreakView& self, Time t, const RevealBeats& b) {
            return self.primaryPlumi(t, b, reduceMotion);
        });
    const Look l = look(at, beats);
    PlumiViewInputs inputs{l.day, l.mood, std::nullopt, false, std::nullopt, false};
    View mascot = View(PlumiView(inputs, memory_->plumi)).frame(platform::FrameSpec{220, 220}).id("break.plumi");
    // Before the pop the mascot may only shrink, so an overshoot above 1 is cut off. After it the
    // spring may carry the scale past 1.
    const double scale = beats.crouched && !beats.popped ? std::min(beats.plumiScale, 1.0) : beats.plumiScale;
    if (scale != 1) mascot = mascot.scaleEffect(scale, platform::UnitPoint::bottom());
    // Tag and confetti are added after the scaling, so they do not crouch with the mascot, but
    // before breakEntrance, so they fade in and out with it.
    const auto p = phase();
    if (p && std::holds_alternative<breakscreen::Celebrating>(*p))
        mascot = mascot.overlay(RevealTag{model_, grew(), beats.tagged,
                                          popMotion(reduceMotion, RevealPlayback::tagDelay), "reveal.tag.landing"}
                                    .view(),
                                platform::Alignment::bottom());
    if (beats.burst)
        mascot = mascot.background(ConfettiBurst{*beats.burst, milestone()}
                                       .view({760, 480})
                                       .offset(0, 16)
                                       .allowsHitTesting(false)
                                       .id("break.confetti"),
                                   platform::Alignment::bottom());
    return breakEntrance(mascot, BreakPart::plumi(), stage_);
}

View BreakView::wordsBlock(Time at, const RevealBeats& beats, bool reduceMotion) const {
    // Hidden copies of each phase's words lie in one stack, so the block is always as large as the
    // largest of them. Without them the mascot and the buttons would shift whenever the phase
    // changes.
    std::vector<View> measuring;
    // The measuring copy's countdown is never seen and keeps its size: it
    // need not step with the seconds.
    BreakView still = *this;
    still.countdownFrom_.reset();
    if (const auto shown = shownBreak()) measuring.push_back(still.restingWords(*shown, at, settled()));
    measuring.push_back(RevealWords{model_, std::nullopt, false}.view());
    measuring.push_back(previewWords());
    View hiddenGroup = platform::accessibilityElement(
        View(platform::ZStack(platform::Alignment::top(), std::move(measuring)))
            .hidden()
            .allowsHitTesting(false)
            .idScope("measuring"),  // its motions and controls apart from the live ones
        platform::AccessibleChildren::ignore);

    const auto p = phase();
    View visible;
    if (p) {
        if (const auto* celebrating = std::get_if<breakscreen::Celebrating>(&*p)) {
            const auto words = [announcement = celebrating->announcement, reduceMotion](const BreakView& self,
                                                                                        const RevealBeats& b) {
                return breakEntrance(
                    RevealWords{self.model_, announcement, b.popped, popMotion(reduceMotion, 0), "reveal.words.rising"}
                        .view(),
                    BreakPart::words(0), self.stage_);
            };
            visible = liveReveal_
                          ? revealPart(RevealWait::pop, [words](const BreakView& self, Time,
                                                                const RevealBeats& b) { return words(self, b); })
                          : words(*this, beats);
        } else if (std::holds_alternative<breakscreen::Resting>(*p)) {
            if (const auto current = currentBreak()) visible = restingWords(*current, at, stage_);
        } else {
            visible = breakEntrance(previewWords(), BreakPart::words(0), stage_);
        }
    }
    // A new phase's words rise in a moment after the old ones faded out (a
    // plain fade with Reduce Motion); the reveal words make their own
    // entrance. Each phase's words are a place of their own, so the old ones
    // can fade while the new ones wait.
    const int number = phaseNumber(p);
    // Notes the change as the words are made. The first phase seen is stored without a time, so it
    // gets only the screen's own entrance and not a second, late fade. scene() compares the stored
    // number before it lets the page step by whole seconds.
    if (memory_->phaseNumber != number) {
        if (memory_->phaseNumber >= 0) memory_->phaseChangedAt = at;
        memory_->phaseNumber = number;
    }
    if (memory_->phaseChangedAt && number != 1 && !visible.isEmpty()) {
        // For a change at 10.0 the curve starts at 10.2 and ends at 10.6. At a progress of 0.25
        // the words have opacity 0.25 and sit 8 * 0.75 = 6 points low; at 1 they are left
        // untouched.
        const double progress = phaseIn.value(at - *memory_->phaseChangedAt - phaseInDelay);
        if (progress < 1) {
            visible = visible.opacity(progress);
            if (!reduceMotion) visible = visible.offset(0, 8 * (1 - progress));
            visible = visible.animatingUntil(*memory_->phaseChangedAt + phaseInDelay + phaseIn.duration);
        }
    }
    std::vector<View> layers{hiddenGroup};
    for (int n = 0; n <= 2; ++n)
        layers.push_back(platform::TransitionView(
            "break.words." + std::to_string(n), n == number ? visible : View(),
            platform::Transition::asymmetric(platform::Transition::identity(), platform::Transition::opacity()),
            platform::Animation::curve(quickFade)));
    return platform::ZStack(platform::Alignment::top(), std::move(layers));
}

View BreakView::buttonsBlock(Time at) const {
    std::vector<View> layers;
    if (const auto shown = shownBreak())
        layers.push_back(platform::accessibilityElement(
            restingButtons(*shown, at, settled()).hidden().allowsHitTesting(false).idScope("measuring"),
            platform::AccessibleChildren::ignore));
    const auto p = phase();
    View live;
    // In any other case `live` stays empty, and the transition below fades out the buttons that
    // were there.
    if (p && std::holds_alternative<breakscreen::Resting>(*p))
        if (const auto current = currentBreak()) live = restingButtons(*current, at, stage_);
    // During a celebration or after a preview the buttons fade out; the
    // measuring copy keeps the block's height.
    layers.push_back(platform::TransitionView("break.buttons.presence", live, platform::Transition::opacity(),
                                              platform::Animation::curve(quickFade)));
    return platform::ZStack(std::move(layers));
}

View BreakView::primary(Time at, const RevealBeats& beats, bool reduceMotion) const {
    return View(platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 0.0},
                                 {platform::Spacer(72), primaryPlumi(at, beats, reduceMotion),
                                  wordsBlock(at, beats, reduceMotion), platform::Spacer(), buttonsBlock(at)}))
        .padding(platform::edgesHorizontal, 40);
}

View BreakView::secondary(Time at, const RevealBeats& beats) const {
    const auto p = phase();
    const auto current = currentBreak();
    const bool resting = p && std::holds_alternative<breakscreen::Resting>(*p);
    View content;
    // A finished break replaces mascot and countdown with the words that say how to end it.
    if (resting && current && isFinished(*current, at)) {
        content = centredLines(View(platform::VStack(
            platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 8.0},
            {typeStyle(platform::Text("Break complete"), TypeToken::breakTitle).foregroundColor(Role::text()),
             typeStyle(platform::Text("Press Return or Esc to end the break"), TypeToken::lead)
                 .foregroundColor(Role::textMuted())})));
    } else {
        const auto mascotAt = [](const BreakView& self, Time t, const RevealBeats& b) {
            const Look l = self.look(t, b);
            PlumiViewInputs inputs{l.day, l.mood, std::nullopt, false, std::nullopt, false};
            return View(PlumiView(inputs, self.memory_->secondaryPlumi))
                .frame(platform::FrameSpec{160, 160})
                .id("break.plumi");
        };
        View mascot = liveReveal_ ? revealPart(RevealWait::stillness, mascotAt) : mascotAt(*this, at, beats);
        // An invisible time of zero keeps the countdown's place when there is none to show, so the
        // mascot does not move as the digits fade.
        std::vector<View> countdown{typeStyle(platform::Text(Format::clock(0)), TypeToken::numeral).hidden()};
        View left;
        // The local list hides the method of the same name, hence `this->`. The closure takes the
        // end and the duration by value, so each second's step needs nothing else of the view.
        if (resting && current)
            left = this->countdown(
                at, [end = current->startedAt + current->duration, duration = current->duration](Time t) {
                    // Held at zero once the end has passed: with an end of 400, the time 390
                    // leaves 10 and 405 leaves 0.
                    const double remaining = std::max(end - t, 0.0);
                    return readableTimeLeft(typeStyle(platform::Text(Format::clock(remaining)), TypeToken::numeral)
                                                .foregroundColor(Role::text()),
                                            remaining, duration)
                        .id("break.countdown");
                });
        countdown.push_back(platform::TransitionView("break.countdown.presence", left, platform::Transition::opacity(),
                                                     platform::Animation::curve(quickFade)));
        content = platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 24.0},
                                   {mascot, platform::ZStack(std::move(countdown))});
    }
    return breakEntrance(content, BreakPart::words(0), stage_);
}

std::string BreakView::windowTitle() const {
    const std::string& title = model_->breakTitle();
    return title.empty() ? std::string("Break") : title;
}

View BreakView::readableTimeLeft(const View& shown, double left, double duration) {
    // A negative duration becomes an empty range. std::clamp needs its upper bound to be no less
    // than its lower one.
    const double whole = std::max(duration, 0.0);
    return platform::accessibilityElement(
        shown, platform::AccessibleChildren::combine,
        {.role = platform::AccessibleRole::timer,
         .label = "Time left",
         .value = Format::clock(left),
         .range = platform::AccessibleRange{
             .minimum = 0, .maximum = whole, .current = std::clamp(left, 0.0, whole), .step = 1}});
}

View BreakView::countdown(Time at, std::function<View(Time)> make) const {
    // Without a start the text is made for the caller's time and follows the page around it. With
    // one it steps on its own, each whole second after the break began, while the page stands
    // still.
    if (!countdownFrom_) return make(at);
    return platform::TimelineView({.minimumInterval = 1, .steppedFrom = *countdownFrom_}, std::move(make));
}

int BreakView::secondsAlike(Time step) const {
    // Everything the running page reads of the time, but for its countdown:
    // the end of the break, Skip opening, what the footnote reads of the
    // engine, and the words still fading in after a change of phase.
    struct Shown {
        bool done = false;
        bool skip = false;
        bool canSkip = false;
        bool canEnd = false;
        bool fading = false;
        // Compares every field, so a new one counts as soon as it is declared and filled in below.
        // If the page comes to read something else of the time, it belongs in here too, or the
        // page may show it up to a minute late.
        bool operator==(const Shown&) const = default;
    };
    const auto current = currentBreak();
    if (!current) return 1;
    const auto shownAt = [&](Time t) {
        Shown out;
        out.done = isFinished(*current, t);
        out.skip = skipOpen(t);
        out.canSkip = model_->engine().canSkip(t);
        out.canEnd = model_->engine().canEndBreak(t);
        out.fading = wordsRisingAt(memory_->phaseChangedAt, t);
        return out;
    };
    // A minute ahead at most: the page is looked at again then.
    constexpr int most = 60;
    // Counts the steps that look the same, the first included. If only the break's end changes
    // something, 10 s after `step`, then k = 1 to 9 match and k = 10 differs, giving 10. With no
    // change it gives 60.
    const Shown first = shownAt(step);
    for (int k = 1; k < most; ++k)
        if (!(shownAt(step + k) == first)) return k;
    return most;
}

View BreakView::scene(const platform::Environment& env) const {
    const bool reduceMotion = env[platform::reduceMotionKey];
    const auto current = currentBreak();
    BreakView self = *this;
    std::vector<View> layers{background()};
    // The countdown steps land on the break's quarter seconds.
    std::optional<Time> clockStart;
    // With a fixed clock the reveal is dated from that clock's start instead of from the first
    // frame that asks for it.
    if (const auto& clock = env[platform::fixedClockKey]) clockStart = clock->start;
    // While a break simply runs, its words, ring target and buttons change
    // only with the countdown's whole seconds, and all but the countdown
    // far more rarely (when the break ends, Skip opens, the footnote
    // changes): the countdown steps each second in a timeline of its own,
    // and the page around it is made again only when more changes. Between
    // those only what moves on its own (the mascot, the ring's glide, an
    // entrance) is drawn. Any other phase, or words still fading in, follow
    // the time smoothly.
    platform::TimelineDetails timeline{.minimumInterval = 0.25};
    // The primary page also waits until wordsBlock has noted this phase; before that
    // phaseChangedAt may still belong to the last change, and the new words would not be seen as
    // rising. Secondary pages do not use wordsBlock, so they skip that test.
    const auto p = phase();
    if (current && !stage_->leftAt() && p && std::holds_alternative<breakscreen::Resting>(*p) &&
        (!isPrimary_ || memory_->phaseNumber == phaseNumber(p)) &&
        !wordsRisingAt(memory_->phaseChangedAt, animationTimeOf(env))) {
        // Set before the closures below are made: they copy `self`, and a later change would not
        // reach them. Both timelines count from the break's start, so page and countdown change on
        // the same seconds.
        self.countdownFrom_ = current->startedAt;
        timeline = {.minimumInterval = 1,
                    .steppedFrom = current->startedAt,
                    .stepsUnchanged = [self](Time step) { return self.secondsAlike(step); },
                    .unchangedExactly = true};
    }
    // A celebration's page changes with the time only where the reveal's
    // beats change it: the mascot (its crouch and pop, the tag and the
    // confetti) and the words, which read each frame's time themselves. The
    // rest is made once (again only for what moves in it, a fading row), so
    // a frame draws the mascot's and the words' boxes, not the whole screen.
    const bool celebrating = p && std::holds_alternative<breakscreen::Celebrating>(*p);
    if (celebrating) self.liveReveal_ = LiveReveal{.reduceMotion = reduceMotion, .clockStart = clockStart};
    const auto content = [self, reduceMotion, clockStart](Time at) {
        // Comes first because it may start the reveal whose end is read below. With a live reveal
        // the parts ask for their own frames, so the page as a whole does not.
        const RevealBeats beats = self.beats(at, reduceMotion, clockStart);
        View made = self.isPrimary_ ? self.primary(at, beats, reduceMotion) : self.secondary(at, beats);
        if (!self.liveReveal_ && self.memory_->reveal && self.memory_->reveal->token == self.model_->revealToken())
            made = made.animatingUntil(self.memory_->reveal->movingUntil());
        return made;
    };
    if (celebrating) {
        layers.push_back(platform::EnvironmentReader(
            [content](const platform::Environment& readEnv) { return content(platform::animationTimeOf(readEnv)); }));
    } else {
        layers.push_back(platform::TimelineView(timeline, content));
    }
    const PlumiSettings& s = model_->settings();
    // The bar lies above the page as the last layer. The lock setting alone calls for one only on
    // the primary screen; topBar itself decides whether the button appears.
    if (s.showClockOnBreak || (isPrimary_ && s.showLockButtonOnBreak)) layers.push_back(topBar(animationTimeOf(env)));
    return platform::ZStack(std::move(layers));
}

}  // namespace plumi
