// Toast and nudge cards as the presenter puts them on screen: placement,
// replacement, time, hover, taps, capture visibility.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "NotesTesting.hpp"
#include "PlumiCore/Notes/Choreography.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi {
namespace {

using notestest::FakeDesk;
using notestest::WindowRecord;

// Builds a toast for the top placement that lasts 4 seconds unless told otherwise. Action and
// closable keep the Toast defaults, so tests that need them set them on the returned value.
Toast plain(std::string title, std::optional<std::string> subtitle = std::nullopt, double duration = 4) {
    Toast t;
    t.title = std::move(title);
    t.subtitle = std::move(subtitle);
    t.duration = duration;
    t.mood = PlumiMood::peek;
    return t;
}

// Lays a window's content out as it stands and runs what a pointer does.
struct Pointer {
    // Held by reference, so a Pointer must not outlive the desk. The window record is shared and
    // stays readable after the window has left the screen.
    FakeDesk& desk;
    std::shared_ptr<WindowRecord> window;

    // Laid out afresh on each call, so hover and click act on the window's current content and
    // size. A test that sets desk.drawAt pins the drawing instant; otherwise it is two seconds
    // ahead of the desk's clock.
    platform::ViewLayout layout() const {
        // After the arrival motion.
        return platform::ViewLayout(window->content(), window->frame.size(), desk.drawAt.value_or(desk.now() + 2),
                                    notestest::resources());
    }
    // An unknown id records a failure and yields the origin, so the caller carries on with a wrong
    // point. ASSERT_TRUE can't be used here, because it returns without a value and so needs a
    // void function.
    platform::Point centerOf(const std::string& id) const {
        auto node = layout().find(id);
        EXPECT_TRUE(node) << id;
        return node ? node->visualFrame.center() : platform::Point{};
    }
    // Runs the hover actions found under the node's centre. Leaving is played by passing false at
    // the same point; desk.pointerAt is not moved.
    void hover(const std::string& id, bool inside) const {
        auto l = layout();
        for (const auto& h : l.hoverAt(centerOf(id)))
            if (h.action) (*h.action)(inside);
    }
    // Taps whichever control lies at the node's centre, which need not be the named node: clicking
    // the title runs the tap of the card around it. A failed assertion returns from click only,
    // and the calling test goes on.
    void click(const std::string& id) const {
        auto l = layout();
        auto hit = l.controlAt(centerOf(id));
        ASSERT_TRUE(hit) << id;
        hit->actions->onTap();
    }
};

// The presenter is declared last, so it is destroyed before the desk and the model it was given.
struct ToastFixture : ::testing::Test {
    fakes::World world;
    FakeDesk desk;
    std::unique_ptr<ToastPresenter> toasts;

