// The words, buttons and footnotes of the break screen's primary window.

#include <algorithm>

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Platform/View/Transition.hpp"
#include "Tamboro/App/BreakModel.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"
#include "Tamboro/UI/Design/ChangeEntrance.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

namespace {

// Centres the wrapped lines of one text within its own width; the stacks' centre alignment only
// places each text as a whole.
View centredLines(const View& view) { return view.multilineTextAlignment(platform::TextAlignment::center); }

StickerButtonStyle large(StickerButtonStyle::Kind kind) {
    return StickerButtonStyle{.kind = kind, .size = StickerButtonStyle::Size::large};
}

// A limit without a maximum gives an empty optional, which is unequal to 0, so only a limit whose
// maximum is set and is 0 counts here.
bool isZero(const Limit& limit) { return limit.maximum() == std::optional<std::int64_t>(0); }

// The hint line's changes, as the keyboard rules animate them.
constexpr Motion::Curve hintFade{0.2, 0.25, 0.1, 0.25, 1.0};

// Skip fades in when it opens (and out should it close) over 0.4 s.
View skipComes(const std::string& id, bool open, const std::function<View()>& button) {
    // The transition view is made in both states and only its content changes to an empty view.
    // Left out of the row while closed, it would have nothing to fade from or to. `button` is
    // called only when open.
    return platform::TransitionView(id + ".presence", open ? button() : View(), platform::Transition::opacity(),
                                    platform::Animation::curve(Motion::Curve{0.4, 0.2, 0.0, 0.0, 1.0}));
}

}  // namespace

// The stage is a parameter rather than `stage_`, so the same words can also be laid out with one
// that doesn't move, such as `settled()`.
View BreakView::restingWords(const ActiveBreak& b, Time t, const std::shared_ptr<BreakStage>& stage) const {
    // Title and line both follow this one answer for `t`, so they change together. The ring below
    // takes its own time from `countdown`.
    const bool done = isFinished(b, t);
    const std::string title = done ? "Break complete" : model_->breakTitle();
    const std::string line = done ? "Plumi will wait. Come back when you're ready." : model_->breakSubtitle();
    View titleView = breakEntrance(centredLines(typeStyle(platform::Text(title), TypeToken::breakTitle))
                                       .foregroundColor(Role::text())
                                       .id("break.title"),
                                   BreakPart::words(0), stage)
                         .padding(platform::edgeTop, 16);
    View lineView = breakEntrance(centredLines(typeStyle(platform::Text(line), TypeToken::lead))
                                      .foregroundColor(Role::textMuted())
                                      .frame(platform::FlexFrameSpec{.maxWidth = 760})
                                      .fixedSize(false, true)
                                      .id("break.line"),
                                  BreakPart::words(1), stage)
                        .padding(platform::edgeTop, 12);
    // The maker may be run again each second while the words around it stay, after this call has
    // returned. It therefore holds its own copy of the break and a share of the ring's paths, not
    // references.
    View ring = breakEntrance(
                    countdown(t,
                              [b, paths = memory_->ring](Time at) {
                                  // For a 300 s break asked 75 s after its start, progress is 75 /
                                  // 300 = 0.25 and 225 s are left. Times before the start clamp to
                                  // 0 and times past the end to 1. A break without a duration
                                  // counts as full, which also avoids dividing by zero.
                                  const double progress = b.duration > 0
                                                              ? std::clamp((at - b.startedAt) / b.duration, 0.0, 1.0)
                                                              : 1.0;
                                  // Held at 0 once the end has passed, since a finished break
                                  // stays up until the user ends it and the clock must not go
                                  // negative.
                                  const double left = std::max((b.startedAt + b.duration) - at, 0.0);
                                  return readableTimeLeft(CountdownRing{progress, Format::clock(left), paths}.view(),
                                                          left, b.duration);
                              })
                        .frame(platform::FrameSpec{104, 104})
                        .id("break.ring"),
                    BreakPart::words(2), stage)
                    .padding(platform::edgeTop, 24);
    return platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 0.0},
                            {titleView, lineView, ring});
}

