// The heads-up note and the typing-hold pill as their presenters show them.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "NotesTesting.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/UI/Notes/CountdownPresenter.hpp"
#include "Tamboro/UI/Notes/HeadsUpPresenter.hpp"

namespace plumi {
namespace {

using notestest::FakeDesk;

// Members are destroyed in reverse order, so the presenters go before the desk and the world they
// were built on.
struct NotesFixture : ::testing::Test {
    fakes::World world;
    FakeDesk desk;
    std::unique_ptr<HeadsUpPresenter> headsUp;
    std::unique_ptr<CountdownPresenter> pill;

    // The settings and the life are saved before make(), and the presenters come after it because
    // they are built on world.model. The model gets plain pointers to them; the fixture stays
    // their owner.
    void SetUp() override {
        world.saveSettings(fakes::quickRhythm());
        world.saveWelcomedLife();
        world.make();
        headsUp = std::make_unique<HeadsUpPresenter>(*world.model, desk);
        pill = std::make_unique<CountdownPresenter>(*world.model, desk);
        world.model->headsUp = headsUp.get();
        world.model->countdown = pill.get();
    }
    // The length depends on the day's personality, so tests work out their waits from it. The
    // plumi:: is needed because this method hides the function of the same name.
    double greeting() const { return duration(plumi::greeting(world.model->today().traits.personality)); }
};

TEST_F(NotesFixture, HeadsUpSitsAtTheTopRightOfTheWorkingScreen) {
    // The panel is 438 by 160, so it reaches x = 1442 and y = 883: 2 points past the right edge
    // and 8 past the top, with y counting upwards.
    EXPECT_EQ(HeadsUpPresenter::origin({0, 0, 1440, 875}), (platform::Point{1004, 723}));
    headsUp->show();
    auto notes = desk.visible("heads-up");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->frame, (platform::Rect{1004, 723, 438, 160}));
    // Shown twice in a row: exactly one panel stays.
    headsUp->show();
    EXPECT_EQ(desk.visible("heads-up").size(), 1u);
    // Without a screen the panel keeps the origin.
    desk.shownScreens.clear();
    headsUp->show();
    EXPECT_EQ(desk.visible("heads-up")[0]->frame.origin(), (platform::Point{0, 0}));
}

TEST_F(NotesFixture, HeadsUpLeavesWhenItsTimeIsUp) {
    world.model->update([](PlumiSettings& s) { s.headsUpVisibleFor = 8; });
    headsUp->show();
    // Kept because shown() turns empty as soon as the time is up, while the panel itself stays
    // visible up to 0.4 s longer. Both states are checked below.
    auto note = desk.made.back();
    desk.wait(7.9);
    EXPECT_TRUE(headsUp->shown());
    desk.wait(0.1);
    EXPECT_FALSE(headsUp->shown()) << "the model took it away";
    EXPECT_TRUE(note->visible);
    desk.wait(0.4);
    EXPECT_FALSE(note->visible);
}

TEST_F(NotesFixture, HeadsUpCaptureVisibility) {
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = true; });
    headsUp->show();
    EXPECT_EQ(desk.made.back()->sharing, SharingType::none);
    // With only the remote-control agent capturing, the note stays visible to it even though the
    // setting hides reminders. The sharing is worked out again in updateSharing(), so a changed
    // capture list needs that call.
    desk.capturing = std::vector<std::string>{"com.apple.screensharing.agent"};
    headsUp->updateSharing();
    EXPECT_EQ(desk.made.back()->sharing, SharingType::readOnly);
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    desk.capturing = std::vector<std::string>{"obs"};
    headsUp->updateSharing();
    EXPECT_EQ(desk.made.back()->sharing, SharingType::readOnly);
}