    void SetUp() override {
        world.saveWelcomedLife();
        world.make();
        // Comes after world.make(), since it dereferences world.model.
        toasts = std::make_unique<ToastPresenter>(*world.model, desk);
    }
};

TEST_F(ToastFixture, PlainToastHangsAtTheTopCentreOfTheWorkingScreen) {
    // With this setting on and nobody capturing, sharing would be none instead of the readOnly
    // expected below.
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    toasts->show(plain("Snoozed", std::string("Back in 5 min \u00B7 2 snoozes left")));
    auto cards = desk.visible("toast");
    ASSERT_EQ(cards.size(), 1u);
    // Visible frame 0..1440 x 0..875: x = 720 - 224, y = 875 - 116.
    EXPECT_EQ(cards[0]->frame, (platform::Rect{496, 759, 448, 138}));
    EXPECT_FALSE(cards[0]->ignoresMouse);
    EXPECT_EQ(cards[0]->sharing, SharingType::readOnly);
    EXPECT_EQ(cards[0]->alpha, 1);
    ASSERT_EQ(desk.announced.size(), 1u);
    // The spoken text joins title and subtitle with a full stop and turns the middle dot into a
    // comma.
    EXPECT_EQ(desk.announced[0], "Snoozed. Back in 5 min, 2 snoozes left");
    // The card sits in the lower 96 points of the 420 x 110 stage.
    auto layout = Pointer{desk, cards[0]}.layout();
    auto card = layout.find(ToastView::cardId);
    ASSERT_TRUE(card);
    EXPECT_NEAR(card->frame.width, 420, 0.5);
    // The window is the stage plus a 14 point margin on each side: 420 + 28 = 448 wide and 110 +
    // 28 = 138 high. Layout y grows downwards, so the centre of the lower 96 points is at 138 - 14
    // - 48 = 76.
    EXPECT_NEAR(card->frame.midY(), 138 - 14 - 48, 0.5);
    EXPECT_LE(card->frame.height, 96);
}

TEST_F(ToastFixture, ItsTimeRunsOutThenItLeaves) {
    toasts->show(plain("Plumi's up!", std::nullopt, 4));
    auto card = desk.made.back();
    desk.wait(3.9);
    EXPECT_NE(toasts->shown(Toast::Placement::top), nullptr);
    desk.wait(0.1);
    // shown() turns null as soon as the time is up, while the window stays for its 0.4 s leave
    // motion. The record kept in card is how the test still sees it.
    EXPECT_EQ(toasts->shown(Toast::Placement::top), nullptr);
    EXPECT_TRUE(card->visible) << "plays its leave first";
    desk.wait(0.4);
    EXPECT_FALSE(card->visible);
}

// Notes sit below the break screen: a toast due while it is up (the day's
// greeting of a start with a demo break) waits until it has gone, whatever
// phase it shows, and only the latest toast of each placement comes.
TEST_F(ToastFixture, AToastDueWhileTheBreakScreenIsUpWaitsForItToGo) {
    const BreakScreenPhase phases[] = {breakscreen::Resting{}, breakscreen::PreviewDone{}};
    for (const BreakScreenPhase& phase : phases) {
        ModelStaging(*world.model).setBreakScreen(phase);
        toasts->show(plain("Plumi's up!"));
        // Takes the place of the first greeting while both wait. The blink below goes to the
        // centre placement and so doesn't compete with it.
        toasts->show(plain("A fresh Plumi, just for today"));
        toasts->show(Toast::blink(2, world.model->today()));
        // Longer than the greeting's 4 s, so a countdown that ran while waiting would be over by
        // now.
        desk.wait(5);
        EXPECT_TRUE(desk.visible("toast").empty());
        EXPECT_TRUE(desk.visible("reminder").empty());
        EXPECT_EQ(toasts->shown(Toast::Placement::top), nullptr);
        EXPECT_TRUE(desk.announced.empty()) << "nothing said of a note nobody sees yet";

        // The waiting toasts come up within this call; the clock doesn't move before the checks.
        ModelStaging(*world.model).setBreakScreen(std::nullopt);
        auto cards = desk.visible("toast");
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_NE(toasts->shown(Toast::Placement::top), nullptr);
        EXPECT_EQ(toasts->shown(Toast::Placement::top)->toast.title, "A fresh Plumi, just for today");
        EXPECT_NE(toasts->shown(Toast::Placement::center), nullptr);
        EXPECT_EQ(toasts->waiting(Toast::Placement::top), nullptr);
        // Its whole time starts once it shows.
        desk.wait(3.9);
        EXPECT_NE(toasts->shown(Toast::Placement::top), nullptr);
        // The greeting has now had 8.9 s, past its 4 s and the leave motion, so the next phase
        // starts with an empty top placement.
        desk.wait(5);
        // Announcements from this round would otherwise fail the next round's check that nothing
        // was said.
        desk.announced.clear();
    }
}

TEST_F(ToastFixture, ASecondToastOnTheSameScreenCoversTheFirst) {
    toasts->show(plain("First", std::nullopt, 2));
    auto first = desk.made.back();
    desk.wait(1);
    const Toast second = plain("Second", std::nullopt, 5);
    toasts->show(second);
    auto shown = toasts->shown(Toast::Placement::top);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->cards[0].presence->covering());
    // The old card goes 0.1 s later without a leave motion.
    EXPECT_FALSE(first->orderedOutAt);
    // Shown at 1 s and covered for 0.1 s, so the first window is ordered out at 1.1 s on the
    // desk's clock.
    desk.wait(0.1);
    EXPECT_FALSE(first->visible);
    EXPECT_NEAR(*first->orderedOutAt, 1.1, 1e-9);
    // The old toast's time never runs out: the second stays its own 5 s.
    desk.wait(3);
    // The clock stands at 4.1 s. The first toast's 2 s would have ended at 2 s, while the second
    // runs from 1 s to 6 s.
    ASSERT_NE(toasts->shown(Toast::Placement::top), nullptr);
    EXPECT_EQ(toasts->shown(Toast::Placement::top)->toast.id, second.id);
}

