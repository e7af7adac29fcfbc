/*
 * Turns a view tree into one drawn frame, and turns pointer and key input into calls on that
 * tree's controls. drawFrame returns the layout it drew, and the input functions look controls up
 * in the layout the host hands them. They write hover, press and focus into the InteractionState
 * that drawFrame puts in the environment. Controls are held there by id, so a press or focus can
 * be found again in a newer layout.
 */
#include "Platform/Host/ViewHosting.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <set>

#include "Platform/Canvas.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform::hosting {

namespace {

unsigned modifiersOf(guint state) {
    unsigned m = 0;
    if (state & GDK_SHIFT_MASK) m |= modShift;
    if (state & GDK_CONTROL_MASK) m |= modControl;
    if (state & GDK_MOD1_MASK) m |= modAlt;
    if (state & GDK_SUPER_MASK) m |= modSuper;
    return m;
}

}  // namespace

Time now() { return Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); }

KeyEvent keyEventFrom(const GdkEventKey* e) {
    KeyEvent key;
    key.keyval = e->keyval;
    guint32 ch = gdk_keyval_to_unicode(e->keyval);
    // The keyval converts to 0 when the key has no character. That and control characters leave
    // key.text unset, so such keys are known by keyval alone.
    if (ch >= 0x20 && ch != 0x7F) {
        // g_unichar_to_utf8 writes no terminator, so the zeroed buffer ends the string: U+00E9
        // fills two bytes and the third stays 0.
        char buf[8] = {};
        g_unichar_to_utf8(ch, buf);
        key.text = buf;
    }
    key.modifiers = modifiersOf(e->state);
    return key;
}