TEST_F(NotesFixture, TheHelloWaitsForTheGreetingToEnd) {
    headsUp->show();
    // A hover is ignored until 0.25 s after the greeting ends. The two waits below add up to
    // exactly this moment, with the pointer leaving in between so that the second hover is a fresh
    // entry.
    const double blocked = greeting() + 0.25;
    desk.wait(blocked - 0.05);
    headsUp->hover(true);
    EXPECT_FALSE(headsUp->hello().started()) << "too soon after the note came";
    headsUp->hover(false);
    desk.wait(0.05);
    headsUp->hover(true);
    ASSERT_TRUE(headsUp->hello().started());
    // Copied, so that later starts can be compared with it. A hello lasts as long as the greeting:
    // a hover 0.1 s before its end keeps this start, and one at its end sets a later one.
    const Time first = *headsUp->hello().started();
    headsUp->hover(false);
    desk.wait(greeting() - 0.1);
    headsUp->hover(true);
    EXPECT_EQ(*headsUp->hello().started(), first) << "a hello runs";
    headsUp->hover(false);
    desk.wait(0.1);
    headsUp->hover(true);
    EXPECT_GT(*headsUp->hello().started(), first);
    // A new note starts over.
    headsUp->show();
    EXPECT_FALSE(headsUp->hello().started());
}

TEST_F(NotesFixture, AnAnsweredNoteShowsTheAnswerForItsTimeAndHoldsOnHover) {
    headsUp->show();
    Toast answer;
    answer.title = "Snoozed!";
    answer.subtitle = "Back at 10:05 \u00B7 2 snoozes left";
    answer.duration = 3;
    answer.mood = PlumiMood::snoozed;
    desk.wait(5);  // past the greeting
    headsUp->answer(answer);
    ASSERT_EQ(desk.announced.size(), 1u);
    // Title and subtitle are joined by a space, and the spaced middle dot becomes a comma in the
    // announced text.
    EXPECT_EQ(desk.announced[0], "Snoozed! Back at 10:05, 2 snoozes left");
    EXPECT_EQ(headsUp->shown()->answer->toast(), answer);
    // Hovering neither greets nor lets the note time out.
    desk.wait(2.5);
    // This comes 2.5 s into an answer of 3 s, so without the hold the note would be gone long
    // before the 60 s below have passed.
    headsUp->hover(true);
    EXPECT_FALSE(headsUp->hello().started());
    desk.wait(60);
    EXPECT_TRUE(headsUp->shown());
    // Leaving with 0.5 s left gives 2 s more.
    headsUp->hover(false);
    desk.wait(1.9);
    EXPECT_TRUE(headsUp->shown());
    desk.wait(0.1);
    EXPECT_FALSE(headsUp->shown());
    // Without a note an answer does nothing.
    headsUp->answer(answer);
    EXPECT_EQ(desk.announced.size(), 1u);
}

TEST_F(NotesFixture, SnoozingFromTheNoteAnswersInPlace) {
    world.model->start(false);
    ASSERT_TRUE(world.tickUntil([&] { return headsUp->shown().has_value(); }));
    auto window = desk.visible("heads-up").at(0);
    // The content is laid out as it will be 3 s from now; the desk's own clock does not move.
    const Time later = desk.now() + 3;
    platform::ViewLayout layout(window->content(), window->frame.size(), later, notestest::resources());
    auto button = layout.find("headsUp.snooze1");
    if (!button) button = layout.find("headsUp.snooze5");
    ASSERT_TRUE(button);
    // The tap goes through the control found at the button's centre, so the path from layout to
    // model and back to the presenter is covered, not just a direct call to answer().
    auto hit = layout.controlAt(button->visualFrame.center());
    ASSERT_TRUE(hit);
    hit->actions->onTap();
    // The model's answer shows in the note, which then stays for its time.
    ASSERT_TRUE(headsUp->shown());
    ASSERT_TRUE(headsUp->shown()->answer->toast());
    EXPECT_EQ(desk.announced.size(), 1u);
    // The model already counts the note as gone while the presenter still shows the answer, so the
    // two must not be taken for the same state.
    EXPECT_FALSE(world.model->headsUpVisible());
    desk.wait(headsUp->shown()->answer->toast()->duration);
    EXPECT_FALSE(headsUp->shown());
}