TEST_F(ToastFixture, AToastOnAnotherScreenLetsTheOldOneLeave) {
    desk.shownScreens.push_back({{1440, 0, 1000, 800}, {1440, 0, 1000, 800}, 1, "right"});
    toasts->show(plain("First", std::nullopt, 9));
    auto first = desk.made.back();
    // Taken before the second show, because shown() then returns the new toast.
    auto oldPresence = toasts->shown(Toast::Placement::top)->cards[0].presence;
    // x = 2000 lies in the second screen's 1440 to 2440, so the next toast goes there. With no
    // card to cover on that screen, the old one plays its full 0.4 s leave.
    desk.pointerAt = platform::Point{2000, 400};
    toasts->show(plain("Second", std::nullopt, 9));
    EXPECT_FALSE(toasts->shown(Toast::Placement::top)->cards[0].presence->covering());
    EXPECT_TRUE(oldPresence->left().has_value());
    desk.wait(0.39);
    EXPECT_TRUE(first->visible);
    desk.wait(0.01);
    EXPECT_FALSE(first->visible);
}

TEST_F(ToastFixture, TopAndCentreToastsStayTogether) {
    toasts->show(plain("Top", std::nullopt, 5));
    toasts->show(Toast::blink(2, world.model->today()));
    EXPECT_NE(toasts->shown(Toast::Placement::top), nullptr);
    EXPECT_NE(toasts->shown(Toast::Placement::center), nullptr);
    // Ends the top toast's 5 s exactly. Each placement keeps its own time, so the nudge stays.
    desk.wait(5);
    EXPECT_EQ(toasts->shown(Toast::Placement::top), nullptr);
    EXPECT_NE(toasts->shown(Toast::Placement::center), nullptr);
}

TEST_F(ToastFixture, HoveringHoldsTheToastAndLeavingGivesWhatWasLeft) {
    toasts->show(plain("Hover me", std::nullopt, 10));
    Pointer pointer{desk, desk.made.back()};
    desk.wait(3);
    pointer.hover(ToastView::cardId, true);
    // Three times the whole duration, yet the toast holds. It had used 3 of its 10 s, so 7 s
    // remain after the pointer leaves: 6.9 s is still short of the end, and another 0.1 s reaches
    // it.
    desk.wait(30);
    ASSERT_NE(toasts->shown(Toast::Placement::top), nullptr);
    pointer.hover(ToastView::cardId, false);
    desk.wait(6.9);
    EXPECT_NE(toasts->shown(Toast::Placement::top), nullptr);
    desk.wait(0.1);
    EXPECT_EQ(toasts->shown(Toast::Placement::top), nullptr);
}

TEST_F(ToastFixture, TapOpensTheRecapAndCloseDismisses) {
    std::optional<std::pair<Recap::Period, Time>> opened;
    // The callback writes to a local of this test, so it must not be called after the body ends.
    world.model->openCollage = [&](Recap::Period p, Time d) { opened = {p, d}; };
    Toast recap = plain("Your week", std::string("5 Plumis"), 14);
    recap.action = Toast::OpenRecap{Recap::Period::week, Time{790000000}};
    recap.closable = true;
    toasts->show(recap);
    Pointer pointer{desk, desk.made.back()};
    // Both the close button and the chevron show.
    auto layout = pointer.layout();
    EXPECT_TRUE(layout.find(ToastView::closeId));
    EXPECT_TRUE(layout.find(ToastView::chevronId));
    // The title has the card's tap under it, which opens the recap and dismisses the toast at
    // once, with no wait needed.
    pointer.click(ToastView::titleId);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->first, Recap::Period::week);
    EXPECT_EQ(toasts->shown(Toast::Placement::top), nullptr);

    Toast closable = plain("Close me", std::nullopt, 14);
    closable.closable = true;
    toasts->show(closable);
    opened.reset();
    Pointer{desk, desk.made.back()}.click(ToastView::closeId);
    EXPECT_EQ(toasts->shown(Toast::Placement::top), nullptr);
    EXPECT_FALSE(opened);
}

TEST_F(ToastFixture, DismissingAReplacedToastDoesNothing) {
    const Toast first = plain("First", std::nullopt, 9);
    toasts->show(first);
    toasts->show(plain("Second", std::nullopt, 9));
    // Dismissal goes by toast id, so a late call for a toast already replaced leaves its successor
    // alone.
    toasts->dismiss(first.id);
    EXPECT_NE(toasts->shown(Toast::Placement::top), nullptr);
}

