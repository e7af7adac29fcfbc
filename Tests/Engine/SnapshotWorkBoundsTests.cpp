// The work count a restart reads back stays between none and the point
// where the next break falls due, whatever the file says.

#include <gtest/gtest.h>

#include "EngineDriver.hpp"

namespace plumi::enginetest {
namespace {

TEST(RestoreWork, StaysBetweenNoneAndTheNextBreak) {
    EngineDriver before(PlumiSettings::defaults());
    before.runUntil(300);
    const EngineSnapshot saved = before.engine.snapshot(before.now);
    const double dueAt = before.engine.secondsUntilBreak() + before.engine.workElapsed();
    struct Case {
        double saved;
        double restored;
    };
    for (const Case c : {Case{-86000, 0}, Case{-1, 0}, Case{0, 0}, Case{700, 700}, Case{dueAt, dueAt},
                         Case{dueAt + 1, dueAt}, Case{86000, dueAt}}) {
        EngineSnapshot s = saved;
        s.workElapsed = c.saved;
        EngineDriver after(PlumiSettings::defaults(), before.now + 20.0);
        after.engine.restore(s, after.now);
        EXPECT_EQ(after.engine.workElapsed(), c.restored) << c.saved;
        EXPECT_LE(after.engine.secondsUntilBreak(), dueAt) << c.saved;
    }
}

}  // namespace
}  // namespace plumi::enginetest
