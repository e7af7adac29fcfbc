// Toasts, nudge cards at chosen moments of their follow-along, cards over a
// busy screen and on white and dark, the menu-bar icons, and three mascot
// sheets: a celebration, a row of hops and a grid of sit-up poses.

#include <limits>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Notes/Choreography.hpp"
#include "PlumiCore/Notes/NudgePlacement.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"
#include "Tamboro/Tools/Previews/BusyScreen.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Review/MenuBarIconSheet.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/Review/ReviewViews.hpp"
#include "Tamboro/Tools/Review/SampleDays.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"

namespace plumi::PreviewRenderer {

using namespace platform;

namespace {

const Size cardSize{ReminderView::width, ReminderView::height};

// Takes the day by value, so the caller's day keeps its own count of rests.
PlumiDay withRests(PlumiDay day, std::int64_t rests) {
    day.rests = rests;
    return day;
}

// The dashed box around a mascot cell, drawn over the still.
View cell(const PlumiDay& day, const PlumiPose& pose, double side) {
    // An overlay takes no room in layout, and the stroke runs inside the edge, so the box marks
    // the exact cell without changing its size.
    const View border = StrokeView(ViewShape::rectangle(), Color::rgb(0xFF0000).withOpacity(0.5),
                                   StrokeStyle{.width = 1, .dashes = {4, 3}}, true);
    return View(PlumiStill(day, pose)).frame(FrameSpec{side, side}).overlay(border);
}

View onGround(const View& view, ViewColor ground) { return view.background(Fill(std::move(ground))); }

// A busy screen of `size` under a card, optionally dimmed as behind a
// nudge. Lines that do not fit run off the bottom, as on a real screen.
View overScreen(Size size, bool dark, int rows, int words, const View& card, bool dimmed = false) {
    std::vector<View> layers{BusyScreen{.dark = dark, .rows = rows, .words = words}.body().frame(
        FrameSpec{size.width, size.height, Alignment::topLeading()})};
    // The dim layer goes between the screen and the card, so it darkens the screen but not the
    // card.
    if (dimmed) layers.push_back(Fill(Theme::nudgeDim()));
    layers.push_back(card);
    return ZStack(std::move(layers));
}

// Pauses the main model, takes the toast this raised and resumes, so that the model runs again for
// the next still. Without the resume, the second call would pause a model that is already paused.
// If there is no toast, the still is skipped but the resume still happens.
void pauseStill(ReviewStage& stage, AppModel& main, const std::string& name, bool untilTomorrow) {
    if (untilTomorrow) main.pauseUntilTomorrow();
    else main.pause(std::nullopt);
    if (const auto& toast = main.lastToast()) snapToast(stage, *toast, main.today(), name);
    // The time is set before the resume, which reads it; sync() then follows because the engine
    // was called directly, past the model.
    main.setNow(stage.now());
    main.engine().resume(main.now());
    main.sync();
}

// Uses a model and folder of its own, because finishing the welcome would otherwise change the
// main model that later stills share.
void exploreStill(ReviewStage& stage) {
    std::optional<ScratchFolder> folder = openScratch("plumi-explore-", stage.output());
    if (!folder) return;
    {
        // The inner block ends the model's life before its folder is removed.
        const auto explore = stage.model(folder->path());
        explore->toggleRunning();
        // A preview never changes whether the app opens at login.
        explore->completeWelcome(std::nullopt, std::nullopt, false);
        if (const auto& toast = explore->lastToast())
            snapToast(stage, *toast, explore->today(), "05f-toast-explore-first");
    }
    removeScratch(*folder, stage.output());
}

// Builds the same four notes twice, on a white and on a dark ground. Each column is 468 wide, the
// 420 of the toast plus 24 of padding on either side, so the pair fills a still 936 wide.
View whiteAndDark(AppModel& main, const Toast& blink) {
    std::vector<View> columns;
    for (const std::uint32_t ground : {0xFFFFFFu, 0x1C1C1Eu}) {
        const View notes =
            VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 14},
                   {headsUpView(main).frame(FrameSpec{HeadsUpView::width, HeadsUpView::height}),
                    reminderView(blink, main.today()).frame(FrameSpec{cardSize.width, cardSize.height}),
                    toastView(Toast::snoozed(300), main.today()).frame(FrameSpec{420, 96}),
                    countdownView(main).frame(FrameSpec{184, CountdownView::pillHeight, Alignment::leading()})})
                .padding(24)
                .frame(FrameSpec{468, std::nullopt, Alignment::leading()});
        // Each column's controls are its own: the same notes show twice.
        columns.push_back(onGround(notes, Color::rgb(ground)).idScope(ground == 0xFFFFFFu ? "white" : "dark"));
    }
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 0}, std::move(columns));
}

