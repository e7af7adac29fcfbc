// Every note leaves with its motion when its presenter lets it go, then its
// window goes: the heads-up, the pill, a toast and a blink card, drawn from
// their windows' own content at fixed times after the leave began, with full
// motion and with Reduce Motion (a plain fade). The strip lands in
// notes-renders/ to be looked at.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "NotesTesting.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/NotePose.hpp"
#include "Tamboro/UI/Notes/CountdownPresenter.hpp"
#include "Tamboro/UI/Notes/HeadsUpPresenter.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

namespace plumi {
namespace {

using notestest::FakeDesk;
using notestest::WindowRecord;

// How much is drawn: the alpha of every pixel, added up.
double inkOf(const platform::Image& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += image.pixel(x, y).alpha;
    return sum;
}

struct Note {
    const char* name;
    const char* window;
    NoteEntrance entrance;
    double orderedOutAfter;
    std::function<void(AppModel&, FakeDesk&)> show;
    std::function<void()> hide;
};

TEST(NotesLeave, EachNotePlaysItsLeaveThenItsWindowGoes) {
    // Reduce Motion's fade: 0.2 s, (0.25, 0.1) and (0.25, 1).
    const Motion::Curve fade{0.2, 0.25, 0.1, 0.25, 1.0};
    const std::vector<double> times{0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4};
    platform::Image sheet = platform::Image::ofPoints({190.0 * times.size(), 100.0 * 8}, 1);
    platform::Canvas canvas(sheet);
    int row = 0;
    for (const bool reduce : {false, true}) {
        fakes::World world;
        world.saveSettings(fakes::quickRhythm());
        world.saveWelcomedLife();
        world.make();
        world.model->update([](PlumiSettings& s) { s.dimBehindNudges = false; });
        FakeDesk desk;
        desk.reduced = reduce;
        // The notes take Reduce Motion from the desktop's look.
        platform::SystemLookValues look;
        look.reduceMotion = reduce;
        const platform::SystemLook::Override desktop(look);
        HeadsUpPresenter headsUp(*world.model, desk);
        CountdownPresenter pill(*world.model, desk);
        ToastPresenter toasts(*world.model, desk);
        const auto dismissAll = [&](Toast::Placement placement) {
            if (const auto* shown = toasts.shown(placement)) toasts.dismiss(shown->toast.id);
        };
        const std::vector<Note> notes{
            {"heads-up", "heads-up", NoteEntrance::slap, 0.4, [&](AppModel&, FakeDesk&) { headsUp.show(); },
             [&] { headsUp.hide(); }},
            {"pill", "countdown", NoteEntrance::slap, 0.4, [&](AppModel&, FakeDesk&) { pill.show(); },
             [&] { pill.hide(); }},
            {"toast", "toast", NoteEntrance::slap, 0.4,
             [&](AppModel&, FakeDesk&) {
                 Toast t;
                 t.title = "Plumi's up!";
                 t.subtitle = "Breaks are on.";
                 t.duration = 30;
                 toasts.show(t);
             },
             [&] { dismissAll(Toast::Placement::top); }},
            {"blink card", "reminder", NoteEntrance::eye, 0.49,
             [&](AppModel& m, FakeDesk&) { toasts.show(Toast::blink(2, m.today())); },
             [&] { dismissAll(Toast::Placement::center); }},
        };
        for (const Note& note : notes) {
            SCOPED_TRACE(std::string(note.name) + (reduce ? " with Reduce Motion" : ""));
            note.show(*world.model, desk);
            desk.wait(1.5);  // arrived and at rest
            const std::shared_ptr<WindowRecord> window = desk.named(note.window).back();
            ASSERT_TRUE(window->visible);
            const auto frameAt = [&](Time at) {
                const platform::Environment env = platform::Environment{}
                                                      .with(platform::reduceMotionKey, reduce)
                                                      .with(platform::fixedClockKey,
                                                            std::optional(platform::FixedClock{at, desk.start}));
                return platform::render(window->content(), window->frame.size(), 1, at, env, &notestest::resources());
            };
            const double rest = inkOf(frameAt(desk.now()));
            ASSERT_GT(rest, 0);
            const Time left = desk.now();
            note.hide();
            std::vector<double> seen;
            for (std::size_t i = 0; i < times.size(); ++i) {
                const platform::Image image = frameAt(left + times[i]);
                const platform::Size size = window->frame.size();
                const double w = std::min(190.0, size.width * 100 / size.height);
                canvas.drawImage(image, {190.0 * i, 100.0 * row, w, w * size.height / size.width});
                seen.push_back(inkOf(image) / rest);
            }
            ++row;
            for (std::size_t i = 0; i < times.size(); ++i) {
                const double t = times[i];
                const NotePose pose = NotePose::leaving(t, note.entrance, reduce);
                if (reduce) {
                    EXPECT_NEAR(seen[i], 1 - fade.value(t), 0.02) << t;  // a plain fade in place
                } else if (note.entrance == NoteEntrance::eye) {
                    // The lids close, then the card flattens and is gone.
                    if (t >= 0.25) {
                        EXPECT_LT(seen[i], 0.98) << t;
                    }
                    EXPECT_NEAR(seen[i], 0, pose.opacity * pose.squash + 0.02) << t;
                } else if (t <= 0.15) {
                    // Lifts first (its shadow grows): all of it still shows.
                    EXPECT_GT(seen[i], 0.95) << t;
                } else {
                    // Then shrinks and vanishes: never more than its pose lets through.
                    EXPECT_LT(seen[i], pose.opacity * 1.25 + 0.01) << t;
                }
                if (i > 0 && times[i - 1] >= 0.15) {
                    EXPECT_LE(seen[i], seen[i - 1] + 0.01) << t;
                }
            }
            EXPECT_LT(seen.back(), 0.01) << "still drawn when the leave is over";
            // The window stays for the motion, then it goes.
            EXPECT_TRUE(window->visible);
            desk.wait(note.orderedOutAfter - 0.01);
            EXPECT_TRUE(window->visible);
            desk.wait(0.02);
            EXPECT_FALSE(window->visible);
        }
    }
    std::string error;
    EXPECT_TRUE(sheet.writePNG(notestest::renderFolder() / "strip-notes-leave.png", &error)) << error;
}

}  // namespace
}  // namespace plumi
