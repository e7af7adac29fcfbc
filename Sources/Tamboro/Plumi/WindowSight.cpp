/*
 * Boils a window's visibility and cover changes down to one yes or no for a callback. Entering a
 * window, showing or hiding it, and a change of cover all end in report(), which joins the
 * window's current state with the stored cover flag and hands the answer to the post function. The
 * last function offers such posting on the GLib main loop.
 */
#include "Tamboro/Plumi/WindowSight.hpp"

#include <glib.h>

#include <utility>

namespace plumi {

WindowSight::WindowSight(Post post) : post_(std::move(post)), self_(std::make_shared<WindowSight*>(this)) {}

WindowSight::~WindowSight() { observation_.reset(); }

void WindowSight::moveToWindow(std::shared_ptr<ViewWindow> window) {
    // Drop the old observation before window_ changes, so its callbacks cannot act on the new
    // window.
    observation_.reset();
    window_ = std::move(window);
    if (!window_) {
        report();
        return;
    }
    std::weak_ptr<WindowSight*> weak = self_;
    observation_ = window_->observe(
        [weak] {
            if (auto self = weak.lock()) (*self)->visibilityChanged();
        },
        [weak] {
            if (auto self = weak.lock()) (*self)->occlusionChanged();
        });
    const ViewWindow::Sight s = window_->sight();
    // Cover counts only for a window that is shown and on screen.
    covered_ = s.visible && s.onScreen && !s.occlusionVisible;
    report();
}

void WindowSight::visibilityChanged() {
    // A window shown again counts as uncovered until the next cover report.
    covered_ = false;
    report();
}

void WindowSight::occlusionChanged() {
    if (!window_) return;
    const ViewWindow::Sight s = window_->sight();
    covered_ = s.onScreen ? !s.occlusionVisible : false;
    report();
}

void WindowSight::report() {
    // Without a window the answer is true.
    const bool inSight = window_ ? window_->sight().visible && !covered_ : true;
    std::weak_ptr<WindowSight*> weak = self_;
    // The answer is fixed now, but onChange_ is read when the task runs.
    post_([weak, inSight] {
        if (auto self = weak.lock()) (*self)->onChange_(inSight);
    });
}

void postToMainLoop(std::function<void()> task) {
    // GLib's destroy notify frees the task, even if its source is removed before running.
    auto* heap = new std::function<void()>(std::move(task));
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace plumi
