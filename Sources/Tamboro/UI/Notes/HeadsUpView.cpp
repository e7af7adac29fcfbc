/*
 * Draws the heads-up card and decides its words and buttons. body() picks up the current answer
 * and has card() redrawn while the answer's motion runs; card() gathers HeadsUpFacts from the
 * model, and statusLines() and buttons() choose from those facts alone. While the countdown shows,
 * its layout writes the measured height into countdownHeight. The answer starts from that height,
 * so a countdown has to be laid out first for the change of height to be animated. Button presses
 * go straight to the model.
 */
#include "Tamboro/UI/Notes/HeadsUpView.hpp"

#include <cmath>
#include <limits>

#include "Platform/View/Containers.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/StatusTexts.hpp"
#include "Tamboro/UI/Design/MotionFrames.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TimeChip.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

namespace plumi {

using platform::View;

// The same toast at a new time counts as a change, since the time is what restarts the motion.
// Both values are stored before onChange runs, so a listener reads the new ones.
void HeadsUpAnswer::set(std::optional<Toast> toast, Time since) {
    if (toast == toast_ && since == since_) return;
    toast_ = std::move(toast);
    since_ = since;
    if (onChange) onChange();
}

// Clearing an already empty start is no change, so the presenter's reset in show() causes a redraw
// only if a greeting had been started.
void PlumiHello::setStarted(std::optional<Time> started) {
    if (started == started_) return;
    started_ = started;
    if (onChange) onChange();
}

namespace {

// answerSettles in the header is derived from this spring. The motion ends at that moment, so a
// slower spring with the old constant would jump to its end.
constexpr Motion::Spring grow{0.3, 0.86};
constexpr Motion::Curve fadeIn{0.2, 0.25, 0.1, 0.25, 1.0};

bool typingHold(const std::optional<HoldReason>& hold) { return hold && std::holds_alternative<hold::Typing>(*hold); }

// Measures its one child at the proposal and keeps the height it answers.
class MeasureHeight final : public platform::CustomLayout {
public:
    explicit MeasureHeight(std::shared_ptr<double> height) : height_(std::move(height)) {}
    platform::Size sizeThatFits(platform::ProposedSize proposal,
                                std::span<const platform::LayoutSubview> subviews) const override {
        // With no child the kept height stays as it was. Otherwise the child's size passes through
        // unchanged and the height is noted on the side, the last measurement replacing earlier
        // ones.
        if (subviews.empty()) return {};
        const platform::Size size = subviews.front().sizeThatFits(proposal);
        *height_ = size.height;
        return size;
    }
    void placeSubviews(const platform::Rect& bounds, platform::ProposedSize proposal,
                       std::span<const platform::LayoutSubview> subviews) const override {
        // The child is placed with the same kind of proposal it was measured with, so that the
        // kept height matches what is drawn.
        for (const auto& s : subviews) s.place(bounds.origin(), platform::UnitPoint::topLeading(), proposal);
    }

private:
    std::shared_ptr<double> height_;
};

StickerButtonStyle buttonStyle(StickerButtonStyle::Kind kind) {
    return {.kind = kind, .size = StickerButtonStyle::Size::regular, .onDark = false, .iconOnly = false};
}

}  // namespace

Time HeadsUpView::currentTime() const { return clock ? clock() : model->now(); }

// Just 1 takes the singular, so zero reads "0 snoozes left".
std::optional<std::string> HeadsUpView::snoozeNote(const std::optional<std::int64_t>& remaining) {
    if (!remaining) return std::nullopt;
    if (*remaining == 1) return std::string("1 snooze left");
    return std::to_string(*remaining) + " snoozes left";
}

// `now` matters to the skip rule alone; the rest is the model's state at the time of the call.
// Taking it all at once keeps the words and the buttons of one drawing in step.
HeadsUpFacts HeadsUpFacts::of(const NotesModel& model, Time now) {
    HeadsUpFacts f;
    f.hold = model.hold();
    f.dragging = model.dragging();
    f.breatherAfter = model.breatherAfter();
    f.ignoringSmartPause = model.ignoringSmartPause();
    f.rawSmartActivity = model.rawSmartActivity();
    f.upcomingKind = model.upcomingKind();
    f.snoozesRemaining = model.snoozesRemaining();
    f.canSnooze = model.canSnooze();
    f.canWaitForPause = model.engine().canWaitForPause();
    f.canSkip = model.engine().canSkip(now);
    return f;
}

// The first matching case wins: a typing hold outranks the breather, which outranks the kind of
// break and the snooze count. For a short break with smart pause not ignored and 3 snoozes left,
// the result is "Plumi's getting ready · 3 snoozes left", then "Plumi's getting ready", and the
// card picks by width.
std::vector<std::string> HeadsUpView::statusLines(const HeadsUpFacts& f) {
    if (typingHold(f.hold)) {
        if (f.dragging) return {"The break starts when you let go"};
        return {"The break starts when you pause"};
    }
    if (f.breatherAfter) return {StatusTexts::closingWords(f.breatherAfter->kind) + " \u00B7 a short breather first"};
    if (!f.ignoringSmartPause) {
        if (f.upcomingKind == BreakKind::long_) return {"A good one to stand up for", "Time to stand up"};
        if (auto note = snoozeNote(f.snoozesRemaining))
            return {"Plumi's getting ready \u00B7 " + *note, "Plumi's getting ready"};
        return {"Plumi's getting ready to rest with you", "Plumi's getting ready"};
    }
    // Screen sharing gets the general wording at the end, the same as having no activity to name.
    if (const auto& raw = f.rawSmartActivity; raw && raw->kind != SmartActivity::Kind::screenSharing) {
        std::string x;
        switch (raw->kind) {
            case SmartActivity::Kind::meeting: x = "the call"; break;
            case SmartActivity::Kind::video: x = "the video"; break;
            case SmartActivity::Kind::game: x = "the game"; break;
            default: x = raw->app.value_or(""); break;
        }
        return {"Okay, not waiting for " + x + " this time", "Okay, not waiting for " + x,
                "Okay, not waiting this time"};
    }
    return {"Okay, not waiting this time"};
}

// A long break that can wait for a pause offers two buttons and leaves out skip even when skipping
// is allowed. Otherwise the row has at most three: with snoozing and skipping allowed it is
// breakNow, snoozeFive, skip; without skipping, a second snooze takes the free place, giving
// breakNow, snoozeOne, fiveMore.
std::vector<HeadsUpView::Button> HeadsUpView::buttons(const HeadsUpFacts& f) {
    if (f.upcomingKind == BreakKind::long_ && f.canWaitForPause && f.canSnooze && !f.hold)
        return {Button::breakNow, Button::afterThis};
    std::vector<Button> out{Button::breakNow};
    if (f.canSnooze) {
        if (f.canSkip) {
            out.push_back(Button::snoozeFive);
        } else {
            out.push_back(Button::snoozeOne);
            out.push_back(Button::fiveMore);
        }
    }
    if (f.canSkip) out.push_back(Button::skip);
    return out;
}

std::string HeadsUpView::title(Button button) {
    switch (button) {
        case Button::breakNow: return "Break now";
        case Button::snoozeOne: return "Snooze " + Format::duration(60);
        case Button::snoozeFive:
        case Button::afterThis: return "Snooze " + Format::duration(300);
        // Stands right after snoozeOne in the row, so the bare duration reads on from that
        // button's "Snooze".
        case Button::fiveMore: return Format::duration(300);
        case Button::skip: return "Skip";
    }
    return "";
}

// `t` is the number of seconds since the answer was given, or infinity once its motion is over.
// The countdown does not use it.
View HeadsUpView::card(const std::optional<Toast>& toast, double t) const {
    NotesModel& m = *model;
    const Time now = currentTime();
    const HeadsUpFacts facts = HeadsUpFacts::of(m, now);
    const bool typing = typingHold(m.hold());

    // The mascot.
    PlumiViewInputs mascot{.day = m.today(),
                           .mood = PlumiMood::peek,
                           .reaction = std::nullopt,
                           .pokable = true,
                           .gaze = std::nullopt,
                           .calm = false};
    // The answer's mood wins over the typing one.
    if (toast) mascot.mood = toast->mood;
    else if (typing) mascot.mood = m.typingAlongMood();
    // The presenter times the hello with the same greeting() of the same personality. A different
    // choice here has to be made there too, or its wait between greetings no longer fits.
    if (!toast && hello && hello->started())
        mascot.reaction = PlumiReaction{greeting(m.today().traits.personality), *hello->started()};
    View plumiView = hopsIn(View(PlumiView(mascot, plumi)).frame(platform::FrameSpec{72.0, 72.0}));

    View block;
    std::optional<double> blockHeight;
    if (!toast) {
        // Headline.
        View headline;
        if (typing) {
            headline = typeStyle(platform::Text("Finish your thought\u2026"), TypeToken::title).id("headsUp.headline");
        } else {
            headline = platform::HStack(
                {.alignment = platform::VAlign::center, .spacing = 8},
                {typeStyle(platform::Text(std::string(plumi::title(m.upcomingKind())) + " in"), TypeToken::title)
                     .id("headsUp.headline"),
                 timeChip(Format::clock(m.secondsUntilBreak())).id("headsUp.chip")});
        }
        // Status: the first wording that fits.
        const auto lines = statusLines(facts);
        std::vector<View> options;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            View line = lineLimit(platform::Text(lines[i]), 1).id("headsUp.status." + std::to_string(i));
            // The wordings before the last keep their full width, so one too wide for the card is
            // passed over. The last may be squeezed and cut to one line, which leaves something to
            // show when none fits.
            options.push_back(i + 1 < lines.size() ? line.fixedSize() : line);
        }
        View status = typeStyle(platform::ViewThatFits(options, platform::ViewThatFits::horizontal), TypeToken::callout)
                          .foregroundColor(Role::textMuted());
        std::vector<View> rows{headline, status};
        if (showsButtons) {
            // A local copy of the pointer lets the press handlers capture it instead of `this`, as
            // they may run after this view value is gone.
            NotesModel* model = this->model;
            // Read when a button is pressed, not when the card is drawn, so a press on an older
            // drawing still passes the current time.
            auto clockFn = [this_clock = clock, model] { return this_clock ? this_clock() : model->now(); };
            auto breakNow = [model, clockFn] {
                const Time at = clockFn();
                model->startBreak(std::nullopt, std::nullopt, at);
            };
            auto skip = [model, clockFn] {
                const Time at = clockFn();
                model->skipNextBreak(at);
            };
            auto snooze = [model](double seconds) {
                return [model, seconds] { model->snooze(seconds, AskedFrom::headsUp); };
            };
            using Kind = StickerButtonStyle::Kind;
            std::vector<View> buttons;
            for (Button b : HeadsUpView::buttons(facts)) {
                const std::string label = title(b);
                switch (b) {
                    case Button::breakNow:
                        buttons.push_back(
                            noteButton("headsUp.breakNow", {label, ""}, breakNow, buttonStyle(Kind::primary)));
                        break;
                    case Button::afterThis:
                        // Shares the id headsUp.snooze5 with snoozeFive and fiveMore. buttons()
                        // never returns two of these together, so the id stays unique on the card.
                        buttons.push_back(noteButton(
                            "headsUp.snooze5", {label, ""}, [model] { model->afterThis(AskedFrom::headsUp); },
                            buttonStyle(Kind::secondary),
                            "If you're still typing then, the break waits till you finish, " + Format::duration(900) +
                                " at most"));
                        break;
                    case Button::snoozeFive:
                        buttons.push_back(
                            noteButton("headsUp.snooze5", {label, ""}, snooze(300), buttonStyle(Kind::secondary)));
                        break;
                    case Button::snoozeOne:
                        buttons.push_back(
                            noteButton("headsUp.snooze1", {label, ""}, snooze(60), buttonStyle(Kind::secondary)));
                        break;
                    case Button::fiveMore:
                        // Read aloud as what it does.
                        buttons.push_back(noteButton("headsUp.snooze5", {label, ""}, snooze(300),
                                                     buttonStyle(Kind::secondary), {},
                                                     "Snooze " + Format::duration(300)));
                        break;
                    case Button::skip:
                        buttons.push_back(noteButton("headsUp.skip", {label, ""}, skip, buttonStyle(Kind::quiet)));
                        break;
                }
                // Each case above adds one button, and this keeps the one just added at its
                // natural size. A new case has to add one as well, or this line would act on the
                // button before it.
                buttons.back() = buttons.back().fixedSize();
            }
            rows.push_back(platform::HStack({.alignment = platform::VAlign::center, .spacing = 8}, buttons)
                               .padding(platform::edgeTop, 8)
                               .id("headsUp.buttons"));
        }
        // The width stays flexible while the height is the rows' own, so the measurement below
        // gets the natural height and not the room offered.
        View countdown =
            platform::VStack({.alignment = platform::HAlign::leading, .spacing = 4}, rows).fixedSize(false, true);
        // Copies of the view share countdownHeight, so the height written here is still there when
        // a later drawing shows the answer.
        block = platform::LayoutView(std::make_shared<MeasureHeight>(countdownHeight), {countdown});
    } else {
        // Fade and height both start 0.07 s after the answer: t = 0.17 reads their curves at 0.10
        // s.
        const double fade = fadeIn.value(t - 0.07);
        std::vector<View> lines{
            minimumScale(lineLimit(typeStyle(platform::Text(toast->title), TypeToken::title), 1), 0.85)
                .id("headsUp.answerTitle")};
        if (toast->subtitle)
            lines.push_back(lineLimit(typeStyle(platform::Text(*toast->subtitle), TypeToken::callout), 2)
                                .foregroundColor(Role::textMuted())
                                .id("headsUp.answerSubtitle"));
        block = platform::VStack({.alignment = platform::HAlign::leading, .spacing = 2}, lines)
                    .frame(platform::FlexFrameSpec{.maxWidth = platform::unbounded,
                                                   .alignment = platform::Alignment::leading()})
                    .frame(platform::FrameSpec{std::nullopt, 72.0, platform::Alignment::leading()})
                    .opacity(fade);
        const double from = *countdownHeight;
        // Moves from the countdown's height to 72, the height of the mascot and of the answer
        // block. From 100, with the spring at 0.5, it is 100 + 0.5 x (72 - 100) = 86. A height of
        // 0 means no countdown was measured, and the block then takes its 72 without motion.
        if (from != 0) blockHeight = from + grow.value(t - 0.07) * (72 - from);
    }
    // The words take the room they need before the spacer takes the rest.
    View layered = platform::ZStack(platform::Alignment::topLeading(), {block}).layoutPriority(1);
    if (blockHeight)
        layered = layered.frame(platform::FrameSpec{std::nullopt, *blockHeight, platform::Alignment::top()});