// Poses 0 to 4 are hops and pose 5 a spin, all at half way; pose 6 is a flop at 0.45. An index
// above 6 would give a flop at 0.5.
PlumiPose hopPose(int i) {
    PlumiPose pose;
    pose.face = PlumiPose::Face::of(PlumiExpression::happy);
    pose.lids = 1;
    pose.gesture = i < 5 ? PlumiGesture::hop : i == 5 ? PlumiGesture::spin : PlumiGesture::flop;
    pose.progress = i == 6 ? 0.45 : 0.5;
    return pose;
}

// The sizes add up to the 1410 x 280 still: 7 cells of 150, 6 gaps of 40 and 2 x 60 of padding
// make 1410, and 150 + 90 + 40 makes 280. Change a number here and the still's size has to follow.
View hopHeadroom() {
    std::vector<View> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(cell(hopDay(i), hopPose(i), 150));
    return onGround(HStack(HStackSpec{.alignment = VAlign::center, .spacing = 40}, std::move(cells))
                        .padding(EdgeInsets{90, 60, 40, 60}),
                    Role::page());
}

// One row for each day and one column for each moment, starting with today at two rests. The 720 x
// 810 still has room for four of each: 4 x 120 + 3 x 40 + 2 x 60 = 720, and 4 x 120 + 3 x 70 + 80
// + 40 = 810.
View sitUpTall(const PlumiDay& today) {
    std::vector<PlumiDay> days{withRests(today, 2)};
    for (const PlumiDay& day : sitDays()) days.push_back(day);
    std::vector<View> rows;
    for (const PlumiDay& day : days) {
        std::vector<View> cells;
        for (const double moment : sitUpMoments()) {
            // Asks the animator for the pose at a given moment and draws it as a still, so the
            // grid does not depend on when the picture is taken.
            const PlumiPose pose = PlumiAnimator::pose(PlumiMood::sittingUp, day, 1, moment, false, false,
                                                       PlumiJelly::stiff);
            cells.push_back(cell(day, pose, 120));
        }
        rows.push_back(HStack(HStackSpec{.alignment = VAlign::center, .spacing = 40}, std::move(cells)));
    }
    return onGround(VStack(VStackSpec{.alignment = HAlign::center, .spacing = 70}, std::move(rows))
                        .padding(EdgeInsets{80, 60, 40, 60}),
                    Role::page());
}

}  // namespace

