/*
 * Checks that the views redraw a note only while it moves and show the right pose when they do.
 * motionFrames hands its content the current moment while the motion lasts and nothing afterwards,
 * and asks for frames only in the first case. NotePresence holds the arrival and leave times and
 * tells its subscribers when the leave changes. noteStage follows a shared presence, applies its
 * pose to the content and passes the lift and the mascot's hop down to the views inside. Each
 * layout is made for a chosen time, so no test waits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DesignTestSupport.hpp"
#include "Tamboro/UI/Design/MotionFrames.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;

namespace {

// Records what moments the content is drawn at.
struct Recorder {
    // One entry for each time the content is built, newest last; an empty one means the content
    // was drawn at rest.
    std::vector<std::optional<Time>> seen;
    View view(Time until) {
        // The closure keeps a pointer to this recorder, so the recorder has to outlive the views
        // it makes.
        return motionFrames(until, [this](std::optional<Time> at) {
            seen.push_back(at);
            return View(Fill(Color::black()));
        });
    }
};

}  // namespace

TEST(MotionFramesView, RunsUntilTheEndThenRestsWithNothing) {
    const Time now{1000};
    Recorder r;
    ViewLayout running = layOut(r.view(now + 0.5), {10, 10}, {}, now);
    // A single layout builds the content just once.
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0], now);
    ASSERT_TRUE(running.frameInterval().has_value());
    EXPECT_NEAR(*running.frameInterval(), 1.0 / 60, 1e-12);

    // An end already past: at rest at once, no frames asked for.
    ViewLayout past = layOut(r.view(now - 1), {10, 10}, {}, now);
    EXPECT_EQ(r.seen.back(), std::nullopt);
    EXPECT_FALSE(past.frameInterval().has_value());
    // A later end runs again.
    layOut(r.view(now + 3), {10, 10}, {}, now + 1);
    EXPECT_EQ(r.seen.back(), now + 1);

    // A fixed clock always wins, running or not.
    Environment fixed = Environment{}.with(fixedClockKey, std::optional<FixedClock>(FixedClock{Time{42}, Time{40}}));
    layOut(r.view(now - 1), {10, 10}, fixed, now);
    // This end is already past, so without the fixed clock the content would get no moment at all.
    EXPECT_EQ(r.seen.back(), Time{42});
    layOut(r.view(now + 1), {10, 10}, fixed, now);
    // Here the motion still runs, yet the content gets 42 and not the layout's own time.
    EXPECT_EQ(r.seen.back(), Time{42});
}

TEST(NotePresences, FirstLeaveWinsAndOnlyChangesNotify) {
    NotePresence presence(Time{100}, false, NoteEntrance::eye);
    int changes = 0;
    presence.changes().subscribe([&](std::string_view) { ++changes; });
    EXPECT_EQ(presence.movingUntil(), Time{100} + 0.3555976157081776);
    presence.leave(Time{105});
    EXPECT_EQ(presence.left(), Time{105});
    EXPECT_EQ(changes, 1);
    presence.leave(Time{107});  // a second leave changes nothing
    EXPECT_EQ(presence.left(), Time{105});
    EXPECT_EQ(changes, 1);
    presence.setLeft(Time{105});  // the same value notifies nobody
    EXPECT_EQ(changes, 1);
    // Once a leave is set, the end of motion counts from the leave, no longer from the arrival.
    EXPECT_EQ(presence.movingUntil(), Time{105} + 0.38999999999999996);
    // Without a moment the pose is the final one, and for a note that has left that is invisible.
    EXPECT_EQ(presence.pose(std::nullopt, false).opacity, 0);
    presence.setLeft(std::nullopt);  // staged back
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(presence.pose(std::nullopt, false), NotePose::rest());
}

TEST(NoteStages, ApplyThePoseAndHandTheLiftToStickers) {
    const Time arrived{2000};
    auto presence = std::make_shared<NotePresence>(arrived, false, NoteEntrance::slap);
    std::vector<double> airs;
    std::vector<double> plumis;
    // The reader runs again for each layout, so the last entry is the lift handed down in the
    // latest one.
    View content = EnvironmentReader([&](const Environment& env) {
        airs.push_back(env[stickerAirKey]);
        return View(Fill(Color::black()).frame(FrameSpec{100, 50}).id("note"));
    });
    View mascot = hopsIn(Fill(Color::white()).frame(FrameSpec{20, 20}).id("mascot"));
    // The stage shares the presence and is laid out again below at later times, so the leave set
    // further down reaches it without building a new stage.
    View stage = noteStage(presence, UnitPoint::top(), true, ZStack({content, mascot})).id("stage");

    // At arrival: transparent, 4 % larger, lifted 6 and 12 higher; the mascot at 80 %.
    ViewLayout first = layOut(stage, {128, 78}, {}, arrived);
    EXPECT_EQ(airs.back(), 6);
    auto note = first.find("note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->opacity, 0);
    EXPECT_NEAR(note->scale.width, 1.04, 1e-12);
    EXPECT_NEAR(note->visualFrame.y, 14 - 12, 1e-9);  // anchored at the top, dropped by −12
    EXPECT_EQ(frameOf(first, "stage").width, 128);    // padded by 14 all round
    auto hop = first.find("mascot");
    ASSERT_TRUE(hop);
    // The mascot's hop multiplies the scale of the note around it: 1.04 · 0.8 = 0.832.
    EXPECT_NEAR(hop->scale.width, 1.04 * 0.8, 1e-12);

    // At rest it shows the content as it is.
    ViewLayout rest = layOut(stage, {128, 78}, {}, arrived + 1);
    // One second is past the slap's 0.5886 s arrival, so the lift is back to 0 and no more frames
    // are asked for.
    EXPECT_EQ(airs.back(), 0);
    EXPECT_EQ(rest.find("note")->opacity, 1);
    EXPECT_EQ(rest.find("note")->scale.width, 1);
    EXPECT_EQ(rest.find("mascot")->scale.width, 1);
    EXPECT_FALSE(rest.frameInterval().has_value());

    // Leaving restarts the frames until the leave is over.
    presence->leave(arrived + 5);
    ViewLayout leaving = layOut(stage, {128, 78}, {}, arrived + 5.1);
    // 0.1 s into a leave of 0.3 s, so frames are needed again.
    EXPECT_TRUE(leaving.frameInterval().has_value());
    ViewLayout gone = layOut(stage, {128, 78}, {}, arrived + 6);
    EXPECT_EQ(gone.find("note")->opacity, 0);

    // Reduce Motion: a plain fade.
    auto calm = std::make_shared<NotePresence>(arrived, false, NoteEntrance::slap);
    View calmStage = noteStage(calm, UnitPoint::center(), false,
                               Fill(Color::black()).frame(FrameSpec{100, 50}).id("note"));
    // Reduced motion comes from the environment, not from the presence. At 0.1 s of the 0.2 s fade
    // the opacity is 0.8024, while the size stays put.
    ViewLayout fading = layOut(calmStage, {128, 78}, Environment{}.with(reduceMotionKey, true), arrived + 0.1);
    EXPECT_NEAR(fading.find("note")->opacity, 0.8024033590617052, 1e-12);
    EXPECT_EQ(fading.find("note")->scale.width, 1);
}

TEST(NoteStages, HopInOutsideANoteChangesNothing) {
    // With no stage around it there is no pose to follow, so the view keeps its full size.
    ViewLayout layout = layOut(hopsIn(Fill(Color::black()).frame(FrameSpec{20, 20}).id("m")), {20, 20});
    EXPECT_EQ(layout.find("m")->scale.width, 1);
}
