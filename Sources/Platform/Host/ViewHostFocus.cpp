// The keyboard focus and the text typed into the focused control.

#include "Platform/Host/ViewHost.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace plumi::platform {

// Keeps the id of the focused control in the interaction state and hands typed text to that
// control. Keyboard moves go through moveFocus, which also shows the ring and asks for the control
// to be scrolled into view. That scroll waits for settleFocus, which renderFrame calls once a new
// layout exists and which also moves the focus when a popover comes or goes. Focusing the control
// that already has the focus changes nothing, so a composition under way survives.
void ViewHost::focus(const std::string& controlId) {
    if (interaction_->focused == controlId) return;
    interaction_->focused = controlId;
    focusChanged();
}

// Separate from focus() because pointerPressed sets the focused id itself and then needs the same
// reset.
void ViewHost::focusChanged() {
    // A composition belongs to the field it was started in.
    interaction_->preedit.clear();
    interaction_->preeditCursor = 0;
    gtk_im_context_reset(im_);
    invalidate();
}

// True means the input method used the key; controls without onText never reach it.
bool ViewHost::filterKey(void* event) {
    if (!layout_ || interaction_->focused.empty()) return false;
    auto c = layout_->control(interaction_->focused);
    if (!c || !c->actions->onText) return false;
    return gtk_im_context_filter_keypress(im_, static_cast<GdkEventKey*>(event));
}

void ViewHost::textCommitted(const std::string& text) {
    if (!layout_ || interaction_->focused.empty() || text.empty()) return;
    interaction_->preedit.clear();
    interaction_->preeditCursor = 0;
    if (auto c = layout_->control(interaction_->focused); c && c->actions->onText) {
        auto onText = c->actions->onText;
        onText(text);
    }
    invalidate();
}

void ViewHost::preeditChanged(std::string text, int cursor) {
    interaction_->preedit = std::move(text);
    // The limit counts bytes, not characters: with three bytes of text, 5 becomes 3 and -1 becomes
    // 0.
    interaction_->preeditCursor = std::clamp(cursor, 0, static_cast<int>(interaction_->preedit.size()));
    invalidate();
}

namespace {

// Whether the keyboard can focus `widget` or something inside it.
bool focusableInside(GtkWidget* widget) {
    // A hidden or insensitive container rules out everything inside it.
    if (!gtk_widget_get_visible(widget) || !gtk_widget_is_sensitive(widget)) return false;
    if (gtk_widget_get_can_focus(widget)) return true;
    if (!GTK_IS_CONTAINER(widget)) return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    bool found = false;
    for (GList* l = children; l != nullptr && !found; l = l->next) found = focusableInside(GTK_WIDGET(l->data));
    // Only the list is ours to free; the widgets stay the container's.
    g_list_free(children);
    return found;
}

}  // namespace

// Looks at the title bar alone; without one, Tab goes round within the view.
bool ViewHost::windowHasOtherStops() const {
    GtkWidget* top = gtk_widget_get_toplevel(area_);
    if (!GTK_IS_WINDOW(top)) return false;
    GtkWidget* bar = gtk_window_get_titlebar(GTK_WINDOW(top));
    return bar != nullptr && focusableInside(bar);
}

void ViewHost::enterFocus(bool fromEnd) {
    const auto order = layout_ ? layout_->focusableControls() : std::vector<std::string>{};
    if (order.empty()) return;
    moveFocus(fromEnd ? order.back() : order.front());
}

void ViewHost::showFocusRing() {
    if (interaction_->focusVisible) return;
    interaction_->focusVisible = true;
    invalidate();
}

void ViewHost::moveFocus(const std::string& controlId) {
    focus(controlId);
    // Set even when focus() returned early because the control already had the focus.
    interaction_->focusVisible = true;
    revealFocus_ = true;
    invalidate();
}

void ViewHost::settleFocus() {
    if (!layout_) return;
    InteractionState& interaction = *interaction_;
    // A popover that came takes the keys; one that went gives them back.
    const auto trap = layout_->focusTrap();
    const std::string trapId = trap ? trap->id : std::string();
    if (trapId != trapId_) {
        if (!trapId_.empty() && trapId.empty()) {
            const auto order = layout_->focusableControls();
            if (std::find(order.begin(), order.end(), focusBeforeTrap_) != order.end()) focus(focusBeforeTrap_);
            else if (!interaction.focused.empty()) focus({});
            revealFocus_ = true;
        } else {
            // Saved only when no popover was open: if A gives way to B, closing B still returns to
            // the control focused before A.
            if (trapId_.empty()) focusBeforeTrap_ = interaction.focused;
            const auto order = layout_->focusableControls();
            std::string first = order.empty() ? std::string() : order.front();
            // A menu opens on the entry it shows chosen, as GTK's do.
            for (const auto& stop : layout_->focusOrder()) {
                if (!stop.group.menu || std::find(order.begin(), order.end(), stop.id) == order.end()) continue;
                const auto entry = layout_->control(stop.id);
                if (entry && entry->actions->accessibility.checked == true) {
                    first = stop.id;
                    break;
                }
            }
            // With nothing focusable in the popover this clears the focus, so keys don't reach a
            // control behind it.
            focus(first);
        }
        trapId_ = trapId;
    }
    if (revealFocus_ && !interaction.focused.empty()) {
        // Cleared first, so the frame asked for below doesn't scroll again.
        revealFocus_ = false;
        if (layout_->scrollIntoView(interaction.focused)) invalidate();
    }
}

}  // namespace plumi::platform
