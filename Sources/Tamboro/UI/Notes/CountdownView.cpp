/*
 * Decides what the countdown pill says and draws it. PillFacts takes a snapshot of the model, from
 * which waitsForTyping picks one of two messages, "Break waits" or the seconds left, and
 * secondsLeft gives the number. PillMemory carries what the model does not tell: when the message
 * last switched and whether the pill has waited for typing. body() joins these into mascot, text
 * and capsule surface, and its environment readers work out the animations from the time of the
 * frame being drawn.
 */
#include "Tamboro/UI/Notes/CountdownView.hpp"

#include <cmath>

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "Tamboro/UI/Design/ChangeEntrance.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

namespace {

constexpr Motion::Curve blockFade{0.2, 0.25, 0.1, 0.25, 1};
constexpr double blockDelay = 0.07;

}  // namespace

void PillMemory::observe(bool waitsNow, Time now) {
    // Stays true once set, so the mascot remains idle rather than peeking after the wait ends.
    if (waitsNow) typedAlong = true;
    // The first call records a state without a change time. Later ones stamp real switches: false
    // at 10, true at 12 and true at 13 leave `changed` at 12.
    if (!waits) {
        waits = waitsNow;
        return;
    }
    if (*waits != waitsNow) {
        waits = waitsNow;
        changed = now;
    }
}

PillFacts PillFacts::of(const NotesModel& model) {
    return {model.hold(), model.secondsUntilBreak(), model.typingHoldLeft(), model.typingNow()};
}

// Without a hold, typing right now is enough; a hold of another kind means no waiting, even during
// typing. A typing hold waits while the countdown runs, and after that while more than 10 seconds
// of the hold remain. At 10.5 left the pill still says "Break waits"; at 10 it switches to the
// number.
bool CountdownView::waitsForTyping(const PillFacts& f) {
    if (!f.hold) return f.typingNow;
    if (!std::holds_alternative<hold::Typing>(*f.hold)) return false;
    if (f.secondsUntilBreak > 0) return true;
    return f.typingHoldLeft && *f.typingHoldLeft > 10;
}

// Once the countdown is used up, a typing hold supplies the seconds instead, or 0 if it has no
// time left to report. Rounding up means 9.2 shows as 10 and 0.3 as 1, so 0 does not appear while
// time remains.
std::int64_t CountdownView::secondsLeft(const PillFacts& f) {
    double seconds = f.secondsUntilBreak;
    if (f.hold && std::holds_alternative<hold::Typing>(*f.hold) && seconds <= 0) seconds = f.typingHoldLeft.value_or(0);
    return clampedInt64(std::ceil(seconds));
}

View CountdownView::body() const {
    NotesModel& m = *model;
    const bool waits = waitsForTyping(m);
    // Dragging counts only while the pill waits; in the countdown the inset goes back to zero.
    const bool dragging = waits && m.dragging();
    const auto memory = this->memory;

    PlumiViewInputs mascot{
        .day = m.today(),
        .mood = waits ? m.typingAlongMood() : (memory->typedAlong ? PlumiMood::idle : PlumiMood::peek),
        .reaction = std::nullopt,
        .pokable = false,
        .gaze = std::nullopt,
        .calm = true};
    // The inset while dragging springs in and out (jumps with Reduce Motion).
    const View mascotView = hopsIn(View(PlumiView(mascot, plumi)).frame(platform::FrameSpec{40.0, 40.0}));
    View plumiView = platform::EnvironmentReader([mascotView, dragging](const platform::Environment& env) {
        const auto elapsed = ChangeEntrance::sinceChange(env, "pill.dragging", dragging ? 1 : 0);
        const bool reduce = env[platform::reduceMotionKey];
        const ChangeEntrance spring;
        // p runs from the last change of `dragging`, so one spring serves both directions. At p =
        // 0.25 the inset is 2 when a drag starts and 6 when it ends. With no change recorded, or
        // with Reduce Motion, p is 1 and the inset is 8 or 0 at once.
        const double p = elapsed && !reduce ? spring.progress(*elapsed, false) : 1;
        View out = mascotView.padding(platform::edgeTrailing, 8 * (dragging ? p : 1 - p));
        // The frame time plus what is left of the spring is the moment it ends. Frames are asked
        // for just while it still runs.
        if (elapsed && !reduce && *elapsed < spring.duration(false))
            out = out.animatingUntil(platform::animationTimeOf(env) + (spring.duration(false) - *elapsed));
        return out;
    });

    View lines;
    if (waits) {
        lines = platform::VStack(
            {.alignment = platform::HAlign::leading, .spacing = 0},
            {typeStyle(platform::Text("Break waits"), TypeToken::label).fixedSize().id("pill.first"),
             typeStyle(platform::Text("finish " + m.typingHoldVerb()), TypeToken::title)
                 .fixedSize()
                 .id("pill.second")});
    } else {
        lines = platform::VStack(
            {.alignment = platform::HAlign::leading, .spacing = 0},
            {typeStyle(platform::Text(std::string(plumi::title(m.upcomingKind())) + " in"), TypeToken::label)
                 .id("pill.first"),
             typeStyle(platform::Text(std::to_string(secondsLeft(PillFacts::of(m)))), TypeToken::numeralSmall)
                 .id("pill.second")});
    }
    // A new message fades in; the old one is gone at once.
    const Time changed = memory->changed;
    lines = platform::EnvironmentReader([lines, changed](const platform::Environment& env) {
        // `changed` must be on the same clock as the animation time. For a change at 100, a frame
        // at 100.05 gives t = -0.02, before the fade starts, and one at 100.17 gives 0.10.
        const double t = platform::animationTimeOf(env) - changed - blockDelay;
        return lines.opacity(blockFade.value(t)).animatingUntil(changed + blockDelay + blockFade.duration);
    });

    View pill = platform::HStack({.alignment = platform::VAlign::center, .spacing = 8}, {plumiView, lines})
                    .foregroundColor(Role::onPop())
                    .padding(platform::EdgeInsets{0, 8, 0, 16})
                    .frame(platform::FlexFrameSpec{.maxHeight = platform::unbounded})
                    .fixedSize(true, false)
                    .clipShape(platform::ViewShape::capsule(platform::CornerStyle::circular));
    // Applied after the clip, so the capsule cut affects the content and not the surface's own
    // shadow.
    StickerSurface surface{.surface = Surface::time,
                           .radius = Radius::card,
                           .lift = Lift::float_,
                           .floating = true,
                           .shadow = Role::shadow(),
                           .capsule = true};
    return surface.apply(pill).id("pill");
}

}  // namespace plumi
