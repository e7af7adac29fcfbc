#include "Platform/Accessibility/AtkAnnouncer.hpp"

namespace plumi::platform {

AtkAnnouncer::AtkAnnouncer(std::function<AtkObject*()> root) : root_(std::move(root)) {
    if (!root_) root_ = [] { return atk_get_root(); };
}

void AtkAnnouncer::announce(const std::string& text) {
    AtkObject* root = root_();
    if (root == nullptr) return;
    if (!element_) {
        element_.reset(static_cast<AtkObject*>(g_object_new(ATK_TYPE_OBJECT, nullptr)));
        atk_object_set_role(element_.get(), ATK_ROLE_NOTIFICATION);
    }
    atk_object_set_parent(element_.get(), root);
    // The text goes out unchanged, an empty one too.
    atk_object_set_name(element_.get(), text.c_str());
    // Hidden then shown: every call is a fresh appearance the screen reader speaks.
    atk_object_notify_state_change(element_.get(), ATK_STATE_SHOWING, FALSE);
    atk_object_notify_state_change(element_.get(), ATK_STATE_SHOWING, TRUE);
}

}  // namespace plumi::platform
