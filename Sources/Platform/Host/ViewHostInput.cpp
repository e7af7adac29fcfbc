// The pointer, the wheel and keys, routed to the controls they reach.

#include "Platform/Host/ViewHost.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <set>

#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

void ViewHost::pointerMoved(Point p) {
    if (!layout_) return;
    const Time t = resources_.clock().now();
    // Hover regions: report entering and leaving.
    std::set<std::string> inside;
    for (const HoverHit& h : layout_->hoverAt(p)) {
        inside.insert(h.id);
        if (h.action && !hovering_.count(h.id)) {
            auto action = *h.action;
            hovering_[h.id] = action;
            action(true);
        }
    }
    for (auto it = hovering_.begin(); it != hovering_.end();) {
        if (!inside.count(it->first)) {
            auto action = it->second;
            it = hovering_.erase(it);
            action(false);
        } else {
            ++it;
        }
    }
    InteractionState& interaction = *interaction_;
    auto hit = layout_->controlAt(p);
    std::string id = hit ? hit->id : std::string();
    if (id != interaction.hovered) {
        if (!interaction.hovered.empty()) interaction.hoverChanged[interaction.hovered] = t;
        if (!id.empty()) interaction.hoverChanged[id] = t;
        interaction.hovered = id;
        invalidate();
    }
    updateCursor(hit && hit->actions ? hit->actions->cursor : CursorStyle::arrow);
    // A drag goes to the control it started on, wherever the pointer is.
    if (!interaction.pressed.empty()) {
        if (auto c = layout_->control(interaction.pressed, p); c && c->actions->onDrag) {
            invalidate();
            auto drag = c->actions->onDrag;
            drag(DragEvent{DragEvent::Phase::changed, pressStart_, c->local});
        }
    }
}

void ViewHost::pointerLeft() {
    InteractionState& interaction = *interaction_;
    if (!interaction.pressed.empty()) return;  // the drag goes on outside
    for (auto it = hovering_.begin(); it != hovering_.end();) {
        auto action = it->second;
        it = hovering_.erase(it);
        action(false);
    }
    if (!interaction.hovered.empty()) {
        interaction.hoverChanged[interaction.hovered] = resources_.clock().now();
        interaction.hovered.clear();
        invalidate();
    }
    updateCursor(CursorStyle::arrow);
}

void ViewHost::pointerPressed(Point p, unsigned modifiers) {
    if (!layout_) return;
    auto hit = layout_->controlAt(p);
    if (!hit) return;
    InteractionState& interaction = *interaction_;
    interaction.pressed = hit->id;
    interaction.pressChanged[hit->id] = resources_.clock().now();
    interaction.focusVisible = false;
    pressStart_ = hit->local;
    if (hit->actions->focusable && interaction.focused != hit->id) {
        interaction.focused = hit->id;
        focusChanged();
    }
    invalidate();
    // The actions may close the host: nothing of it is touched after them.
    auto pressChanged = hit->actions->onPressChanged;
    auto drag = hit->actions->onDrag;
    if (pressChanged) pressChanged(true);
    // A drag with no minimum distance starts where the button went down.
    if (drag) drag(DragEvent{DragEvent::Phase::changed, hit->local, hit->local, modifiers});
}

void ViewHost::pointerReleased(Point p) {
    InteractionState& interaction = *interaction_;
    if (!layout_ || interaction.pressed.empty()) return;
    std::string id = interaction.pressed;
    interaction.pressed.clear();
    interaction.pressChanged[id] = resources_.clock().now();
    invalidate();
    auto c = layout_->control(id, p);
    if (!c) return;
    auto under = layout_->controlAt(p);
    auto drag = c->actions->onDrag;
    auto pressChanged = c->actions->onPressChanged;
    auto tap = c->actions->onTap;
    const Point start = pressStart_;
    if (drag) drag(DragEvent{DragEvent::Phase::ended, start, c->local});
    if (pressChanged) pressChanged(false);
    if (tap && under && under->id == id) tap();
}