// Fixed words: they read neither the time nor the model and pass through no `breakEntrance`,
// unlike those of `restingWords`.
View BreakView::previewWords() const {
    View title = centredLines(typeStyle(platform::Text("That's a break with Plumi"), TypeToken::breakTitle))
                     .foregroundColor(Role::text())
                     .padding(platform::edgeTop, 24);
    View line = centredLines(
                    typeStyle(platform::Text("This one was just a preview, so nothing was counted. Real breaks "
                                             "help Plumi grow, one little thing at a time."),
                              TypeToken::lead))
                    .foregroundColor(Role::textMuted())
                    .frame(platform::FlexFrameSpec{.maxWidth = 560})
                    .fixedSize(false, true)
                    .padding(platform::edgeTop, 8);
    return platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 0.0}, {title, line})
        .id("break.previewWords");
}

bool BreakView::skipOpen(Time now) const {
    // Answered before the engine is asked, so under hardcore the button stays away even when no
    // wait is left.
    if (model_->settings().enforcement == Enforcement::hardcore) return false;
    return !model_->engine().skipUnlocksIn(now).has_value();
}

// Tells snoozes that were used up from snoozes that were turned off. With limits of 2 per break
// and 6 per day, a refused snooze means they ran out; with either limit at 0 there were none to
// lose, and the footnote doesn't mention them.
bool BreakView::snoozesRanOut() const {
    const PlumiSettings& s = model_->settings();
    return !model_->canSnooze() && !isZero(s.snoozesPerBreak) && !isZero(s.snoozesPerDay);
}

View BreakView::controls(bool done, Time now) const {
    // The buttons' actions run long after this call, so each keeps a copy of the view. The copy
    // holds the model by plain pointer, so the model must outlive the buttons.
    const BreakView self = *this;
    std::vector<View> buttons;
    if (done) {
        buttons.push_back(stickerButton(
            "break.end", ButtonLabel{"End Break", ""}, [self] { self.endBreak(); },
            large(StickerButtonStyle::Kind::primary)));
    } else if (model_->canSnooze()) {
        // `snooze` takes seconds: 60 here and 300 for the five minutes below.
        buttons.push_back(stickerButton(
            "break.snooze1", ButtonLabel{"Snooze 1 min", ""}, [self] { self.snooze(60); },
            large(StickerButtonStyle::Kind::secondary)));
        buttons.push_back(stickerButton(
            "break.snooze5", ButtonLabel{"Snooze 5 min", ""}, [self] { self.snooze(300); },
            large(StickerButtonStyle::Kind::secondary)));
        // Added even while skipping is closed, so that `skipComes` can fade it in when the wait
        // ends.
        buttons.push_back(skipComes("break.skip", skipOpen(now), [self] {
            return stickerButton(
                "break.skip", ButtonLabel{"Skip", "forward.end.fill"}, [self] { self.skip(); },
                large(StickerButtonStyle::Kind::secondary));
        }));
    } else {
        // Has an id of its own, so when the snoozes run out this button doesn't take over the fade
        // state of the shorter "Skip" beside them.
        buttons.push_back(skipComes("break.skipAlone", skipOpen(now), [self] {
            return stickerButton(
                "break.skipAlone", ButtonLabel{"Skip this break", "forward.end.fill"}, [self] { self.skip(); },
                large(StickerButtonStyle::Kind::secondary));
        }));
    }
    // The fixed height holds the row's place when nothing in it shows, as with no snooze possible
    // and skip still closed. The footer below then stays where it is when a button appears.
    return View(platform::HStack(platform::HStackSpec{.alignment = platform::VAlign::center, .spacing = 12.0},
                                 std::move(buttons)))
        .frame(platform::FrameSpec{std::nullopt, 44});
}

// What this reads of the time, secondsAlike reads as well.
std::string BreakView::footnote(bool done, Time now) const {
    // The checks go from strongest to weakest and the first match wins. A new line that depends on
    // `now` but is unknown to `secondsAlike` could stay out of date while only the countdown
    // steps.
    const PlumiSettings& s = model_->settings();
    // Needs the engine's consent as well as `done`; without it the lines for a running break
    // apply.
    if (done && model_->engine().canEndBreak(now)) return "Press Return or Esc to end the break";
    if (s.enforcement == Enforcement::hardcore) return "No skipping this time \u00B7 Plumi believes in you";
    // Returns either way, so the skip texts below are reached only with another Esc action.
    if (s.doubleEscapeAction == EscapeAction::snooze)
        return model_->canSnooze() ? "Press Esc twice to snooze 5 min" : "No snoozes left";
    const std::string skipText = model_->engine().canSkip(now) ? "Press Esc twice to skip"
                                                               : "Skip shows up in a moment";
    return snoozesRanOut() ? "No snoozes left \u00B7 " + skipText : skipText;
}

