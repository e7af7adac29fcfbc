// The clips of the floating notes: the blink nudge compared and enlarged,
// the four arrival feels, and one toast replacing another.

#include <memory>

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Clips/ClipCurves.hpp"
#include "Tamboro/Tools/Clips/ClipFrames.hpp"
#include "Tamboro/Tools/Clips/MotionClips.hpp"
#include "Tamboro/Tools/Clips/MotionFeel.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi::MotionClips {

using namespace clipcurves;
using platform::View;

namespace {

// Where a nudge card grows from: 90 points down its 146-point height.
constexpr platform::UnitPoint cardAnchor{0.5, 90.0 / 146.0};

// The times are absolute, so callers add the cast's base to a clip second. An empty `left` gives
// the note no leave time, as for the toast that gets covered by the next one.
std::shared_ptr<const NotePresence> presence(Time arrived, bool covering, std::optional<Time> left) {
    return std::make_shared<const NotePresence>(arrived, covering, NoteEntrance::slap, left);
}

// The plain motion: a fade in over 0.25 s while the card springs up from
// 90 %, a fade out over 0.2 s from the leave.
double fadeOpacity(double t, double arrive, double leave) {
    // At t == leave the fade-out takes over, however far the fade-in has come. The leave must
    // therefore be at least 0.25 s after the arrival, or the opacity jumps.
    return t < leave ? ease(4 * (t - arrive)) : fadeOut(t, leave, 0.2);
}

// Only the opacity knows about the leave: the scale stays on its arrival spring, so the card does
// not shrink on its way out. Scaling happens inside the 14-point padding, which keeps its own
// size.
View fadeMotion(const View& card, double t, double arrive, double leave) {
    return card.scaleEffect(0.9 + 0.1 * spring(0.34, 0.66, t - arrive), cardAnchor)
        .padding(14)
        .opacity(fadeOpacity(t, arrive, leave));
}

View reminder(const Toast& toast, const PlumiDay& day) {
    return ReminderView{.toast = toast, .day = day, .scale = 1.0}.body();
}

// The older motion, worked out directly from t. The content is called again as the clock moves,
// after this function has returned, so [=] matters: it copies the toast and the day behind the
// references.
View closeNow(const Toast& toast, const PlumiDay& day, double arrive, double leave,
              const std::shared_ptr<VideoState>& state) {
    const Time base = VideoCast::base();
    return clockedView(state, [=](double t) {
        return withClock(fadeMotion(reminder(toast, day), t, arrive, leave), base + t, base + arrive);
    });
}

// Computes no motion itself: the presence holds the arrival and the leave, and withClock supplies
// the current time. Both must count from the same base, or the card would arrive at the wrong clip
// second.
View closeAfter(const Toast& toast, const PlumiDay& day, double arrive, double leave,
                const std::shared_ptr<VideoState>& state) {
    const Time base = VideoCast::base();
    return clockedView(state, [=](double t) {
        return withClock(noteStage(presence(base + arrive, false, base + leave), platform::UnitPoint::center(), false,
                                   reminder(toast, day)),
                         base + t, base + arrive);
    });
}

}  // namespace

// Films the blink nudge twice over the same times, once as full screens and once enlarged. In
// both, the card of the `now` side arrives 0.08 s after `arrive`, at 0.48 s; change that delay in
// the stage and in the close-up together.
std::vector<Film> nudge(const PlumiDay& hero, bool dark) {
    constexpr double arrive = 0.4, leave = 2.7, duration = 3.7;
    const Toast toast = Toast::blink(1.0, hero);
    const Time base = VideoCast::base();
    auto state = std::make_shared<VideoState>();
    auto stage = [=](bool after) {
        return screenStage([=](double t) {
            View card;
            platform::ViewColor veil;
            if (after) {
                // The veil leads and the card follows: the veil begins at 0.4 s, the card at 0.48
                // s.
                card = noteStage(presence(base + arrive + 0.08, false, base + leave), platform::UnitPoint::center(),
                                 false, reminder(toast, hero));
                // A rise multiplied by one minus a fall. The rise counts from 0.4 s and the fall
                // from 2.7 + 0.08 = 2.78 s, so the veil begins to lift just after the card has
                // begun to leave at 2.7 s.
                const double shown = Motion::Curve{0.45, 0.3, 0.0, 0.2, 1.0}.value(t - arrive) *
                                     (1 - Motion::Curve{0.4, 0.4, 0.0, 0.2, 1.0}.value(t - leave - 0.08));
                veil = platform::ViewColor(Theme::nudgeDim()).opacity(shown);
            } else {
                // Here the card and the veil take their opacity from the same function and times,
                // so they come and go as one.
                card = fadeMotion(reminder(toast, hero), t, arrive, leave);
                veil = platform::ViewColor(Theme::nudgeDim()).opacity(fadeOpacity(t, arrive, leave));
            }
            // The veil comes first in the stack and so lies behind the card. Both sides start the
            // mascot's moods at `arrive`, despite the later card, which keeps the two mascots in
            // step.
            return withClock(platform::ZStack({platform::Fill(veil), card}), base + t, base + arrive);
        });
    };
    const View close = closeUp(state,
                               {{"before", closeNow(toast, hero, arrive, leave, state)},
                                {"now", closeAfter(toast, hero, arrive + 0.08, leave, state)}},
                               dark);
    // The two videos share one clock.
    return {
        Film{.file = "1-nudge.mp4",
             .view = compare(state, stage(false), stage(true), {"before", "now"}, dark),
             .size = compareSize,
             .duration = duration,
             .state = state},
        Film{.file = "1b-nudge-close-up.mp4",
             .view = close,
             .size = {closeUpWidth(2), closeUpHeight},
             .duration = duration,
             .state = state},
    };
}

