#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace plumi::platform {

// The role every window of the app's own carries (settings, welcome,
// legal). Break screens, notes and the menu-bar panel carry none of it.
inline constexpr const char* appWindowRole = "tamboro.window";

enum class ActivationPolicy {
    accessory,  // lives in the menu bar only
    regular,    // one of its windows is open: it shows in the task list
};

bool isAppWindow(GtkWindow* window);
// Shown on screen, or iconified (minimised).
bool isShownOrIconified(GtkWindow* window);

// Whether the app is a menu-bar accessory or a regular app: the app's
// windows follow the flag (they show in the task list only while the app
// is regular).
class AppPresence {
public:
    ActivationPolicy policy() const { return policy_; }
    void setPolicy(ActivationPolicy policy);

    // A window of the app is about to close: when no other window with the
    // app's role is shown or iconified, the app is an accessory again.
    void windowClosing(GtkWindow* closing);

    std::function<void(ActivationPolicy)> changed;

private:
    ActivationPolicy policy_ = ActivationPolicy::accessory;
};

}  // namespace plumi::platform
