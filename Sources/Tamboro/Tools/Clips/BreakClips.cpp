// The clips of the moments around a break: the heads-up note handing over
// to the countdown and the break screen, the break screen closing, and a
// snooze from the heads-up note.

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Tools/Clips/ClipCurves.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Tools/Clips/ClipFrames.hpp"
#include "Tamboro/Tools/Clips/MotionClips.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Props/Cursor.hpp"
#include "Tamboro/UI/BreakScreen/BreakStage.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi::MotionClips {

namespace fs = std::filesystem;
using namespace clipcurves;
using platform::Point;
using platform::View;

namespace {

// The heads-up note's place: its card's top-left corner at (1018, 40).
constexpr Point headsUpPlace{1004, 26};

// Both times are absolute, base plus seconds into the clip. A presence holds no running state of
// the clip, so a new one can be made for each frame from the same two times.
std::shared_ptr<const NotePresence> presence(Time arrived, std::optional<Time> left) {
    return std::make_shared<const NotePresence>(arrived, false, NoteEntrance::slap, left);
}

// Hangs the note from its top edge, unlike the pill in handOff, which is staged from its leading
// edge.
View hangingNote(Time arrived, std::optional<Time> left, const View& content) {
    return noteStage(presence(arrived, left), platform::UnitPoint::top(), true, content);
}

// Without an answer the note asks its question; with one it shows the answer in the same frame
// size. The view keeps a plain pointer to the model, so the model must outlive it.
View headsUpCard(AppModel& model, std::shared_ptr<HeadsUpAnswer> answer = nullptr,
                 platform::Alignment alignment = platform::Alignment::center()) {
    return HeadsUpView{.model = &model, .answer = std::move(answer), .showsButtons = true}.body().frame(
        platform::FrameSpec{.width = HeadsUpView::width, .height = HeadsUpView::height, .alignment = alignment});
}

// Shifts the cursor so that its tip, the outline's first point, lands on `tip`. If the tip were at
// (3, 2) in its box, a target of (100, 50) would give an offset of (97, 48).
View pointerAt(Point tip, bool pressed) {
    const Point tipInBox = promo::Cursor::outline[0];
    return promo::Cursor{.pressed = pressed}.view().offset(tip.x - tipInBox.x, tip.y - tipInBox.y);
}

// Top-leading alignment makes each view's offset count from the screen's top-left corner. Later
// views lie over earlier ones.
View layers(std::vector<View> views) { return platform::ZStack(platform::Alignment::topLeading(), std::move(views)); }

// A comparison of the two columns of a clip, with what they need alive.
std::vector<Film> comparison(std::string file, const std::shared_ptr<VideoState>& state, const View& left,
                             const View& right, std::pair<std::string, std::string> titles, double duration, bool dark,
                             std::shared_ptr<const void> keep) {
    // The view and the film share one state, so setting the film's time moves the view. `keep`
    // holds the models that the stage closures reach only through plain pointers.
    return {Film{.file = std::move(file),
                 .view = compare(state, left, right, std::move(titles), dark),
                 .size = compareSize,
                 .duration = duration,
                 .state = state,
                 .keep = std::move(keep)}};
}

// The after-break face of a preview that ran out. Out of line: inlined,
// GCC's -O2 flow analysis warns about the variant's unused string members.
[[gnu::noinline]] std::optional<BreakScreenPhase> previewDone() {
    std::optional<BreakScreenPhase> phase;
    phase.emplace(std::in_place_type<breakscreen::PreviewDone>);
    return phase;
}

// A staged model nobody starts: no presenters, sensors or sounds.
std::unique_ptr<AppModel> stagedModel(const fs::path& folder) {
    // The staged clock takes the place of the real one, so the model's time does not depend on
    // when the clip is made.
    return std::make_unique<AppModel>(Storage(folder), AppModel::Services{.clock = VideoCast::stagedClock().wall});
}

}  // namespace

