// Finishing the welcome, greeting the day's Plumi and announcing recaps.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;

namespace {

// Picks index 0 whatever the bound, so the Plumi drawn for a saved day is the same on each run.
RandomIndex first() {
    return [](std::int64_t) { return std::int64_t{0}; };
}

// A welcomed life with Plumis on the given days, already greeted today.
void saveLifeWith(World& w, const std::vector<Time>& days, std::vector<std::string> seen = {}) {
    PlumiLife life;
    life.welcomed = true;
    for (Time day : days) life.today(day, w.calendar, first());
    // Takes the clock as it stands at this call, so the arrival toast stays out of the recap tests
    // as long as the clock remains on that day.
    life.greetedDay = DayKey::string(w.clock, w.calendar);
    // An empty list leaves seenRecaps unset rather than storing an empty one.
    if (!seen.empty()) life.seenRecaps = seen;
    // The life reaches the model only through storage, so the tests call this before w.make().
    Storage s = w.storage();
    s.save(life);
}

std::vector<std::string> recapTitles(const World& w) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the very start of a title, so arrival toasts, which
    // open with other words, drop out.
    for (const Toast& t : w.toasts.shown)
        if (t.title.rfind("Your ", 0) == 0) out.push_back(t.title);
    return out;
}

}  // namespace

TEST(AppModelWelcome, FinishingTheWelcomeStartsPlumi) {
    World w;
    AppModel& m = w.make();
    m.start(true);
    // Without a welcome on record the model waits in the stopped state; completeWelcome with true
    // as its last argument sets it working.
    ASSERT_TRUE(w.stopped());

    m.completeWelcome(std::nullopt, std::nullopt, true);
    EXPECT_TRUE(w.working());
    EXPECT_EQ(m.life().welcomed, std::optional<bool>(true));
    // Finishing the welcome also counts as greeting the day. Both marks are read back from disk
    // below, since they have to outlast this model.
    EXPECT_EQ(m.life().greetedDay, std::optional<std::string>("2026-12-14"));
    const PlumiLife onDisk = w.storage().loadLife();
    EXPECT_EQ(onDisk.welcomed, std::optional<bool>(true));
    EXPECT_EQ(onDisk.greetedDay, std::optional<std::string>("2026-12-14"));
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    const Toast& t = w.toasts.shown[0];
    EXPECT_EQ(t.title, "Plumi's on");
    EXPECT_EQ(t.subtitle, "First break in 20 min. I'll be up in the menu bar.");
    EXPECT_EQ(t.mood, PlumiMood::peek);
    EXPECT_FALSE(t.closable);
    EXPECT_DOUBLE_EQ(t.duration, 5.5);  // 14 words

    // No arrival toast that day.
    w.ticks(70);
    // Seventy ticks run past greeting ticks 5 and 65, so the day's greeting had its chances and
    // was held back by greetedDay.
    EXPECT_EQ(w.toasts.shown.size(), 1u);
}

// Where the desktop shows no menu-bar item, the welcome's last toast sends
// the user where Tamboro is found instead.
TEST(AppModelWelcome, WithoutAMenuBarNoToastSendsTheUserThere) {
    // Each way of ending the welcome has its own text, so both are run: breaks on at once, and
    // breaks left off.
    for (const bool start : {true, false}) {
        World w;
        AppModel& m = w.make();
        m.statusItemHosted = [] { return false; };
        m.start(true);
        m.completeWelcome(std::nullopt, std::nullopt, start);
        ASSERT_EQ(w.toasts.shown.size(), 1u);
        const std::string said = w.toasts.shown[0].subtitle.value_or("");
        EXPECT_EQ(said, start ? "First break in 20 min. Start Tamboro again to open its menu."
                              : "Breaks stay off until you wake Plumi up in Settings. Start Tamboro again to open "
                                "its menu.");
        EXPECT_EQ(said.find("menu bar"), std::string::npos);
    }
}

