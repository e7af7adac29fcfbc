#include <gtest/gtest.h>

#include "FakeSensors.hpp"
#include "PlumiCore/Sensing/SmartPauseDetector.hpp"

using namespace plumi;
using plumi::testing::appRef;
using plumi::testing::FakeSensors;

namespace {
const Time now = Time{800'000'000};
}  // namespace

// Whether the app that keeps the display awake is the app in front: the same
// process, or names where one begins with the other. A process id of 0 means
// "not known" on this platform (a window without _NET_WM_PID, an inhibitor the
// session manager lists without a process), so two unknown ids are no match.
TEST(ReviewedVideoFrontmost, Table) {
    struct Case {
        const char* why;
        FrontApp front;
        AppRef holder;
        bool frontmost;
    } cases[] = {
        {"same process", {42, "Videos", "org.gnome.Totem"}, appRef(42, "Totem"), true},
        {"holder's name begins with the front name", {7, "Firefox", "firefox"}, appRef(8, "Firefox Web Browser"), true},
        {"front name begins with the holder's name", {7, "Firefox Web Browser", "firefox"}, appRef(8, "Firefox"), true},
        {"names compare case-sensitively", {7, "firefox", "firefox"}, appRef(8, "Firefox"), false},
        {"both process ids unknown", {0, "Terminal", std::nullopt}, appRef(0, "Videos", "org.gnome.Totem"), false},
        {"front id unknown, holder known", {0, "Terminal", std::nullopt}, appRef(9, "Videos"), false},
    };
    for (const auto& c : cases) {
        FakeSensors sensors;
        sensors.watcherAvailable = false;
        sensors.front = c.front;
        sensors.holders = {c.holder};
        SmartPauseDetector detector(sensors, nullptr);
        DetectorSettings settings;
        const auto activity = detector.poll(settings, now);
        EXPECT_EQ(detector.status().videoApp, c.holder.name) << c.why;
        EXPECT_EQ(detector.status().videoAppIsFrontmost, c.frontmost) << c.why;
        EXPECT_EQ(activity.has_value(), c.frontmost) << c.why;  // video counts only in front by default
    }
}