namespace HandOff {

// Opens 0.01 s early, so a frame time rounded to just under the hand-over still counts, and stays
// 0.4 s past the break's start to leave room for the pill's exit.
bool pillShows(double t) { return handsOver - 0.01 <= t && t < breakStarts + 0.4; }

// Splits the time from hand-over to break into five equal steps and counts 5, 4, 3, 2, 1. Two and
// a half steps in, the quotient truncates to 2 and the pill reads 3. The clamp keeps 5 just before
// the hand-over and 1 during the exit. The result must stay within 1 to 5, because handOff uses it
// as an index.
int pillNumber(double t) {
    const double k = std::trunc((t - handsOver) / ((breakStarts - handsOver) / 5));
    // Zero divided by zero, when both moments coincide, gives NaN, which the clamp would not catch
    // and which must not be converted to int.
    if (std::isnan(k)) return 5;
    const double n = std::clamp(5 - k, 1.0, 5.0);
    return static_cast<int>(n);
}

// A smooth wandering curve that depends on `u` alone, so any frame can be worked out without the
// ones before it. It stays within x 320 to 960 and y 330 to 710, and starts at about (640, 538).
Point path(double u) {
    return {640 + 260 * std::sin(1.3 * u) + 60 * std::sin(3.1 * u),
            520 + 150 * std::sin(0.9 * u + 0.4) - 40 * std::cos(2.3 * u)};
}

// Rests at the start of the path for the first second, then follows it.
Point pointer(double t) { return path(std::max(t - 1, 0.0)); }

// The pointer's position at the last whole second since the hand-over: at handsOver + 1.7 it is
// still where the pointer was at handsOver + 1, so the pill jumps once a second.
Point jumpingAnchor(double t) { return path(std::max(handsOver + std::floor(t - handsOver) - 1, 0.0)); }

Point glidingAnchor(double t) {
    // Each frame follows the pointer part of the way, like a spring run at 60 frames a second.
    constexpr double follow = 0.4216748629508643;
    // The chase is replayed from the hand-over on every call, so the result depends only on `t`
    // and frames can be drawn in any order. Each step closes about 42 % of the gap; with a target
    // at rest, some 19 % is left after three steps. The factor belongs to the 1/60 s step, so the
    // two must change together.
    Point anchor = path(1);
    for (double s = handsOver + 1.0 / 60; s <= t; s += 1.0 / 60) {
        const Point target = path(std::max(s - 1, 0.0));
        anchor = {anchor.x + follow * (target.x - anchor.x), anchor.y + follow * (target.y - anchor.y)};
    }
    return anchor;
}

}  // namespace HandOff

