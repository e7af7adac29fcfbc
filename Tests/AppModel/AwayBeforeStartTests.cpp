// Time away counts only from the app's start: an X server that had been idle
// for a while when the app started gives no rest dated before the start.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"

using namespace plumi;
using fakes::World;

TEST(AwayBeforeStart, IdleTimeFromBeforeTheStartIsNoRest) {
    struct Case {
        const char* name;
        double idleAtStart;     // seconds the display had been idle at the start
        double awayAfterStart;  // seconds the user stays away after it
        bool natural;           // the return is recorded as a rest
    };
    const Case cases[] = {
        {"back within a minute of the start", 1006, 60, false},
        {"away six minutes after the start", 1006, 360, true},
        {"active at the start, away six minutes", 0, 360, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PlumiSettings settings;
        settings.pauseAfterInactivity = 120;
        w.saveSettings(settings);
        w.saveWelcomedLife();
        AppModel& m = w.make();
        const Time started = w.clock;
        w.input->reading.secondsSinceAnyInput = c.idleAtStart;
        m.start(true);
        for (double t = 1; t <= c.awayAfterStart; ++t) {
            w.input->reading.secondsSinceAnyInput = c.idleAtStart + t;
            w.tick();
        }
        w.input->reading.secondsSinceAnyInput = 0;  // back at the keyboard
        w.ticks(3);

        std::vector<BreakRecord> natural;
        for (const BreakRecord& r : m.history().added())
            if (r.kind == BreakKind::natural) natural.push_back(r);
        ASSERT_EQ(natural.size(), c.natural ? 1u : 0u);
        if (c.natural) {
            EXPECT_GE(natural[0].start, started) << "a rest never starts before the app did";
            EXPECT_LE(natural[0].end - natural[0].start, c.awayAfterStart + 1);
        }
        EXPECT_TRUE(std::holds_alternative<phase::Working>(m.phase()));
    }
}