TEST_F(NotesFixture, ThePillRidesNextToThePointerAndNeverTakesClicks) {
    desk.pointerAt = platform::Point{500, 500};
    pill->show();
    auto panel = desk.visible("countdown");
    ASSERT_EQ(panel.size(), 1u);
    // The panel's origin lies 4 points right of the pointer and 84 below it: (500, 500) gives
    // (504, 416). The later targets follow the same offset.
    EXPECT_EQ(panel[0]->frame, (platform::Rect{504, 416, 272, 100}));
    EXPECT_TRUE(panel[0]->ignoresMouse);
    EXPECT_TRUE(panel[0]->framesRunning);

    // It glides: a share of the way each frame, at rest within 0.05 points.
    desk.pointerAt = platform::Point{600, 500};
    panel[0]->frames(10.0);
    const double afterOne = panel[0]->frame.x;
    EXPECT_GT(afterOne, 504);
    EXPECT_LT(afterOne, 604);
    // Starts at 1 because the frame at 10.0 has already been given; the frame times run on to
    // 11.0, one second of gliding.
    for (int i = 1; i <= 60; ++i) panel[0]->frames(10.0 + i / 60.0);
    EXPECT_NEAR(panel[0]->frame.x, 604, 0.05);

    // Reduce Motion: it jumps.
    desk.reduced = true;
    desk.pointerAt = platform::Point{900, 300};
    // Reduce Motion was switched on after show(), so the setting has to be read while frames run,
    // not just once at the start.
    panel[0]->frames(12.0);
    EXPECT_EQ(panel[0]->frame.origin(), (platform::Point{904, 216}));

    // Near the right edge the stage stops at maxX - 244.
    desk.pointerAt = platform::Point{1430, 300};
    panel[0]->frames(12.1);
    // The stage is 244 wide with a margin of 14 on each side, which makes the panel's 272.
    // Following the pointer would give x = 1434; the limit gives 1182, so the stage ends exactly
    // at 1440.
    EXPECT_EQ(panel[0]->frame.x, 1440 - 244 - 14);

    pill->hide();
    // Frames stop at once on hide(), although the panel may stay visible for up to 0.4 s more.
    EXPECT_FALSE(panel[0]->framesRunning);
    desk.wait(0.4);
    EXPECT_FALSE(panel[0]->visible);
}

TEST_F(NotesFixture, ThePillLooksAtTheKeysAndDictationBetweenTicks) {
    world.model->update([](PlumiSettings& s) { s.holdOffWhileTyping = true; });
    // The counts are taken before show() so that reads made during set-up do not matter.
    const int readsBefore = world.input->reads;
    const int dictationBefore = world.detector->dictationRefreshes;
    pill->show();
    auto panel = desk.made.back();
    // 30 frames of 1/60 s: typing looks at every 0.1 s, dictation every 0.25 s.
    for (int i = 0; i < 30; ++i) panel->frames(50.0 + i / 60.0);
    // The 30 frames span 29/60 s, about 0.48 s. Looks at 0, 0.1, 0.2, 0.3 and 0.4 s make five, and
    // dictation at 0 and 0.25 s makes two. The ranges allow one fewer, as rounding can push a look
    // to a later frame.
    EXPECT_GE(world.input->reads - readsBefore, 4);
    EXPECT_LE(world.input->reads - readsBefore, 5);
    EXPECT_GE(world.detector->dictationRefreshes - dictationBefore, 1);
    EXPECT_LE(world.detector->dictationRefreshes - dictationBefore, 2);
}

TEST_F(NotesFixture, ThePillHidesFromCapturesUnlessOnlyRemoteControlCaptures) {
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    desk.capturing = std::vector<std::string>{"obs"};
    pill->show();
    // Unlike the heads-up note, the pill is hidden from this capture even with the setting off.
    EXPECT_EQ(desk.made.back()->sharing, SharingType::none) << "whatever the setting";
    desk.capturing = std::vector<std::string>{"com.apple.screensharing.agent"};
    pill->updateSharing();
    EXPECT_EQ(desk.made.back()->sharing, SharingType::readOnly);
    // The size is optional, and an empty one equals no value, so this also proves that the pill is
    // shown. After hide() it is empty at once.
    EXPECT_EQ(pill->shownSize(), (CountdownController::Size{272, 100}));
    pill->setShownSize({300, 120});
    EXPECT_EQ(pill->shownSize(), (CountdownController::Size{300, 120}));
    pill->hide();
    EXPECT_FALSE(pill->shownSize());
    pill->hide();  // nothing to hide: nothing happens
    pill->updateSharing();
}

}  // namespace
}  // namespace plumi
