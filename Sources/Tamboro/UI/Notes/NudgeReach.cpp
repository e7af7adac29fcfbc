/*
 * Polls the pointer on the desk's scheduler and switches the panel between passing clicks through
 * and taking them. Each poll compares the pointer with the places where the card and its close
 * button were last drawn, then books the next poll while the watch is on. A change of `reached`
 * goes out through `onChange`.
 */
#include "Tamboro/UI/Notes/NudgeReach.hpp"

#include "Tamboro/UI/Notes/FloatingPanel.hpp"

namespace plumi {

namespace {

bool holds(const platform::Rect& r, platform::Point p) {
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

}  // namespace

NudgeReach::NudgeReach(const std::shared_ptr<FloatingPanel>& panel, NoteDesk& desk, Pointer pointer)
    : panel_(panel), desk_(&desk), pointer_(std::move(pointer)), reachedChanged_(desk.now()) {
    if (!pointer_) pointer_ = [&desk] { return desk.pointer(); };
}

std::shared_ptr<NudgeReach> NudgeReach::make(const std::shared_ptr<FloatingPanel>& panel, NoteDesk& desk,
                                             Pointer pointer) {
    // The shared pointer must own the reach before schedule() runs: weak_from_this() would be
    // empty in the constructor, and the first poll would find nothing.
    std::shared_ptr<NudgeReach> reach(new NudgeReach(panel, desk, std::move(pointer)));
    reach->start_ = reach->pointer_();
    reach->schedule();
    return reach;
}

std::shared_ptr<NudgeReach> NudgeReach::reachedSince(Time since) {
    return std::shared_ptr<NudgeReach>(new NudgeReach(since));
}

void NudgeReach::schedule() {
    // The watch holds the reach weakly: a released reach ends it.
    if (!desk_) return;
    desk_->scheduler().after(pollInterval, [weak = weak_from_this()] {
        if (auto reach = weak.lock()) reach->poll();
    });
}

void NudgeReach::poll() {
    // A poll booked before stop() can still come due.
    if (!watching_) return;
    const auto p = pointer_();
    if (p && start_ && (p->x != start_->x || p->y != start_->y)) moved_ = true;
    // If the pointer could not be read at first, its first known position becomes the start and
    // does not count as a move.
    if (p && !start_) start_ = p;
    if (p) follow(*p, moved_);
    if (watching_) schedule();
}

std::optional<platform::Rect> NudgeReach::onScreen(const FloatingPanel& panel, const char* id) const {
    auto local = panel.window().viewFrame(id);
    if (!local) return std::nullopt;
    const platform::Rect f = panel.frame();
    // Flips y: in a panel at y 100 and 200 high, a view 20 down and 30 high lands at 300 - 20 - 30
    // = 250.
    return platform::Rect{f.x + local->x, f.maxY() - local->y - local->height, local->width, local->height};
}

void NudgeReach::follow(platform::Point p, bool moved) {
    auto panel = panel_.lock();
    if (!panel) return;
    const auto card = onScreen(*panel, cardId);
    const bool inside = moved && card && holds(*card, p);
    if (reached_ != inside) {
        reached_ = inside;
        reachedChanged_ = desk_->now();
        if (onChange) onChange();
    }
    const auto close = onScreen(*panel, closeId);
    if (inside && close) {
        const bool over = holds(*close, p);
        if (panel->ignoresMouse() == over) panel->setIgnoresMouse(!over);
    } else if (!panel->ignoresMouse()) {
        panel->setIgnoresMouse(true);
    }
}

void NudgeReach::stop() {
    watching_ = false;
    if (auto panel = panel_.lock()) panel->setIgnoresMouse(true);
}

}  // namespace plumi
