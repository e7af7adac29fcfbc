// The toolkit's own parts (header bars, title bars drawn by GTK) take the
// desktop's dark preference as the views do.

#include <gtest/gtest.h>

#include "Support/GtkOnPrivateDisplay.hpp"

#include <optional>

#include "Platform/Shell/Appearance.hpp"
#include "Platform/SystemLook/SystemLook.hpp"

#include <gtk/gtk.h>

namespace {

// One suite with the host's other tests: a process keeps one private display.
using HostOnXvfb = testsupport::GtkDisplaySuite;

bool toolkitPrefersDark() {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark;
}

}  // namespace

TEST_F(HostOnXvfb, HeaderBarsFollowTheDesktopUnlessTheAppChooses) {
    using plumi::platform::SchemePreference;
    struct Case {
        SchemePreference desktop;
        std::optional<bool> app;
        bool dark;
    };
    const Case cases[] = {
        {SchemePreference::dark, std::nullopt, true},
        {SchemePreference::light, std::nullopt, false},
        {SchemePreference::none, std::nullopt, false},
        {SchemePreference::dark, false, false},
        {SchemePreference::light, true, true},
        // Last: the toolkit left as it was found.
        {SchemePreference::none, std::nullopt, false},
    };
    for (const Case& c : cases) {
        plumi::platform::SystemLook::Override look({.scheme = c.desktop});
        plumi::platform::applyApplicationLook(c.app);
        EXPECT_EQ(toolkitPrefersDark(), c.dark) << static_cast<int>(c.desktop) << " " << (c.app ? int(*c.app) : -1);
    }
}
