/*
 * Checks announcements at two levels: a recorder that keeps each text with priority 90, repeated
 * and empty ones included, and the ATK announcer, which has no element when there is no root. For
 * the case with a root, a hook on ATK's state-change signal copies the "showing" changes into the
 * vector that recorded points to. That pointer must be set before the announcer speaks, and the
 * hook removed before the vector goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Accessibility/Announcer.hpp"
#include "Platform/Accessibility/AtkAnnouncer.hpp"

using namespace plumi::platform;

TEST(Announcements, EachCallIsRecordedAtOnceWithHighPriority) {
    RecordingAnnouncer a11y;
    Announcer& speaker = a11y;
    speaker.announce("Break done");
    speaker.announce("Break done");
    speaker.announce("");
    ASSERT_EQ(a11y.announcements().size(), 3u);
    EXPECT_EQ(a11y.announcements()[0], (Announcement{"Break done", 90}));
    EXPECT_EQ(a11y.announcements()[1], (Announcement{"Break done", 90}));
    EXPECT_EQ(a11y.announcements()[2], (Announcement{"", 90}));
}

TEST(Announcements, WithoutAnAccessibilityRootNothingIsPosted) {
    AtkAnnouncer announcer([]() -> AtkObject* { return nullptr; });
    announcer.announce("Skipped");
    EXPECT_EQ(announcer.element(), nullptr);
    // ATK's own root is absent too when no toolkit provides one.
    AtkAnnouncer byDefault;
    byDefault.announce("Skipped");
}

namespace {

struct Shown {
    std::string name;
    AtkRole role;
    bool showing;
};

std::vector<Shown>* recorded = nullptr;

// Returning TRUE keeps the hook installed; FALSE would remove it after one signal. The values are
// the object, the state's name and its new setting.
gboolean onStateChange(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (recorded == nullptr || count < 3) return TRUE;
    auto* object = ATK_OBJECT(g_value_get_object(&values[0]));
    std::string state = g_value_get_string(&values[1]);
    if (state == "showing") {
        recorded->push_back({atk_object_get_name(object) ? atk_object_get_name(object) : "",
                             atk_object_get_role(object), g_value_get_boolean(&values[2]) != FALSE});
    }
    return TRUE;
}

}  // namespace

TEST(Announcements, WithARootEachCallShowsANotificationNamedWithTheText) {
    GObjectHandle<AtkObject> root(static_cast<AtkObject*>(g_object_new(ATK_TYPE_OBJECT, nullptr)));
    std::vector<Shown> shown;
    recorded = &shown;
    guint signal = g_signal_lookup("state-change", ATK_TYPE_OBJECT);
    gulong hook = g_signal_add_emission_hook(signal, 0, onStateChange, nullptr, nullptr);

    AtkAnnouncer announcer([&] { return root.get(); });
    announcer.announce("Break done");
    announcer.announce("");

    g_signal_remove_emission_hook(signal, hook);
    recorded = nullptr;
    ASSERT_NE(announcer.element(), nullptr);
    EXPECT_EQ(atk_object_get_parent(announcer.element()), root.get());
    // Each call gives two changes, showing off and then on, so entries 1 and 3 are the two
    // notifications appearing.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].name, "Break done");
    EXPECT_EQ(shown[1].role, ATK_ROLE_NOTIFICATION);
    EXPECT_TRUE(shown[1].showing);
    EXPECT_FALSE(shown[0].showing);
    EXPECT_EQ(shown[3].name, "");
    EXPECT_TRUE(shown[3].showing);
}