    // The padding adds 24 to the taller of mascot and words, so an answer at rest makes a row 96
    // high.
    View row = platform::HStack({.alignment = platform::VAlign::center, .spacing = 16},
                                {plumiView, layered, platform::Spacer()})
                   .foregroundColor(Role::text())
                   .padding(platform::EdgeInsets{12, 16, 12, 16});
    View stuck = sticker(row, Surface::raised, Radius::control, Lift::float_, true, false).id("headsUp.card");
    return pointerHover(stuck, "headsUp.hover", onHover);
}

View HeadsUpView::body() const {
    // The frame closure may run after this view is gone, so it takes a copy, along with the toast
    // and time read here. A later answer shows only once body() is called again, which the panel's
    // redraw brings about.
    const HeadsUpView self = *this;
    const std::optional<Toast> toast = answer ? answer->toast() : std::nullopt;
    // Without an answer the time lies far in the past, so the motion counts as long finished.
    const Time since = answer ? answer->since() : HeadsUpAnswer::distantPast();
    return motionFrames(since + answerSettles, [self, toast, since](std::optional<Time> at) {
        // No frame time means at rest, and infinity then asks both curves for their final value.
        const double t = at ? *at - since : std::numeric_limits<double>::infinity();
        return self.card(toast, t);
    });
}

}  // namespace plumi