TEST(AppModelWelcome, ClosingTheWelcomeUnfinishedLeavesEverythingButTheMark) {
    World w;
    AppModel& m = w.make();
    m.start(true);
    // Handing back the login state as it already is asks for no change, so the fake records no
    // call. With no rhythm given either, the settings file isn't even created.
    m.completeWelcome(std::nullopt, w.login->isEnabled(), false);
    EXPECT_TRUE(w.stopped());
    EXPECT_EQ(m.life().welcomed, std::optional<bool>(true));
    EXPECT_EQ(m.settings(), PlumiSettings::defaults());
    EXPECT_FALSE(std::filesystem::exists(w.file("settings.json")));
    EXPECT_TRUE(w.login->sets.empty());
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    EXPECT_EQ(w.toasts.shown[0].title, "Take a look around");
    EXPECT_EQ(w.toasts.shown[0].subtitle, "Breaks stay off until you wake Plumi up, in Settings or the menu bar.");
    EXPECT_EQ(w.toasts.shown[0].mood, PlumiMood::sleeping);
}

TEST(AppModelWelcome, TheChosenRhythmGoesThroughTheSettingsUpdate) {
    World w;
    AppModel& m = w.make();
    m.start(true);
    // In order: a quick break every 1200 s, lasting 20 s, a long break on every 3rd turn, lasting
    // 300 s, and 2 nudges between. The long interval is derived from these: 1200 x 3 = 3600.
    m.completeWelcome(AppModel::WelcomeRhythm{1200, 20, 3, 300, 2}, std::nullopt, true);
    const PlumiSettings& s = m.settings();
    EXPECT_TRUE(s.eyeBreaksEnabled);
    EXPECT_TRUE(s.longBreaksEnabled);
    EXPECT_EQ(s.workInterval, 1200);
    EXPECT_EQ(s.shortBreakDuration, 20);
    EXPECT_EQ(s.moveInterval, 3600);
    EXPECT_EQ(s.longBreakDuration, 300);
    EXPECT_EQ(s.nudgesBetween, 2);
    // Model, disk and engine must agree; a rhythm set on the model alone would be lost on restart
    // or ignored by the running engine.
    EXPECT_EQ(w.storage().loadSettings(), s);
    EXPECT_EQ(m.engine().settings(), s);
}

// The long break comes on the n-th quick break the user picked, also when
// quick interval x n happens to equal the long interval they had before
// (defaults: every 1200 s, long break every 3600 s).
TEST(AppModelWelcome, TheChosenLongBreakTurnIsKept) {
    struct Case {
        double quickEvery;
        std::int64_t longEvery;
        double moveInterval;
    };
    // 1800 x 2 and 900 x 4 both land on the default 3600, so only the quick interval changes there
    // and the long one must stay put. The last two rows move both or only the long one: 1800 x 3 =
    // 5400, 1200 x 2 = 2400.
    const Case cases[] = {{1800, 2, 3600}, {1200, 3, 3600}, {900, 4, 3600}, {1800, 3, 5400}, {1200, 2, 2400}};
    for (const auto& c : cases) {
        // A fresh world per row applies each choice over the defaults, not over the row before.
        World w;
        AppModel& m = w.make();
        m.completeWelcome(AppModel::WelcomeRhythm{c.quickEvery, 20, c.longEvery, 300, 1}, std::nullopt, false);
        EXPECT_EQ(m.settings().workInterval, c.quickEvery);
        EXPECT_EQ(m.settings().moveInterval, c.moveInterval) << c.quickEvery << " every " << c.longEvery;
        EXPECT_EQ(w.storage().loadSettings(), m.settings());
    }
}

TEST(AppModelWelcome, OpenAtLoginIsChangedOnlyWhenTheChoiceDiffers) {
    World w;
    AppModel& m = w.make();
    w.login->refusal = "Tamboro can't open at login here.";
    m.completeWelcome(std::nullopt, false, false);
    // False matches the current state, so the refusing fake is never asked and no error appears.
    EXPECT_TRUE(w.login->sets.empty());
    EXPECT_FALSE(m.loginItemError());
    m.completeWelcome(std::nullopt, true, false);
    // The fake records the attempt even though it refuses it, and its refusal text becomes the
    // model's error.
    EXPECT_EQ(w.login->sets, std::vector<bool>{true});
    EXPECT_EQ(m.loginItemError(), w.login->refusal);
}

