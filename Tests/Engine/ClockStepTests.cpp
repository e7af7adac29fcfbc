// A wall clock set forward or back while the user works is no time passing:
// no sleep, no absence, no natural break; real sleep still is time away.

#include <gtest/gtest.h>

#include "EngineDriver.hpp"
#include "PlumiCore/Engine/ClockStep.hpp"

namespace plumi::enginetest {
namespace {

constexpr double day = 86400;

struct Move {
    double gap;        // seconds that really passed before the tick
    double clockStep;  // how far the wall clock was set meanwhile
};

TEST(ClockStep, AStepOfTheClockIsNoTimePassingWhileSleepStillIs) {
    struct Case {
        const char* name;
        std::vector<Move> moves;  // each after 10 s of work, one tick a second
        std::vector<Stamped> events;
        double workElapsed;
    };
    const Case cases[] = {
        {"set forward a day", {{1, day}}, {}, 21},
        {"set back three days, then forward again", {{1, -3 * day}, {1, 3 * day}}, {}, 32},
        {"set forward during a second that came late", {{4, day}}, {}, 24},
        {"a real sleep of ten minutes",
         {{600, 0}},
         {{610, wentAway(10)}, {610, returned(600, recordOf(1, kNatural, kCompleted, 10, 610, 600))}},
         10},
        {"asleep ten minutes, the clock set forward a day meanwhile",
         {{600, day}},
         {{day + 610, wentAway(day + 10)},
          {day + 610, returned(600, recordOf(1, kNatural, kCompleted, day + 10, day + 610, 600))}},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDriver d;
        d.run(10);
        for (const Move& m : c.moves) {
            d.tickAfter(m.gap, m.clockStep);
            d.run(10);
        }
        EXPECT_EQ(d.take(), c.events);
        EXPECT_TRUE(std::holds_alternative<phase::Working>(d.engine.phase())) << describe(d.engine.phase());
        EXPECT_EQ(d.engine.workElapsed(), c.workElapsed);
    }
}

TEST(ClockStep, ARunningBreakKeepsTheTimeItHasLeft) {
    EngineDriver d;
    d.runUntil(1200);
    ASSERT_EQ(d.take().back(), (Stamped{1200, started(breakAt(1, kShort, 1200, 45))}));
    d.tickAfter(1, day);  // 1 s into the 45 s break
    d.run(43);
    EXPECT_TRUE(d.take().empty());
    d.run(1);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {day + 1245, finished(recordOf(1, kShort, kCompleted, day + 1200, day + 1245, 45))},
                        }));
}

TEST(ClockStep, AnAbsenceAndAPauseKeepTheirLengths) {
    EngineDriver d;
    d.runUntil(100);
    d.goIdle();
    d.runUntil(200);  // away since 100
    d.comeBack();
    d.tickAfter(1, day);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{{160, wentAway(100)}, {day + 201, returned(101)}}));

    d.engine.pause(d.now + 600, d.now);
    d.run(100);
    d.tickAfter(1, day);
    d.run(498);
    EXPECT_TRUE(d.take().empty());
    d.tickAfter(1);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{{2 * day + 801, event::PauseEnded{}}}));
}

// A pause until a time of day ("until tomorrow": midnight) ends at that time
// by the clock shown after a correction; a pause for a while keeps its
// length. Each is set at 8 pm (the driver starts at 8 am) with its end
// 4 h later, and the clock is set forward or back by 2 h one second in.
TEST(ClockStep, APauseUntilATimeOfDayKeepsItAndAPauseForAWhileItsLength) {
    struct Case {
        const char* name;
        bool atTimeOfDay;
        double step;
        double endsAt;  // by the clock after the step, from the driver's start
    };
    const double pausedAt = 12 * 3600, until = pausedAt + 4 * 3600;
    const Case cases[] = {
        {"until midnight, clock set forward 2 h", true, 2 * 3600, until},
        {"until midnight, clock set back 2 h", true, -2 * 3600, until},
        {"for 4 h, clock set forward 2 h", false, 2 * 3600, until + 2 * 3600},
        {"for 4 h, clock set back 2 h", false, -2 * 3600, until - 2 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDriver d;
        d.runUntil(pausedAt);
        d.take();
        d.engine.pause(d.at(until), d.now, c.atTimeOfDay);
        d.tickAfter(1, c.step);
        const auto* paused = std::get_if<phase::Paused>(&d.engine.phase());
        ASSERT_TRUE(paused);
        const auto* manual = std::get_if<pause::Manual>(&paused->reason);
        ASSERT_TRUE(manual);
        EXPECT_EQ(manual->until, std::optional<Time>(d.at(c.endsAt)));
        d.runUntil(c.endsAt - 1);
        EXPECT_TRUE(d.take().empty()) << "the pause ended early";
        d.tickAfter(1);
        EXPECT_EQ(d.take(), (std::vector<Stamped>{{c.endsAt, event::PauseEnded{}}}));
    }
}

// The wall clock against seconds since boot, suspend included.
TEST(ClockStep, TheGaugeTellsAStepFromTimeThatPassed) {
    struct Reading {
        double wall;  // seconds after startTime()
        double sinceBoot;
        double step;
    };
    const Reading readings[] = {
        {0, 1000, 0},              // the first reading
        {1, 1001, 0},              // a second
        {1.2, 1001.1, 0},          // a tenth's slack is no step
        {day + 2.2, 1002.1, day},  // set forward a day
        {3.2, 1003.1, -day},       // and back
        {603.2, 1603.1, 0},        // ten minutes asleep
        {604.2, 1000, 0},          // a boot clock that went back: starts over
        {605.2, 1001, 0},
    };
    ClockStepGauge gauge;
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.wall);
        EXPECT_DOUBLE_EQ(gauge.step(startTime() + r.wall, r.sinceBoot), r.step);
    }
}

}  // namespace
}  // namespace plumi::enginetest
