/*
 * Checks the engine's value types without running an engine: the words and rules of detected
 * activities, the arithmetic and JSON form of a running break, and the equality of events and
 * phases. Times are given as plain seconds where only differences matter, so the expected results
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;

TEST(SmartActivity, TitlesAndIgnoring) {
    struct Case {
        SmartActivity activity;
        const char* title;
        bool ignorable;
    };
    // Without an app name the title falls back to general wording. Screen sharing is the one
    // activity here that cannot be ignored, named or not.
    const Case cases[] = {
        {SmartActivity::meeting(), "On a call", true},
        {SmartActivity::meeting("Zoom"), "On a call in Zoom", true},
        {SmartActivity::screenSharing(), "Sharing your screen", false},
        {SmartActivity::screenSharing("Meet"), "Sharing your screen via Meet", false},
        {SmartActivity::video(), "Watching a video", true},
        {SmartActivity::video("VLC"), "Watching video in VLC", true},
        {SmartActivity::game("Celeste"), "Playing Celeste", true},
        {SmartActivity::focusApp("Blender"), "Deep focus in Blender", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.activity.title(), c.title);
        EXPECT_EQ(c.activity.canBeIgnored(), c.ignorable) << c.title;
    }
    EXPECT_NE(SmartActivity::meeting(), SmartActivity::meeting("Zoom"));
    EXPECT_EQ(SmartActivity::meeting("Zoom"), SmartActivity::meeting("Zoom"));
}

TEST(ActiveBreak, ProgressAndRemaining) {
    // The break runs from 1000 to 1020, so at 1005 it is 5/20 = 0.25 done. Before the start
    // progress holds at 0, and after the end it holds at 1 with nothing remaining.
    ActiveBreak b{Uuid::random(), BreakKind::short_, Time{1000}, 20, 0};
    EXPECT_EQ(b.endsAt(), Time{1020});
    EXPECT_EQ(b.progress(Time{990}), 0);
    EXPECT_EQ(b.progress(Time{1005}), 0.25);
    EXPECT_EQ(b.progress(Time{1100}), 1);
    EXPECT_EQ(b.remaining(Time{1015}), 5);
    EXPECT_EQ(b.remaining(Time{1100}), 0);
    // A break of no length counts as done even before its start, where a division by the duration
    // would have no usable result.
    b.duration = 0;
    EXPECT_EQ(b.progress(Time{990}), 1);
    // The preview flag is optional, and both empty and false mean no preview.
    EXPECT_FALSE(b.isPreview());
    b.preview = false;
    EXPECT_FALSE(b.isPreview());
    b.preview = true;
    EXPECT_TRUE(b.isPreview());
}

TEST(ActiveBreak, Coding) {
    ActiveBreak b{*Uuid::parse("00000000-0000-4000-8000-00000000000a"), BreakKind::long_,
                  *parseISO8601("2026-01-05T10:00:00Z"), 300, 1};
    const auto j = b.toJson();
    EXPECT_FALSE(j.contains("preview"));
    EXPECT_EQ(ActiveBreak::fromJson(j), b);
    b.preview = true;
    EXPECT_EQ(ActiveBreak::fromJson(b.toJson()), b);
    auto lower = j;
    lower["id"] = "00000000-0000-4000-8000-00000000000a";
    EXPECT_TRUE(ActiveBreak::fromJson(lower));
    auto missing = j;
    // awaitingEnd is not set above, yet it is written out, and reading fails without it.
    missing.erase("awaitingEnd");
    EXPECT_FALSE(ActiveBreak::fromJson(missing));
    auto nullPreview = j;
    // A null preview reads the same as a missing one, not as a failure.
    nullPreview["preview"] = nullptr;
    EXPECT_EQ(ActiveBreak::fromJson(nullPreview)->preview, std::nullopt);
}

TEST(WellnessKind, RawValuesAreLowerCase) {
    EXPECT_EQ(wellnessKindFrom("blink"), WellnessKind::blink);
    EXPECT_FALSE(wellnessKindFrom("Blink"));
    EXPECT_EQ(wellnessRotation[1], WellnessKind::posture);
}

TEST(EngineEvent, ComparesCaseAndPayload) {
    const EngineEvent a = event::Snoozed{300, true};
    EXPECT_EQ(a, (EngineEvent{event::Snoozed{300, true}}));
    EXPECT_NE(a, (EngineEvent{event::Snoozed{300, false}}));
    // These two events carry no payload, so only their case tells them apart.
    EXPECT_NE((EngineEvent{event::PauseEnded{}}), (EngineEvent{event::WaitingForPause{}}));
    EXPECT_EQ(describe(EngineEvent{event::Wellness{WellnessKind::breath}}), "wellness(breath)");
    const Phase p = phase::Paused{pause::Manual{}};
    // A manual pause without a time differs from one holding a time, though both are the same
    // case.
    EXPECT_NE(p, (Phase{phase::Paused{pause::Manual{Time{5}}}}));
}