TEST(AppModelWelcome, TheNextDayIsGreetedWithItsArrival) {
    World w;
    // One minute before midnight, so the day turns within the 120 ticks allowed below. The welcome
    // marks the 14th as greeted, which leaves the 15th as the next day due.
    w.clock = *w.calendar.date(2026, 12, 14, 23, 59, 0);
    AppModel& m = w.make();
    m.start(true);
    m.completeWelcome(std::nullopt, std::nullopt, true);
    // The welcome's own toast has to go, or tickUntil would find the list filled already and stop
    // before midnight.
    w.toasts.shown.clear();
    ASSERT_TRUE(w.tickUntil([&] { return !w.toasts.shown.empty(); }, 120));
    EXPECT_EQ(m.today().day, "2026-12-15");
    const Toast arrival = Toast::arrival(m.today());
    EXPECT_EQ(w.toasts.shown[0].title, arrival.title);
    EXPECT_EQ(w.toasts.shown[0].subtitle, arrival.subtitle);
    EXPECT_EQ(w.toasts.shown[0].mood, PlumiMood::peek);
}

TEST(AppModelWelcome, ADayWhosePlumiAlreadyRestedIsGreetedWithoutAToast) {
    World w;
    {
        PlumiLife life;
        life.welcomed = true;
        PlumiDay day = life.today(w.clock, w.calendar, first());
        // The local day is a separate copy, so the rest is written to the entry in life.days, the
        // one that gets saved. greetedDay stays unset, which keeps the greeting due.
        life.days.at(day.day).rests = 1;
        Storage s = w.storage();
        s.save(life);
    }
    AppModel& m = w.make();
    m.start(true);
    m.greetToday();
    EXPECT_EQ(m.life().greetedDay, std::optional<std::string>("2026-12-14"));
    EXPECT_TRUE(w.toasts.shown.empty());
}

TEST(AppModelWelcome, NoGreetingBeforeTheWelcome) {
    World w;
    AppModel& m = w.make();
    m.start(true);
    m.greetToday();
    // The day stays unmarked as well, so its greeting isn't used up before the welcome.
    EXPECT_FALSE(m.life().greetedDay);
    EXPECT_TRUE(w.toasts.shown.empty());
}

TEST(AppModelWelcome, DueRecapsAreAnnouncedOnePerGreetingTickTheLastFirst) {
    World w;
    // With the clock on 14 December, 8 December lies in the finished week of the 6th to the 12th
    // and 20 November in a finished month, so two recaps are due.
    saveLifeWith(w, {*w.calendar.date(2026, 12, 8, 12, 0, 0), *w.calendar.date(2026, 11, 20, 12, 0, 0)});
    AppModel& m = w.make();
    Recap::Period opened = Recap::Period::week;
    m.openCollage = [&](Recap::Period p, Time) { opened = p; };
    m.start(true);
    // The start accounts for the first tick. Greetings run on the 5th and then every 60 ticks: 5,
    // 65, 125.
    w.ticks(4);  // the fifth tick
    ASSERT_EQ(recapTitles(w), std::vector<std::string>{"Your month with Plumi is ready"});
    const Toast& month = w.toasts.shown.back();
    // Counts November's single Plumi only; the one from 8 December belongs to the week's recap.
    EXPECT_EQ(month.subtitle, "1 Plumi \u00B7 0 breaks. Click to see them together.");
    EXPECT_DOUBLE_EQ(month.duration, 14);
    ASSERT_TRUE(month.action);
    const auto& open = std::get<Toast::OpenRecap>(*month.action);
    EXPECT_EQ(open.period, Recap::Period::month);
    // The action carries the start of the period, not the day of the Plumi in it.
    EXPECT_EQ(open.date, *w.calendar.date(2026, 11, 1, 0, 0, 0));
    EXPECT_EQ(m.life().announcedRecaps, std::optional<std::vector<std::string>>({"month-2026-11"}));
    EXPECT_EQ(w.storage().loadLife().announcedRecaps, m.life().announcedRecaps);

    w.ticks(59);
    EXPECT_EQ(recapTitles(w).size(), 1u);
    w.tick();  // the 65th
    EXPECT_EQ(recapTitles(w),
              (std::vector<std::string>{"Your month with Plumi is ready", "Your week with Plumi is ready"}));
    EXPECT_EQ(m.life().announcedRecaps, std::optional<std::vector<std::string>>({"month-2026-11", "week-2026-12-06"}));
    // This reaches the 125th tick, another greeting tick, but both keys are already in
    // announcedRecaps.
    w.ticks(60);
    EXPECT_EQ(recapTitles(w).size(), 2u);
}

