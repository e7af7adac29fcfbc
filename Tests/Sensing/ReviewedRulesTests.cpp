#include <gtest/gtest.h>

#include "FakeSensors.hpp"
#include "PlumiCore/Sensing/KnownApps.hpp"
#include "PlumiCore/Sensing/SmartPauseRules.hpp"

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
        SmartPauseRules detector(sensors, nullptr);
        DetectorSettings settings;
        const auto activity = detector.poll(settings, now);
        EXPECT_EQ(detector.status().videoApp, c.holder.name) << c.why;
        EXPECT_EQ(detector.status().videoAppIsFrontmost, c.frontmost) << c.why;
        EXPECT_EQ(activity.has_value(), c.frontmost) << c.why;  // video counts only in front by default
    }
}

// The well-known app tables: the macOS identifiers with their names, in the
// order that decides which call app is named when several run. The Linux
// desktop-entry ids listed beside them may sit in between.
TEST(ReviewedKnownApps, TablesHoldTheirRowsInOrder) {
    const auto rowsOf = [](const std::vector<KnownApps::Entry>& table) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& e : table) rows.emplace_back(std::string(e.id), std::string(e.name));
        return rows;
    };
    const auto inOrder = [](const std::vector<std::pair<std::string, std::string>>& rows,
                            const std::vector<std::pair<std::string, std::string>>& expected) {
        std::size_t at = 0;
        for (const auto& row : rows) {
            if (at < expected.size() && row == expected[at]) ++at;
        }
        return at == expected.size();
    };
    EXPECT_TRUE(inOrder(rowsOf(KnownApps::meetingApps()), {{"us.zoom.xos", "Zoom"},
                                                           {"com.microsoft.teams2", "Teams"},
                                                           {"com.microsoft.teams", "Teams"},
                                                           {"com.apple.FaceTime", "FaceTime"},
                                                           {"com.cisco.webexmeetingsapp", "Webex"},
                                                           {"com.tinyspeck.slackmacgap", "Slack"},
                                                           {"com.hnc.Discord", "Discord"}}));
    // Names appear in the table's order: an earlier app is always named first.
    std::vector<std::string> names;
    for (const auto& e : KnownApps::meetingApps()) {
        if (names.empty() || names.back() != e.name) names.emplace_back(e.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Zoom", "Teams", "FaceTime", "Webex", "Slack", "Discord"}));

    const std::pair<const char*, const char*> recorders[] = {
        {"com.obsproject.obs-studio", "OBS"},
        {"com.loom.desktop", "Loom"},
        {"pl.maketheweb.cleanshotx", "CleanShot X"},
        {"com.timpler.screenstudio", "Screen Studio"},
        {"com.apple.QuickTimePlayerX", "QuickTime Player"},
        {"com.techsmith.camtasia2023", "Camtasia"},
        {"com.kap.app", "Kap"},
    };
    for (const auto& [id, name] : recorders) EXPECT_EQ(KnownApps::recorderName(id), name) << id;
    EXPECT_EQ(KnownApps::recorderName("com.obsproject.obs-studio.helper"), std::nullopt);  // exact keys only
}