TEST_F(ToastFixture, CaptureVisibilityFollowsTheSettingAndWhoCaptures) {
    struct Row {
        bool hide;
        // With hiding on, the card is shared only when the screen sharing agent is the sole
        // capturer. No value, an empty list or a second capturer beside the agent all give none.
        std::optional<std::vector<std::string>> capturers;
        SharingType expected;
    };
    const Row table[] = {
        {false, std::nullopt, SharingType::readOnly},
        {false, std::vector<std::string>{"obs"}, SharingType::readOnly},
        {true, std::nullopt, SharingType::none},
        {true, std::vector<std::string>{}, SharingType::none},
        {true, std::vector<std::string>{"com.apple.screensharing.agent"}, SharingType::readOnly},
        {true, std::vector<std::string>{"com.apple.screensharing.agent", "obs"}, SharingType::none},
    };
    for (const auto& row : table) {
        world.model->update([&](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = row.hide; });
        desk.capturing = row.capturers;
        toasts->show(plain("Shared?"));
        // Each show replaces the toast of the row before, so the newest window made belongs to
        // this row.
        EXPECT_EQ(desk.made.back()->sharing, row.expected) << row.hide;
    }
    // A change of the setting shows only once updateSharing runs.
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    // Drops the capturers left by the last row of the table.
    desk.capturing.reset();
    toasts->show(plain("Shared"));
    auto card = desk.made.back();
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = true; });
    EXPECT_EQ(card->sharing, SharingType::readOnly);
    toasts->updateSharing();
    EXPECT_EQ(card->sharing, SharingType::none);
}

TEST_F(ToastFixture, NudgeCardsSitAtTheSpotWithOptionalVeil) {
    world.model->update([](PlumiSettings& s) {
        s.dimBehindNudges = false;
        s.nudgeSpot = NudgeSpot::lower;
        s.reminderSize = ReminderSize::medium;
    });
    toasts->show(Toast::blink(2, world.model->today()));
    ASSERT_TRUE(desk.named("reminder-dim").empty());
    auto card = desk.visible("reminder");
    ASSERT_EQ(card.size(), 1u);
    // 340 x 146 at lower on 0..875: the card's frame lands at the origin.
    const double y = 875 - 875 * 0.72 - 73;
    EXPECT_NEAR(card[0]->frame.x, 720 - 170 - 14, 1e-9);
    // 0.72 of the way down the visible frame, less half the card's height: 875 - 630 - 73 = 172,
    // and the margin puts the window at 158.
    EXPECT_NEAR(card[0]->frame.y, y - 14, 1e-9);
    EXPECT_EQ(card[0]->frame.size(), (platform::Size{368, 174}));
    EXPECT_TRUE(card[0]->ignoresMouse);
    const auto* shown = toasts->shown(Toast::Placement::center);
    EXPECT_EQ(shown->cards[0].presence->entrance(), NoteEntrance::eye);
    EXPECT_EQ(shown->cards[0].presence->arrived(), desk.now()) << "no veil: arrives at once";

    // With the veil: it fades in and the card arrives 0.08 s later.
    world.model->update([](PlumiSettings& s) { s.dimBehindNudges = true; });
    toasts->dismiss(shown->toast.id);
    toasts->show(Toast::breath(2, world.model->today()));
    auto veil = desk.named("reminder-dim").back();
    // The veil covers the whole screen of 900 points, not just the visible 875.
    EXPECT_EQ(veil->frame, (platform::Rect{0, 0, 1440, 900}));
    EXPECT_TRUE(veil->ignoresMouse);
    EXPECT_EQ(veil->alpha, 0);
    shown = toasts->shown(Toast::Placement::center);
    EXPECT_EQ(shown->cards[0].presence->arrived(), desk.now() + 0.08);
    EXPECT_EQ(shown->cards[0].presence->entrance(), NoteEntrance::settle);
    desk.wait(0.5);
    EXPECT_EQ(veil->alpha, 1);

    // A nudge replacing a veiled one takes the veil over at once.
    toasts->show(Toast::posture(2, world.model->today()));
    auto second = desk.named("reminder-dim").back();
    EXPECT_NE(second, veil);
    // Starting clear would let the screen brighten when the old veil goes 0.1 s later.
    EXPECT_EQ(second->alpha, 1);
    shown = toasts->shown(Toast::Placement::center);
    EXPECT_EQ(shown->cards[0].presence->arrived(), desk.now());
    EXPECT_TRUE(shown->cards[0].presence->covering());
    EXPECT_EQ(shown->cards[0].presence->entrance(), NoteEntrance::hang);
    desk.wait(0.1);
    EXPECT_FALSE(veil->visible);

    // Leaving: the veil fades out and goes; the eye card goes after 0.49 s.
    toasts->dismiss(shown->toast.id);
    desk.wait(0.6);
    EXPECT_FALSE(second->visible);
    EXPECT_EQ(second->alpha, 0);
}