void noteScenes(ReviewRun& run) {
    ReviewStage& stage = run.stage;
    AppModel& main = run.main;
    // Read once, so that the cards and toasts below show the same mascot day; the variants with
    // other rests are copies of it.
    const PlumiDay today = main.today();

    snapToast(stage, Toast::smartPause(SmartActivity::meeting("Zoom")), today, "05-toast-smart");
    // The new day goes in twice, as the toast's subject and as the mascot drawn with it, so the
    // two agree.
    const PlumiDay newcomer = newPlumiDay();
    snapToast(stage, Toast::arrival(newcomer), newcomer, "05b-toast-new-plumi");
    snapToast(stage, Toast::freshStart(1800), today, "05g-toast-welcome-back");
    snapToast(stage, Toast::recap(Recap::Period::week, stage.now(), 5, 35), today, "05c-toast-recap");
    pauseStill(stage, main, "05d-toast-paused", false);
    pauseStill(stage, main, "05e-toast-paused-tomorrow", true);
    exploreStill(stage);

    const Toast blink = Toast::blink(1, today);
    const Toast posture = Toast::posture(1, today);
    const Toast breath = Toast::breath(1, today);
    // The follow-along's full length plus 0.3, which puts the still just past its end, where the
    // card shows that it is done. The blink card below does the same with its own length.
    const double postureDone = Toast::postureLength() + 0.3;
    snapCard(stage, blink, today, "06-reminder-blink", 2.0);
    snapCard(stage, posture, today, "07-reminder-posture", 2.3);
    stage.snap(MenuBarIconSheet{}.body(), {460, 110}, "15-menubar-icons", false);
    for (const auto& [name, dark] :
         {std::pair{"06b-reminder-over-code", true}, std::pair{"06c-reminder-over-doc", false}})
        stage.snap(overScreen(cardSize, dark, 12, 9, reminderView(blink, today)), cardSize, name, false, 2.0);
    stage.snap(whiteAndDark(main, blink), {936, 520}, "06f-notes-on-white-and-dark", false, 2.0);
    snapCard(stage, breath, today, "07b-reminder-breath-in", 4.0);
    // The same card as the still before, left to run until 19.0 instead of 4.0 to catch a later
    // part of the breath.
    snapCard(stage, breath, today, "07c-reminder-breath-out", 19.0);
    snapCard(stage, blink, today, "06d-reminder-blink-done", Choreography::blinkLength + 0.3);
    snapCard(stage, posture, today, "07d-reminder-posture-done", postureDone);

    // Repeats three earlier cards with the same settle times, 2.0, 2.3 and 4.0, so each pair
    // differs in the reach. The reach starts at stage.now(), read again for each card, so it
    // always begins as that card's own still does.
    for (const auto& [toast, name, settle] :
         {std::tuple{blink, "06e-reminder-blink-x", 2.0}, std::tuple{posture, "07i-reminder-posture-x", 2.3},
          std::tuple{breath, "07j-reminder-breath-x", 4.0}})
        snapCard(stage, toast, today, name, settle, NudgeReach::reachedSince(stage.now()));

    // Where the default nudge spot puts a card on a 1440 x 900 screen.
    const double spotY = 24 + 876 * NudgePlacement::fraction(PlumiSettings{}.nudgeSpot);
    for (const auto& [name, dark, dimmed] : {std::tuple{"07e-nudge-on-screen-dark", true, false},
                                             std::tuple{"07f-nudge-on-screen-dark-dimmed", true, true},
                                             std::tuple{"07g-nudge-on-screen-light", false, false},
                                             std::tuple{"07h-nudge-on-screen-light-dimmed", false, true}}) {
        // The card needs its fixed frame before it is placed, and the 720 below is half of the
        // 1440 width, so it sits in the middle.
        const View card = reminderView(posture, today).frame(FrameSpec{cardSize.width, cardSize.height});
        stage.snap(overScreen({1440, 900}, dark, 46, 18, card.position(720, spotY), dimmed), {1440, 900}, name, false,
                   postureDone);
    }

    stage.snap(hopHeadroom(), {1410, 280}, "09b-hop-headroom", false);
    stage.snap(sitUpTall(today), {720, 810}, "09c-sit-up-tall", false);
    const PlumiDay clump = withRests(today, 0);
    snapCard(stage, Toast::blink(1, clump), clump, "08-reminder-blink-clump", 0.5);
    const PlumiDay eyes = withRests(today, 1);
    // A fixed moment of the celebration, 0.5 in, drawn as a still on the night ground.
    const PlumiPose celebrate = PlumiAnimator::pose(PlumiMood::celebrate, eyes, 0, 0.5, true, false, PlumiJelly::stiff);
    stage.snap(onGround(View(PlumiStill(eyes, celebrate)).padding(20), Theme::night()), {240, 240}, "09-celebrate-eyes",
               false);
}

// The announcement is made from a copy with three rests, while the toast's mascot keeps the main
// model's own day; the main model is not changed.
void awayCountsToast(ReviewRun& run) {
    const PlumiDay paws = withRests(run.main.today(), 3);
    snapToast(run.stage, Toast::welcomeBack(720, true, revealAnnouncement(paws)), run.main.today(),
              "05h-toast-away-counts");
}

}  // namespace plumi::PreviewRenderer
