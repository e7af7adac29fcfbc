/*
 * Checks that a value holder reports only real changes to its registrar, that tasks run by due
 * time as advance moves a hand-driven clock, and that a guarded task goes quiet once its owner is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Tamboro/App/Observed.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"

using namespace plumi;

TEST(Observed, AnnouncesOnlyRealChanges) {
    ChangeRegistrar registrar;
    std::vector<std::string> told;
    registrar.subscribe([&](std::string_view name) { told.emplace_back(name); });
    Observed<std::optional<double>> until(registrar, "until");
    EXPECT_FALSE(until.set(std::nullopt));
    EXPECT_TRUE(until.set(5.0));
    EXPECT_FALSE(until.set(5.0));
    EXPECT_TRUE(until.set(std::nullopt));
    EXPECT_EQ(told, (std::vector<std::string>{"until", "until"}));
    EXPECT_EQ(registrar.changes(), 2u);
}

TEST(ManualScheduler, RunsDueTasksInOrderIncludingNewOnes) {
    ManualScheduler scheduler;
    std::vector<int> ran;
    scheduler.after(3, [&] { ran.push_back(3); });
    scheduler.after(1, [&] {
        ran.push_back(1);
        // Queued while advance(2) is running and still due within it. Counted from the end of the
        // advance, it would fall due at 2.5 and 15 would miss the first check.
        scheduler.after(0.5, [&] { ran.push_back(15); });
    });
    scheduler.after(1, [&] { ran.push_back(11); });
    scheduler.advance(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 11, 15}));
    scheduler.advance(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 11, 15, 3}));
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(LifetimeGuard, TaskOutlivingItsOwnerDoesNothing) {
    ManualScheduler scheduler;
    int runs = 0;
    {
        LifetimeGuard owner;
        // Falls due after the owner is gone; the next task runs while it lives.
        scheduler.after(1, owner.guard([&] { ++runs; }));
        scheduler.after(0.5, owner.guard([&] { ++runs; }));
        scheduler.advance(0.5);
    }
    scheduler.advance(1);
    EXPECT_EQ(runs, 1);
}