void ViewHost::scrolled(double dx, double dy, Point at) {
    // The innermost scroll view under the pointer that can still move takes it.
    if (layout_) {
        for (const auto* target : layout_->scrollTargetsAt(at)) {
            auto scroll = *target;
            if (scroll(dx, dy)) {
                invalidate();
                return;
            }
        }
    }
    if (scrollHandler_) scrollHandler_(dx, dy);
    invalidate();
}

bool ViewHost::keyPressed(const KeyEvent& key) {
    if (keyInterceptor_ && keyInterceptor_(key)) return true;
    InteractionState& interaction = *interaction_;
    std::optional<ControlHit> focused;
    if (layout_ && !interaction.focused.empty()) focused = layout_->control(interaction.focused);
    if (focused && focused->actions->onKey) {
        invalidate();  // a caret or a selection may move
        auto onKey = focused->actions->onKey;
        if (onKey(key)) {
            showFocusRing();
            return true;
        }
    }
    const Key named = key.key();
    const unsigned mods = key.modifiers & ~modShift;
    // Escape closes the popover in front before the window hears of it;
    // the focus goes back where it was as the popover leaves.
    if (layout_ && named == Key::escape && key.modifiers == 0) {
        if (auto trap = layout_->focusTrap(); trap && trap->dismiss) {
            invalidate();
            trap->dismiss();
            return true;
        }
    }
    // Return presses the window's default action wherever the focus is
    // (a focused field that takes Return has had it above); Space, and
    // Return in a window without one, press the focused control.
    if (layout_ && named == Key::enter && key.modifiers == 0) {
        if (auto c = layout_->defaultControl(); c && c->actions->onTap) {
            showFocusRing();
            invalidate();
            auto tap = c->actions->onTap;
            tap();
            return true;
        }
    }
    if (focused && (named == Key::space || named == Key::enter) && key.modifiers == 0 && focused->actions->onTap) {
        showFocusRing();
        invalidate();
        auto tap = focused->actions->onTap;
        tap();
        return true;
    }
    if (menuKey(key)) return true;
    if (keyHandler_ && keyHandler_(key)) return true;
    if (!layout_) return false;
    if (named == Key::tab && mods == 0) {
        // Move the focus along the controls, in reading order.
        auto order = layout_->focusableControls();
        if (order.empty()) return false;
        auto it = std::find(order.begin(), order.end(), interaction.focused);
        const bool back = (key.modifiers & modShift) || key.keyval == GDK_KEY_ISO_Left_Tab;
        const std::size_t n = order.size();
        const std::size_t at = static_cast<std::size_t>(it - order.begin());
        // At the round's end the keys go on to the window's other widgets
        // (its header bar's buttons), as along GTK's own focus chain; a
        // popover in front, or a window with nothing else, goes round.
        const bool roundEnds = it != order.end() && at == (back ? 0 : n - 1);
        if (roundEnds && !layout_->focusTrap() && windowHasOtherStops()) {
            focus({});
            return false;
        }
        const std::size_t i = it == order.end() ? (back ? n - 1 : 0) : back ? (at + n - 1) % n : (at + 1) % n;
        moveFocus(order[i]);
        return true;
    }
    const bool arrow = named == Key::leftArrow || named == Key::rightArrow || named == Key::upArrow ||
                       named == Key::downArrow;
    if (arrow && key.modifiers == 0 && focused) {
        // Within a group (segments, a sidebar, a shelf) the arrows move along it.
        const auto order = layout_->focusOrder();
        auto it = std::find_if(order.begin(), order.end(),
                               [&](const ViewLayout::FocusStop& s) { return s.id == interaction.focused; });
        if (it == order.end() || it->group.id.empty()) return false;
        const ArrowGroup group = it->group;
        const bool back = named == Key::leftArrow || named == Key::upArrow;
        const bool vertical = named == Key::upArrow || named == Key::downArrow;
        std::vector<std::string> members;
        std::ptrdiff_t at = 0;
        for (const auto& stop : order) {
            if (stop.group.id != group.id) continue;
            if (stop.id == interaction.focused) at = static_cast<std::ptrdiff_t>(members.size());
            members.push_back(stop.id);
        }
        const std::ptrdiff_t step = vertical && group.columns > 0 ? group.columns : 1;
        const std::ptrdiff_t to = back ? at - step : at + step;
        // At the group's edge the key is used all the same.
        if (to < 0 || to >= static_cast<std::ptrdiff_t>(members.size())) return true;
        const std::optional<std::string> next = members[static_cast<std::size_t>(to)];
        moveFocus(*next);
        if (group.presses) {
            if (auto c = layout_->control(*next); c && c->actions->onTap) {
                auto tap = c->actions->onTap;
                tap();
            }
        }
        return true;
    }
    return false;
}