View BreakView::footer(const std::string& text, bool hint) {
    // Just one of the two gets content. The other stays an empty view, which tells its transition
    // to take away what it showed before.
    View hintLine;
    View footnoteLine;
    if (hint) {
        const View line = typeStyle(platform::Text(text), TypeToken::body, FontWeight::bold)
                              .foregroundColor(Role::onSelected())
                              .padding(platform::edgesHorizontal, 16)
                              .frame(platform::FrameSpec{std::nullopt, 32})
                              .background(platform::ShapeView(platform::ViewShape::capsule(), Role::selected()))
                              .id("break.hint");
        // Each new hint comes in growing from 90 % about its centre as it
        // fades in (a plain fade with Reduce Motion).
        const int shown = static_cast<int>(std::hash<std::string>{}(text)&0x3fffffff) + 1;
        // `shown` is the text's hash cut to 30 bits, plus 1, so it lies between 1 and 0x40000000:
        // it fits an int and is never 0. The same hint redrawn gives the same number and doesn't
        // start its entrance again.
        hintLine = View(platform::EnvironmentReader([line, shown](const platform::Environment& env) {
            const auto elapsed = ChangeEntrance::sinceChange(env, "break.hint", shown);
            const ChangeEntrance entrance{.anchor = platform::UnitPoint::center(), .curveAlways = true};
            return entrance.apply(line, elapsed, env);
        }));
    } else {
        // As tall as the hint's capsule, so swapping one for the other doesn't move the page.
        footnoteLine = typeStyle(platform::Text(text), TypeToken::body)
                           .foregroundColor(Role::textMuted())
                           .frame(platform::FrameSpec{std::nullopt, 32})
                           .id("break.footnote");
    }
    // The hint leaves the way it came, shrinking as it fades; the footnote
    // fades in and out in its place.
    const auto fade = platform::Animation::curve(hintFade);
    const auto away = platform::Transition::scale(0.9).combined(platform::Transition::opacity());
    // Stacked in one place, the two can overlap while they change. The hint's arrival uses the
    // identity transition because `ChangeEntrance` already animates it; a fade here would be
    // applied on top of that one.
    return platform::ZStack(
        {platform::TransitionView("break.footer.note", footnoteLine, platform::Transition::opacity(), fade),
         platform::TransitionView("break.footer.hint", hintLine,
                                  platform::Transition::asymmetric(platform::Transition::identity(), away), fade)});
}

View BreakView::restingButtons(const ActiveBreak& b, Time t, const std::shared_ptr<BreakStage>& stage) const {
    const bool done = isFinished(b, t);
    View row;
    // A preview offers its one button whether or not its time is up, so `done` matters only to
    // real breaks.
    if (b.isPreview()) {
        const BreakView self = *this;
        row = stickerButton(
                  "break.endPreview", ButtonLabel{"End preview", "xmark"}, [self] { self.endBreak(); },
                  large(StickerButtonStyle::Kind::secondary))
                  .frame(platform::FrameSpec{std::nullopt, 44});
    } else {
        row = controls(done, t);
    }
    // A hint from the model takes the place of both the preview's text and the footnote, and its
    // presence also picks the capsule look in `footer`.
    const auto& hint = model_->breakHint();
    std::string text;
    if (hint) text = *hint;
    else if (b.isPreview()) text = "A preview, so nothing is counted \u00B7 Esc to leave";
    else text = footnote(done, t);
    // Part 5, after the row's part 4 and the words' parts 0 to 2.
    View footerView = breakEntrance(footer(text, hint.has_value()), BreakPart::words(5), stage)
                          .padding(platform::EdgeInsets{16, 0, 40, 0});
    return platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 0.0},
                            {breakEntrance(row, BreakPart::words(4), stage), footerView});
}

// Read when a button is pressed, not when the page was drawn: a page that redraws only on larger
// changes may carry a time many seconds old.
Time BreakView::commandTime() const { return options_.clock ? options_.clock() : model_->clock()(); }

void BreakView::endBreak() const {
    const Time now = commandTime();
    model_->endBreak(now);
}

// Passes no time, unlike the other two commands, but says where the request came from.
void BreakView::snooze(double seconds) const { model_->snooze(seconds, AskedFrom::breakScreen); }

void BreakView::skip() const {
    const Time now = commandTime();
    model_->skipBreak(now, false);
}

}  // namespace plumi
