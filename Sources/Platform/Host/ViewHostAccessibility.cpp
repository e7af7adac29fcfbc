// What a screen reader sets and does through the host.

#include "Platform/Host/ViewHost.hpp"

#include "Platform/Host/ViewAccessible.hpp"

namespace plumi::platform {

void ViewHost::setAccessibleRole(AccessibleRole role) { setAccessibleViewRole(area_, role); }

bool ViewHost::activate(const std::string& controlId) {
    if (!layout_) return false;
    auto c = layout_->control(controlId);
    if (!c || !c->actions) return false;
    // Not a pointer: what it opens goes by the control, as from the keyboard.
    if (takesFocus(*c->actions)) {
        focus(controlId);
        interaction_->focusVisible = true;
    }
    invalidate();
    // The action may close the host: nothing of it is touched after it.
    auto tap = c->actions->onTap;
    if (tap) tap();
    return true;
}

}  // namespace plumi::platform