// Shows one posture card in four columns, one per feel. Each column asks pose for its frame
// instead of using a NotePresence, because presence() above knows only the slap entrance.
std::vector<Film> arrivalFeels(const PlumiDay& hero, bool dark) {
    const Toast toast = Toast::posture(1.0, hero);
    const Time base = VideoCast::base();
    auto state = std::make_shared<VideoState>();
    struct Showing {
        double arrive, leave;
    };
    // Each showing stays for 1.55 s. The 0.6 s between 1.9 and 2.5 has to outlast the leave
    // motion, since the second showing replaces the first at 2.5 s whatever is still visible.
    static constexpr Showing showings[] = {{0.35, 1.9}, {2.5, 4.05}};
    auto column = [=](Feel feel) {
        return clockedView(state, [=](double t) {
            Showing showing = showings[0];
            // The last showing that has begun wins, which needs the array sorted by arrival. At t
            // = 2.2 that is still the first, 0.3 s into its leave; before 0.35 s it is also the
            // first, with a negative time since arrival.
            for (const Showing& s : showings)
                if (s.arrive <= t) showing = s;
            const NotePose p = pose(feel, t - showing.arrive, t - showing.leave);
            // The pose acts in two ways: the air and the whole pose go down through the
            // environment for the views inside the card, while scale, tilt and opacity are applied
            // to the card from outside.
            const View card = reminder(toast, hero)
                                  .environment(stickerAirKey, p.air)
                                  .environment(notePoseKey, p)
                                  .scaleEffect(p.scale, feel == Feel::now ? cardAnchor : platform::UnitPoint::center())
                                  .rotationEffect(p.tilt)
                                  .opacity(p.opacity)
                                  .padding(14);
            // Starting from the current showing's arrival makes the mascot's moods begin again
            // with the second showing.
            return withClock(card, base + t, base + showing.arrive);
        });
    };
    const View view = closeUp(state,
                              {{"before \u00B7 fade", column(Feel::now)},
                               {"A \u00B7 slap down", column(Feel::slap)},
                               {"B \u00B7 set down", column(Feel::settle)},
                               {"C \u00B7 die-cut pop", column(Feel::pop)}},
                              dark);
    return {Film{.file = "2-arrival-feels.mp4",
                 .view = view,
                 .size = {closeUpWidth(4), closeUpHeight},
                 .duration = 4.6,
                 .state = state}};
}

// Both sides follow the same three times: the first toast arrives at 0.3 s, the second takes its
// place at 1.7 s and leaves at 3.2 s. These constants, not the toasts' own 4 s durations, decide
// when each one is added to the stage or dropped.
std::vector<Film> toasts(const PlumiDay& hero, bool dark) {
    constexpr double arrive = 0.3, replace = 1.7, leave = 3.2;
    const Time base = VideoCast::base();
    const Toast first{.title = "Plumi waits while you're on a call",
                      .subtitle = "Breaks pick up again when it ends",
                      .mood = PlumiMood::humming,
                      .duration = 4.0,
                      .placement = Toast::Placement::top,
                      .closable = false};
    const Toast second{.title = "Your week with Plumi is ready",
                       .subtitle = "6 days, 38 breaks \u00B7 open the collage",
                       .mood = PlumiMood::celebrate,
                       .duration = 4.0,
                       .action = Toast::Action(Toast::OpenRecap{.period = Recap::Period::week, .date = base}),
                       .placement = Toast::Placement::top,
                       .closable = false};
    // The fixed frame makes both toasts equally large whatever their text; the centring below
    // counts on the width of 420.
    auto card = [=](const Toast& toast) {
        return ToastView{.toast = toast, .day = hero, .onTap = [] {}}.body().frame(platform::FrameSpec{420, 96});
    };
    auto state = std::make_shared<VideoState>();
    auto stage = [=](bool after) {
        return screenStage([=](double t) {
            std::vector<View> notes;
            if (after) {
                // The first toast stays for 0.1 s after the second arrives, until 1.8 s, and is
                // given no leave time: it is covered, not faded. The second is added after it and
                // therefore lies on top.
                if (t < replace + 0.1)
                    notes.push_back(noteStage(presence(base + arrive, false, std::nullopt), platform::UnitPoint::top(),
                                              true, card(first)));
                if (t >= replace)
                    notes.push_back(noteStage(presence(base + replace, true, base + leave), platform::UnitPoint::top(),
                                              true, card(second)));
            } else {
                // Without covering, the two cross-fade: from 1.7 to 1.9 s the first fades out
                // while the second fades in, and both are partly transparent.
                if (t < replace + 0.2)
                    notes.push_back(card(first).padding(14).opacity(t < replace ? ease(4 * (t - arrive))
                                                                                : fadeOut(t, replace, 0.2)));
                if (t >= replace)
                    notes.push_back(
                        card(second).padding(14).opacity(t < leave ? ease(4 * (t - replace)) : fadeOut(t, leave, 0.2)));
            }
            // Gives (1440 - 420) / 2 - 14 = 496. Adding the 14-point padding of the `before` cards
            // puts their left edge at 510, which centres them, and their top at 26 + 14 = 40.
            const double x = (screenSize.width - 420) / 2 - 14;
            return withClock(platform::ZStack(platform::Alignment::topLeading(), std::move(notes)).offset(x, 26),
                             base + t, base + arrive);
        });
    };
    return {Film{.file = "5-toast-replace.mp4",
                 .view = compare(state, stage(false), stage(true), {"before", "now"}, dark),
                 .size = compareSize,
                 .duration = 4.0,
                 .state = state}};
}

}  // namespace plumi::MotionClips