bool ViewHost::menuKey(const KeyEvent& key) {
    if (!layout_ || (key.modifiers & ~modShift) != 0) return false;
    const Key named = key.key();
    const bool letter = named == Key::other && !key.text.empty();
    if (!letter && named != Key::upArrow && named != Key::downArrow && named != Key::home && named != Key::end)
        return false;
    // The menu the focus is in; with none focused (a menu opened by the
    // pointer), the menu that comes first.
    const auto order = layout_->focusOrder();
    const std::string& focused = interaction_->focused;
    auto it = std::find_if(order.begin(), order.end(), [&](const ViewLayout::FocusStop& s) { return s.id == focused; });
    const ArrowGroup group = it != order.end() ? it->group : order.empty() ? ArrowGroup{} : order.front().group;
    if (!group.menu) return false;
    std::vector<std::string> entries;
    std::ptrdiff_t at = -1;
    for (const auto& stop : order) {
        if (stop.group.id != group.id) continue;
        if (stop.id == focused) at = static_cast<std::ptrdiff_t>(entries.size());
        entries.push_back(stop.id);
    }
    const auto n = static_cast<std::ptrdiff_t>(entries.size());
    if (n == 0) return false;
    std::ptrdiff_t to = 0;
    if (named == Key::upArrow) to = at < 0 ? n - 1 : (at + n - 1) % n;
    else if (named == Key::downArrow) to = at < 0 ? 0 : (at + 1) % n;
    else if (named == Key::end) to = n - 1;
    else if (letter) {
        // Names as a screen reader reads them, compared case-blind.
        const auto folded = [](const std::string& text) {
            gchar* f = g_utf8_casefold(text.c_str(), -1);
            std::string out = f ? f : "";
            g_free(f);
            return out;
        };
        const std::string typed = folded(key.text);
        std::map<std::string, std::string> names;
        for (const AccessibleElement& e : layout_->accessibleElements())
            if (!e.id.empty()) names.emplace(e.id, folded(e.info.label));
        to = -1;
        for (std::ptrdiff_t step = 1; step <= n && to < 0; ++step) {
            const std::ptrdiff_t i = (at + step + n) % n;
            const std::string& name = names[entries[static_cast<std::size_t>(i)]];
            if (name.compare(0, typed.size(), typed) == 0) to = i;
        }
        // A letter no entry starts with is used all the same.
        if (to < 0) return true;
    }
    moveFocus(entries[static_cast<std::size_t>(to)]);
    return true;
}

void ViewHost::updateCursor(CursorStyle style) {
    if (style == cursor_) return;
    cursor_ = style;
    GdkWindow* gdk = gtk_widget_get_window(area_);
    if (!gdk) return;
    const char* name = style == CursorStyle::pointingHand ? "pointer" : style == CursorStyle::text ? "text" : nullptr;
    GdkCursor* c = name ? gdk_cursor_new_from_name(gdk_window_get_display(gdk), name) : nullptr;
    gdk_window_set_cursor(gdk, c);
    if (c) g_object_unref(c);
}

std::string ViewHost::tooltipAt(Point p, Rect& area) const {
    if (!layout_) return {};
    auto hit = layout_->controlAt(p);
    if (!hit || hit->actions->help.empty()) return {};
    area = hit->frame;
    return hit->actions->help;
}

}  // namespace plumi::platform