// The film's views point straight at the cast's main and heads-up models, so both must stay alive
// as long as the film. This also changes the main model: its style, its time and its running
// break.
std::vector<Film> handOff(VideoCast& cast, bool dark) {
    using namespace HandOff;
    // Five pill models, each n seconds from its break, so the pill reads n;
    // their private folders go when the film is dropped.
    struct Pills {
        // Declared before the models so that it is destroyed after them: members go in reverse
        // order, and a model's folder must still be there while the model is.
        std::vector<std::unique_ptr<ScratchFolder>> folders;
        std::vector<std::unique_ptr<AppModel>> models;
    };
    auto pills = std::make_shared<Pills>();
    // Read before the code below moves this model's time to the start of the break.
    const Time now = cast.model->now();
    for (int n = 1; n <= 5; ++n) {
        pills->folders.push_back(std::make_unique<ScratchFolder>("plumi-motion-"));
        auto model = stagedModel(pills->folders.back()->path());
        model->update([n](PlumiSettings& s) {
            s.workInterval = n;
            s.breakSoundsEnabled = false;
            s.alertSoundsEnabled = false;
        });
        // The model's time and the engine's restart take the same moment, so the whole interval of
        // n seconds is still ahead.
        model->setNow(now);
        model->engine().restart(now);
        model->hideHeadsUp();
        model->sync();
        pills->models.push_back(std::move(model));
    }
    // The break starts when the clip's break screen comes up, on the clip's
    // clock, so its countdown reads the whole break there and runs down.
    const Time base = VideoCast::base();
    AppModel* breaking = cast.model.get();
    breaking->update([](PlumiSettings& s) { s.breakScreenStyle = BreakScreenStyle::gradient; });
    breaking->setNow(base + breakStarts);
    breaking->handle(breaking->engine().startBreak(BreakKind::short_, std::nullopt, base + breakStarts));

    AppModel* headsUp = cast.headsUp.get();
    // Copies the shared pointer to the pills and the plain model pointers. `after` chooses between
    // the two columns, which share the timing and the pointer's path.
    auto stage = [=](bool after) {
        return screenStage([=](double t) {
            std::vector<View> scene;
            if (after) {
                // This note is in the scene for the whole clip; its arrival and leaving times
                // decide when it is seen.
                scene.push_back(hangingNote(base + arrives, base + handsOver, headsUpCard(*headsUp))
                                    .offset(headsUpPlace.x, headsUpPlace.y));
            } else if (t < handsOver + 0.25) {
                // Fades in over 0.25 s, as the factor 4 brings ease to 1 at arrives + 0.25, and
                // out over 0.2 s, which ends before the note is dropped at 0.25 s. The padding of
                // 14 puts the card's corner at (1018, 40).
                const double o = t < handsOver ? ease((t - arrives) * 4) : fadeOut(t, handsOver, 0.2);
                scene.push_back(headsUpCard(*headsUp).padding(14).opacity(o).offset(headsUpPlace.x, headsUpPlace.y));
            }
            if (pillShows(t)) {
                // Models were added for n = 1 to 5, so the one reading 3 is at index 2.
                AppModel* pill = pills->models[static_cast<std::size_t>(pillNumber(t) - 1)].get();
                const View card = CountdownView{.model = pill}.body().frame(
                    platform::FrameSpec{.height = CountdownView::pillHeight});
                if (after) {
                    const Point a = glidingAnchor(t);
                    scene.push_back(noteStage(presence(base + 2.08, base + breakStarts), platform::UnitPoint::leading(),
                                              false, card)
                                        .offset(a.x + 4, a.y));
                } else {
                    const Point a = jumpingAnchor(t);
                    // In the 0.01 s before the hand-over the argument is negative and the opacity
                    // 0, so the early frame shows nothing.
                    const double o = t < breakStarts ? ease((t - handsOver) * 4) : fadeOut(t, breakStarts, 0.2);
                    scene.push_back(card.padding(14).opacity(o).offset(a.x + 4, a.y));
                }
            }
            if (t >= breakStarts) {
                // The new column gives the stage its start time and lets it run the entrance; the
                // old one uses a default stage and the plain 0.6 s fade below. Either stage is
                // rebuilt for each frame from fixed values.
                const auto breakStage = after ? std::make_shared<BreakStage>(base + breakStarts, std::nullopt)
                                              : std::make_shared<BreakStage>();
                View screen = BreakView(*breaking, true, breakStage)
                                  .body()
                                  .frame(platform::FrameSpec{.width = screenSize.width, .height = screenSize.height});
                if (!after) screen = screen.opacity(fadeIn(t, breakStarts, 0.6));
                scene.push_back(screen);
            }
            // Added last, so the pointer lies over the break screen too until it is taken away at
            // 4.7 s.
            if (t < 4.7) scene.push_back(pointerAt(pointer(t), false));
            return withClock(layers(std::move(scene)), base + t, base + arrives);
        });
    };
    auto state = std::make_shared<VideoState>();
    return comparison("3-heads-up-to-break.mp4", state, stage(false), stage(true), {"before", "now"}, 7.0, dark, pills);
}

// Shows the break screen closing one second in: on the left a plain fade, on the right the stage's
// own leaving. Both models are opened on the cast's storage folder, not on scratch folders.
std::vector<Film> breakEnd(VideoCast& cast, bool dark) {
    constexpr double closes = 1.0;
    const fs::path shared = cast.model->storage().directory();
    struct Models {
        std::unique_ptr<AppModel> withFace, plain;
    };
    auto models = std::make_shared<Models>();
    models->withFace = stagedModel(shared);
    models->withFace->update([](PlumiSettings& s) {
        s.breakScreenStyle = BreakScreenStyle::gradient;
        s.breakSoundsEnabled = false;
    });
    // Only this model gets the preview-done phase. The other has none, which is what the old
    // column switches to when the screen closes.
    ModelStaging(*models->withFace).setBreakScreen(previewDone());
    models->plain = stagedModel(shared);
    models->plain->update([](PlumiSettings& s) { s.breakScreenStyle = BreakScreenStyle::gradient; });

    const Time base = VideoCast::base();
    AppModel* a = models->withFace.get();
    AppModel* b = models->plain.get();
    auto stage = [=](bool after) {
        return screenStage([=](double t) {
            View screen;
            if (after) {
                auto breakStage = std::make_shared<BreakStage>();
                // Each frame from the close on makes a new stage and tells it to leave at the same
                // fixed moment, so how far it has closed depends only on `t`.
                if (t >= closes) breakStage->leave(a->breakScreen(), base + closes);
                screen = BreakView(*a, true, breakStage).body();
            } else if (t < closes) {
                screen = BreakView(*a, true).body();
            } else {
                // Swaps to the model without a phase at the moment the fade begins, so the
                // after-break face is gone while the screen fades over 0.45 s.
                screen = BreakView(*b, true).body().opacity(fadeOut(t, closes, 0.45));
            }
            return withClock(platform::ZStack({screen}).frame(
                                 platform::FrameSpec{.width = screenSize.width, .height = screenSize.height}),
                             base + t, base);
        });
    };
    auto state = std::make_shared<VideoState>();
    // The closures hold only the plain pointers a and b, so `models` must travel with the film or
    // they would dangle.
    return comparison("4-break-close.mp4", state, stage(false), stage(true), {"before", "now"}, 2.2, dark, models);
}

