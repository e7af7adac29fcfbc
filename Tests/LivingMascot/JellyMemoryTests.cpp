/*
 * Drives JellyMemory through its public calls: timed looks go in with note and come back through
 * pointer, while head tops go in with storeTop and are read back by index until keep sees a
 * different Doing or forget drops them. The two stores are separate, so a change of Doing clears
 * the tops and leaves the looks. Times are passed in as plain numbers, so nothing here waits on a
 * real clock.
 */
#include <gtest/gtest.h>

#include "Tamboro/Plumi/JellyMemory.hpp"

namespace plumi {
namespace {

using Look = JellyMemory::Look;

PlumiDay jellyDay(std::string key = "2026-03-04") {
    return PlumiDay(std::move(key), PlumiBase::sakura, std::nullopt, 3, 0, 3);
}

// Each call builds an equal value, so keeping it twice must count as no change; the change table
// alters one field at a time against this base.
JellyMemory::Doing sampleDoing() {
    return JellyMemory::Doing{.mood = PlumiMood::idle, .moodStart = Time{1000}, .day = jellyDay()};
}

TEST(JellyMemory, PointerInterpolatesBetweenSamples) {
    JellyMemory memory;
    EXPECT_EQ(memory.pointer(5), (Look{0, 0, 0}));

    memory.note({0.2, -0.4, 0.1}, 10);
    memory.note({0.6, 0.4, 0.3}, 11);
    memory.note({1.0, 0.0, 0.5}, 11);  // same instant: the later look wins past it
    EXPECT_EQ(memory.pointer(9), (Look{0.2, -0.4, 0.1}));
    EXPECT_EQ(memory.pointer(10), (Look{0.2, -0.4, 0.1}));
    // Halfway from 10 to 11 each part is mixed on its own: x is 0.2 + 0.5 * 0.4 = 0.4 and lean is
    // 0.1 + 0.5 * 0.2 = 0.2.
    Look half = memory.pointer(10.5);
    EXPECT_DOUBLE_EQ(half.x, 0.4);
    EXPECT_DOUBLE_EQ(half.y, 0.0);
    EXPECT_DOUBLE_EQ(half.lean, 0.2);
    // At exactly 11 the first of the two looks noted there answers; the later one holds only past
    // it.
    EXPECT_EQ(memory.pointer(11), (Look{0.6, 0.4, 0.3}));
    EXPECT_EQ(memory.pointer(12), (Look{1.0, 0.0, 0.5}));
}

// 10.5 lies after the first sample but before the newest, and still both go: a step back from the
// newest time clears the whole list, not just the samples it passes.
TEST(JellyMemory, TimeGoingBackForgetsTheSamples) {
    JellyMemory memory;
    memory.note({1, 0, 0}, 10);
    memory.note({2, 0, 0}, 11);
    memory.note({3, 0, 0}, 10.5);
    ASSERT_EQ(memory.looks().size(), 1u);
    EXPECT_EQ(memory.looks()[0], (JellyMemory::Sample{10.5, {3, 0, 0}}));
}

TEST(JellyMemory, OldSamplesAreHalvedOnceTheySpanMoreThanTwoSeconds) {
    JellyMemory memory;
    // Eight samples 0.25 s apart (0 ... 1.75): the second-oldest is at 0.25.
    for (int i = 0; i < 8; ++i) memory.note({double(i), 0, 0}, 0.25 * i);
    EXPECT_EQ(memory.looks().size(), 8u);
    // At 2.25 the second-oldest is exactly 2 s older: all are kept.
    memory.note({8, 0, 0}, 2.25);
    EXPECT_EQ(memory.looks().size(), 9u);
    // At 2.3 it is older than 2 s: the first ⌊10 / 2⌋ = 5 go.
    memory.note({9, 0, 0}, 2.3);
    ASSERT_EQ(memory.looks().size(), 5u);
    EXPECT_EQ(memory.looks().front().look.x, 5);
    EXPECT_EQ(memory.looks().back().look.x, 9);

    // Fewer than eight samples are never halved, however old.
    JellyMemory sparse;
    // Seven samples run from 0 to 60; the one at 1000 makes eight, and nothing is dropped though
    // the second-oldest, at 10, is 990 s behind.
    for (int i = 0; i < 7; ++i) sparse.note({0, 0, 0}, 10.0 * i);
    sparse.note({0, 0, 0}, 1000);
    EXPECT_EQ(sparse.looks().size(), 8u);
}

TEST(JellyMemory, KeepEmptiesTheHeadTopsOnlyWhenTheDoingChanges) {
    JellyMemory memory;
    memory.keep(sampleDoing());
    memory.storeTop(7, {1, -150});
    memory.note({0.5, 0, 0}, 3);

    memory.keep(sampleDoing());  // equal: the cache stays
    EXPECT_EQ(memory.top(7), (PlumiJelly::Vector{1, -150}));

    struct Change {
        const char* name;
        void (*apply)(JellyMemory::Doing&);
    };
    const Change changes[] = {
        {"calm", [](JellyMemory::Doing& d) { d.calm = true; }},
        {"mood", [](JellyMemory::Doing& d) { d.mood = PlumiMood::peek; }},
        {"moodStart", [](JellyMemory::Doing& d) { d.moodStart = Time{1001}; }},
        {"poke", [](JellyMemory::Doing& d) { d.poke = Time{1002}; }},
        {"reaction", [](JellyMemory::Doing& d) { d.reaction = Time{1002}; }},
        {"reactionGesture", [](JellyMemory::Doing& d) { d.reactionGesture = PlumiGesture::hop; }},
        {"letGo", [](JellyMemory::Doing& d) { d.letGo = Time{1003}; }},
        {"gazes", [](JellyMemory::Doing& d) { d.gazes = true; }},
        {"day", [](JellyMemory::Doing& d) { d.day.rests = 4; }},
        {"clockStart", [](JellyMemory::Doing& d) { d.clockStart = Time{0}; }},
    };
    for (const Change& change : changes) {
        // The previous round left its changed Doing behind, so the base goes back in first and the
        // top is stored after it; stored earlier, the top would be dropped by this keep and the
        // check below would prove nothing.
        memory.keep(sampleDoing());
        memory.storeTop(7, {1, -150});
        JellyMemory::Doing changed = sampleDoing();
        change.apply(changed);
        memory.keep(changed);
        EXPECT_FALSE(memory.top(7)) << change.name;
        EXPECT_EQ(memory.doing(), changed) << change.name;
        EXPECT_EQ(memory.looks().size(), 1u) << change.name;  // the gaze stays
    }
}

TEST(JellyMemory, ForgetKeepsIndicesFromTheBoundOn) {
    JellyMemory memory;
    for (std::int64_t k = -3; k <= 3; ++k) memory.storeTop(k, {double(k), 0});
    memory.forget(0);
    EXPECT_EQ(memory.topCount(), 4u);
    EXPECT_FALSE(memory.top(-1));
    EXPECT_EQ(memory.top(0), (PlumiJelly::Vector{0, 0}));
    EXPECT_EQ(memory.top(3), (PlumiJelly::Vector{3, 0}));
}

// A frame fills its head tops newest first and later frames add newer ones;
// storing again replaces. Whatever the order, each index reads back its own
// top and forgetting drops exactly the older ones.
TEST(JellyMemory, HeadTopsStoredInAnyOrderReadBackByIndex) {
    JellyMemory memory;
    for (std::int64_t k : {5, 4, 3, 9, 7, 8, 6, -2}) memory.storeTop(k, {double(k), 1});
    // Index 7 is already there, so its top is replaced and the count stays at eight.
    memory.storeTop(7, {70, 2});
    EXPECT_EQ(memory.topCount(), 8u);
    for (std::int64_t k : {-2, 3, 4, 5, 6, 8, 9}) EXPECT_EQ(memory.top(k), (PlumiJelly::Vector{double(k), 1})) << k;
    EXPECT_EQ(memory.top(7), (PlumiJelly::Vector{70, 2}));
    for (std::int64_t k : {-3, 0, 2, 10}) EXPECT_FALSE(memory.top(k)) << k;
    memory.forget(6);
    EXPECT_EQ(memory.topCount(), 4u);
    EXPECT_FALSE(memory.top(5));
    EXPECT_EQ(memory.top(6), (PlumiJelly::Vector{6, 1}));
}

}  // namespace
}  // namespace plumi