std::unique_ptr<ViewLayout> drawFrame(cairo_t* cr, Size size, double scale, const std::function<View()>& content,
                                      const Environment& environment,
                                      const std::shared_ptr<InteractionState>& interaction, ViewStateStore& state,
                                      ViewResources& resources, Ground ground) {
    Time time = now();
    Environment env = environment.with(interactionKey, std::shared_ptr<const InteractionState>(interaction))
                          .with(windowVisibleKey, true)
                          .with(viewStateKey, &state);
    View root = content ? content() : View();
    auto layout = std::make_unique<ViewLayout>(root, size, time, resources, rootEnvironment(env, time, scale));

    if (ground.kind != Ground::Kind::kept) {
        cairo_save(cr);
        // Source replaces the pixels, alpha included. With the default operator, painting zero
        // alpha would change nothing and what was there before would show through.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        if (ground.kind == Ground::Kind::color)
            cairo_set_source_rgba(cr, ground.color.red, ground.color.green, ground.color.blue, 1);
        else
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    {
        Canvas canvas(cr);
        layout->draw(canvas);
    }
    resources.endFrame();
    state.endFrame();
    return layout;
}

// The 2000 microseconds of slack accept a tick that comes slightly early. At an interval of 1/30 s
// the limit is about 31,333, so a tick after 33,000 passes, where a strict test would put the
// frame off to a later tick.
bool frameDue(std::int64_t lastFrameMicros, double frameInterval) {
    std::int64_t elapsed = g_get_monotonic_time() - lastFrameMicros;
    return static_cast<double>(elapsed) >= frameInterval * 1e6 - 2000;
}

void pointerMoved(InputRouting route, Point p) {
    if (!route.layout) return;
    Time t = now();
    // Hover regions: report entering and leaving.
    std::set<std::string> inside;
    for (const HoverHit& h : route.layout->hoverAt(p)) {
        inside.insert(h.id);
        // A region already in hovering isn't told again, so action(true) runs once per entry
        // however often the pointer moves inside.
        if (h.action && !route.hovering.count(h.id)) {
            auto action = *h.action;
            // Kept as a copy, so the region can still be told that the pointer left when a newer
            // layout no longer has it.
            route.hovering[h.id] = action;
            action(true);
        }
    }
    for (auto it = route.hovering.begin(); it != route.hovering.end();) {
        if (!inside.count(it->first)) {
            auto action = it->second;
            it = route.hovering.erase(it);
            action(false);
        } else {
            ++it;
        }
    }
    InteractionState& interaction = route.interaction;
    auto hit = route.layout->controlAt(p);
    std::string id = hit ? hit->id : std::string();
    // Both ends of a change get the same time: going from a to b stamps both, going to empty space
    // stamps only a.
    if (id != interaction.hovered) {
        if (!interaction.hovered.empty()) interaction.hoverChanged[interaction.hovered] = t;
        if (!id.empty()) interaction.hoverChanged[id] = t;
        interaction.hovered = id;
        route.invalidate();
    }
    route.setCursor(hit && hit->actions ? hit->actions->cursor : CursorStyle::arrow);
    // A drag goes to the control it started on, wherever the pointer is.
    if (!interaction.pressed.empty()) {
        if (auto c = route.layout->control(interaction.pressed, p); c && c->actions->onDrag) {
            route.dragged = true;
            auto drag = c->actions->onDrag;
            drag(DragEvent{DragEvent::Phase::changed, route.pressStart, c->local});
        }
    }
}

void pointerLeft(InputRouting route) {
    InteractionState& interaction = route.interaction;
    if (!interaction.pressed.empty()) return;  // the drag goes on outside
    for (auto it = route.hovering.begin(); it != route.hovering.end();) {
        auto action = it->second;
        it = route.hovering.erase(it);
        action(false);
    }
    if (!interaction.hovered.empty()) {
        interaction.hoverChanged[interaction.hovered] = now();
        interaction.hovered.clear();
        route.invalidate();
    }
    route.setCursor(CursorStyle::arrow);
}

void pointerPressed(InputRouting route, Point p) {
    if (!route.layout) return;
    auto hit = route.layout->controlAt(p);
    if (!hit) return;
    InteractionState& interaction = route.interaction;
    interaction.pressed = hit->id;
    interaction.pressChanged[hit->id] = now();
    route.pressStart = hit->local;
    route.dragged = false;
    if (hit->actions->focusable) interaction.focused = hit->id;
    route.invalidate();
    // The actions may close the host: nothing of it is touched after them.
    auto pressChanged = hit->actions->onPressChanged;
    auto drag = hit->actions->onDrag;
    if (pressChanged) pressChanged(true);
    // A drag with no minimum distance starts where the button went down.
    if (drag) drag(DragEvent{DragEvent::Phase::changed, hit->local, hit->local});
}

void pointerReleased(InputRouting route, Point p) {
    InteractionState& interaction = route.interaction;
    if (!route.layout || interaction.pressed.empty()) return;
    std::string id = interaction.pressed;
    // Cleared before the actions run, so the press is over even when the control has gone from the
    // layout and no action hears of it.
    interaction.pressed.clear();
    interaction.pressChanged[id] = now();
    route.invalidate();
    auto c = route.layout->control(id, p);
    if (!c) return;
    // A tap counts only if the button comes up over the control it went down on. Sliding off still
    // ends the drag and the press, but doesn't tap.
    auto under = route.layout->controlAt(p);
    auto drag = c->actions->onDrag;
    auto pressChanged = c->actions->onPressChanged;
    auto tap = c->actions->onTap;
    const Point start = route.pressStart;
    if (drag) drag(DragEvent{DragEvent::Phase::ended, start, c->local});
    if (pressChanged) pressChanged(false);
    if (tap && under && under->id == id) tap();
}

bool keyPressed(InputRouting route, const KeyEvent& key, const std::function<bool(const KeyEvent&)>& handler,
                const std::function<void(const std::string&)>& focus) {
    InteractionState& interaction = route.interaction;
    if (route.layout && !interaction.focused.empty()) {
        if (auto c = route.layout->control(interaction.focused); c && c->actions->onKey) {
            auto onKey = c->actions->onKey;
            if (onKey(key)) return true;
        }
    }
    if (handler && handler(key)) return true;
    if (key.key() == Key::tab && route.layout) {
        // Move the focus along the focusable controls.
        auto order = route.layout->focusableControls();
        // Leaves Tab unused and keeps the modulo below from dividing by zero.
        if (order.empty()) return false;
        auto it = std::find(order.begin(), order.end(), interaction.focused);
        bool back = key.modifiers & modShift;
        // With three controls, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 3 -
        // 1) % 3 = 2; adding the size first keeps the unsigned index from going below zero. When
        // none of them has the focus, forward starts at the first and back at the last.
        std::size_t i = it == order.end() ? (back ? order.size() - 1 : 0)
                        : back ? (static_cast<std::size_t>(it - order.begin()) + order.size() - 1) % order.size()
                               : (static_cast<std::size_t>(it - order.begin()) + 1) % order.size();
        focus(order[i]);
        return true;
    }
    return false;
}

}  // namespace plumi::platform::hosting