TEST_F(ToastFixture, NudgesGoOnEveryScreenWhenAskedAndNeverWiderThanAThird) {
    desk.shownScreens.push_back({{1440, 0, 1000, 800}, {1440, 0, 1000, 780}, 1, "right"});
    world.model->update([](PlumiSettings& s) {
        s.nudgesOnAllScreens = true;
        s.dimBehindNudges = true;
        s.reminderSize = ReminderSize::large;
    });
    toasts->show(Toast::breath(2, world.model->today()));
    const auto* shown = toasts->shown(Toast::Placement::center);
    ASSERT_EQ(shown->cards.size(), 2u);
    EXPECT_EQ(desk.named("reminder-dim").size(), 2u);
    for (const auto& c : shown->cards) EXPECT_TRUE(c.reach);
    // 1440 wide: min(1440 x 0.34 / 340, 1.2) = 1.2; 1000 wide: 1.0.
    EXPECT_NEAR(shown->cards[0].panel->frame().width, 340 * 1.2 + 28, 1e-9);
    // 1000 x 0.34 = 340, a scale of 1.0 and a window 368 wide; the wider screen stops at the 1.2
    // limit, 436 wide.
    EXPECT_NEAR(shown->cards[1].panel->frame().width, 340 * 1.0 + 28, 1e-9);
}

TEST_F(ToastFixture, ThePostureCardsWindowReachesTheTopOfTheScreen) {
    world.model->update([](PlumiSettings& s) {
        s.dimBehindNudges = false;
        s.nudgeSpot = NudgeSpot::middle;
    });
    toasts->show(Toast::posture(2, world.model->today()));
    auto card = desk.visible("reminder");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_NEAR(card[0]->frame.maxY(), 900, 1e-9);
    // The card's own frame lands at the nudge origin; 52 below it for the fall.
    const double originY = 875 - 875 * 0.5 - 73;
    // 875 - 437.5 - 73 = 364.5, so the window starts at 298.5 and is 601.5 high to reach 900.
    EXPECT_NEAR(card[0]->frame.y, originY - 14 - 52, 1e-9);
}

TEST_F(ToastFixture, TheCloseButtonShowsOnceThePointerMovedOntoTheCard) {
    world.model->update([](PlumiSettings& s) { s.dimBehindNudges = false; });
    const Toast blink = Toast::blink(2, world.model->today());
    // The pointer rests where the card shows up.
    desk.shownScreens = {{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1, "main"}};
    desk.pointerAt = platform::Point{720, 875 - 875 * 0.3};
    toasts->show(blink);
    const auto* shown = toasts->shown(Toast::Placement::center);
    // Copied out so that it can still be asked about watching after the toast is dismissed.
    auto reach = shown->cards[0].reach;
    ASSERT_TRUE(reach);
    desk.drawAt = desk.now() + 2;  // the card has arrived
    desk.wait(0.2);
    EXPECT_FALSE(reach->reached()) << "resting where it showed up";
    // It moves a little, still on the card.
    desk.pointerAt = platform::Point{700, 875 - 875 * 0.3};
    desk.wait(0.05);
    EXPECT_TRUE(reach->reached());
    auto window = desk.visible("reminder")[0];
    EXPECT_TRUE(window->ignoresMouse) << "clicks pass through the card";
    // Over the close button the window takes the click.
    auto layout = Pointer{desk, window}.layout();
    auto closeNode = layout.find(NudgeReach::closeId);
    ASSERT_TRUE(closeNode);
    const platform::Rect f = window->frame;
    // Layout y runs down from the window's top while desk y runs up, hence the subtraction from
    // maxY.
    desk.pointerAt = platform::Point{f.x + closeNode->visualFrame.midX(), f.maxY() - closeNode->visualFrame.midY()};
    desk.wait(0.05);
    EXPECT_FALSE(window->ignoresMouse);
    // Off the card again: hidden, clicks pass.
    desk.pointerAt = platform::Point{100, 100};
    desk.wait(0.05);
    EXPECT_FALSE(reach->reached());
    EXPECT_TRUE(window->ignoresMouse);
    // The close button dismisses the toast; the watch stops.
    toasts->dismiss(blink.id);
    EXPECT_FALSE(reach->watching());
}

TEST_F(ToastFixture, TheCardRedrawsForTodaysMascotAndTheLookNotForTheClock) {
    toasts->show(plain("Plumi has no menu bar here", std::string("Start Tamboro again to open its settings.")));
    auto card = desk.made.back();
    const int shown = card->invalidations;
    // The app's tick moves the model's clock every second.
    world.ticks(3);
    EXPECT_EQ(card->invalidations, shown);
    world.model->update([](PlumiSettings& s) { s.appearance = Appearance::dark; });
    // Only asks for more redraws than before, as one settings change may cause several.
    EXPECT_GT(card->invalidations, shown);
}

}  // namespace
}  // namespace plumi