namespace Snooze {

bool pressed(double t) { return std::abs(t - clicks) < 0.08; }

// Springs from (720, 430) to (1363, 130), starting at 0.7 s with time slowed to 0.45; halfway, at
// q = 0.5, it is at (1041.5, 280). From 2.4 s after the click a 0.4 s curve blends towards (840,
// 430). The blend starts from the spring's current point, so there is no jump.
Point pointer(double t) {
    const double q = spring(0.3, 0.86, (t - 0.7) * 0.45);
    const double x = 720 + (1363 - 720) * q;
    const double y = 430 + (130 - 430) * q;
    const double r = Motion::Curve{0.4, 0.2, 0.0, 0.0, 1.0}.value(t - (clicks + 2.4));
    return {x + (840 - x) * r, y + (430 - y) * r};
}

}  // namespace Snooze

std::vector<Film> snooze(VideoCast& cast, bool dark) {
    using namespace Snooze;
    const Toast answerToast = Toast::snoozed(300);
    // Both columns end their answer at this moment, and the clip runs 0.7 s longer to show it
    // leaving.
    const double ends = clicks + answerToast.duration;
    const Time base = VideoCast::base();
    auto answer = std::make_shared<HeadsUpAnswer>(answerToast, base + clicks);
    AppModel* headsUp = cast.headsUp.get();
    auto stage = [=](bool after) {
        return screenStage([=](double t) {
            std::vector<View> scene;
            if (after) {
                // One note that turns into the answer and stays until the answer's time is over.
                const View note = hangingNote(
                    base + arrives, base + ends,
                    headsUpCard(*headsUp, t < clicks ? nullptr : answer, platform::Alignment::top()));
                // The note's arrival stays the same across the click, so it does not enter twice.
                // Only the clock's start moves to the click.
                scene.push_back(withClock(note, base + t, base + (t < clicks ? arrives : clicks))
                                    .offset(headsUpPlace.x, headsUpPlace.y));
            } else {
                // Two separate notes: this one leaves at the click and the toast arrives at the
                // same moment, each with a clock that starts at its own arrival.
                scene.push_back(withClock(hangingNote(base + arrives, base + clicks, headsUpCard(*headsUp)), base + t,
                                          base + arrives)
                                    .offset(headsUpPlace.x, headsUpPlace.y));
                if (t >= clicks) {
                    const View card =
                        ToastView{.toast = answerToast, .day = headsUp->today(), .onTap = [] {}}.body().frame(
                            platform::FrameSpec{420, 96});
                    // Centres the 420-wide card, less the 14 of margin around a staged note. On a
                    // screen 1440 wide that is 510 - 14 = 496.
                    scene.push_back(withClock(hangingNote(base + clicks, base + ends, card), base + t, base + clicks)
                                        .offset((screenSize.width - 420) / 2 - 14, 26));
                }
            }
            scene.push_back(pointerAt(pointer(t), pressed(t)));
            return layers(std::move(scene));
        });
    };
    auto state = std::make_shared<VideoState>();
    // Nothing extra to keep: the closures share ownership of the answer, and the heads-up model
    // belongs to the cast, which must outlive the film.
    return comparison("6-snooze-from-heads-up.mp4", state, stage(false), stage(true), {"today", "proposed"}, ends + 0.7,
                      dark, nullptr);
}

}  // namespace plumi::MotionClips