TEST(AppModelWelcome, ASeenRecapIsNeverAnnounced) {
    World w;
    saveLifeWith(w, {*w.calendar.date(2026, 12, 8, 12, 0, 0)}, {"week-2026-12-06"});
    AppModel& m = w.make();
    m.start(true);
    // Long enough to pass greeting ticks 5, 65 and 125, so the silence comes from the seen mark
    // and not from timing.
    w.ticks(130);
    EXPECT_TRUE(recapTitles(w).empty());
    EXPECT_FALSE(m.life().announcedRecaps);
}

TEST(AppModelWelcome, ACapturedScreenSpendsNeitherGreetingNorRecap) {
    World w;
    {
        PlumiLife life;
        life.welcomed = true;
        life.today(*w.calendar.date(2026, 12, 8, 12, 0, 0), w.calendar, first());
        Storage s = w.storage();
        s.save(life);
    }
    AppModel& m = w.make();
    w.detector->seen.screenCaptured = true;
    m.start(true);
    // Greeting ticks 5 and 65 both fall under the capture. Neither mark may be set there, or the
    // toasts would be lost instead of postponed.
    w.ticks(64);
    EXPECT_TRUE(w.toasts.shown.empty());
    EXPECT_FALSE(m.life().greetedDay);
    EXPECT_FALSE(m.life().announcedRecaps);

    w.detector->seen.screenCaptured = false;
    w.ticks(65);  // past a poll and the next greeting tick
    EXPECT_EQ(recapTitles(w), std::vector<std::string>{"Your week with Plumi is ready"});
    EXPECT_EQ(m.life().greetedDay, std::optional<std::string>("2026-12-14"));
    // One greeting tick, the 125th, delivers both: the recap first, the arrival last.
    EXPECT_EQ(w.toasts.shown.size(), 2u);
    EXPECT_EQ(w.toasts.shown.back().title, Toast::arrival(m.today()).title);
}

TEST(AppModelWelcome, TheUnseenRecapAndMarkingItSeen) {
    World w;
    saveLifeWith(w, {*w.calendar.date(2026, 12, 8, 12, 0, 0), *w.calendar.date(2026, 11, 20, 12, 0, 0)});
    AppModel& m = w.make();
    auto unseen = m.unseenRecap();
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->key, "month-2026-11");
    m.markSeen(*unseen);
    EXPECT_EQ(w.storage().loadLife().seenRecaps, std::optional<std::vector<std::string>>({"month-2026-11"}));
    // Marking the month as seen uncovers the next unseen recap, the week's.
    unseen = m.unseenRecap();
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->key, "week-2026-12-06");

    // The current week is not finished: nothing changes.
    const Recap current = m.recap(Recap::Period::week, w.clock);
    // Week keys carry the week's first day, here Sunday the 13th, the day before the world's
    // clock.
    EXPECT_EQ(current.key, "week-2026-12-13");
    const auto changes = m.registrar().changes();
    m.markSeen(current);
    EXPECT_EQ(m.registrar().changes(), changes);
}
