/*
 * Runs a callback after a wait on the desk's scheduler, and pauses by cancelling the wait and
 * later starting a new one with the time that was left. A scheduled task is not withdrawn: when it
 * comes due it checks that the countdown still exists and that its wait number is current, and
 * otherwise returns.
 */
#include "Tamboro/UI/Notes/NoteCountdown.hpp"

#include <algorithm>

namespace plumi {

NoteCountdown::NoteCountdown(NoteDesk& desk, double seconds, std::function<void()> done)
    : desk_(desk), done_(std::move(done)), leavesAt_(desk.now()), self_(std::make_shared<NoteCountdown*>(this)) {
    start(seconds);
}

NoteCountdown::~NoteCountdown() { *self_ = nullptr; }

void NoteCountdown::start(double seconds) {
    cancel();
    leavesAt_ = desk_.now() + seconds;
    waiting_ = true;
    const std::uint64_t wait = wait_;
    // The task holds the countdown weakly: a released one does nothing.
    std::weak_ptr<NoteCountdown*> weak = self_;
    desk_.scheduler().after(seconds, [weak, wait] {
        auto self = weak.lock();
        if (!self || *self == nullptr) return;
        NoteCountdown& countdown = **self;
        if (countdown.wait_ != wait || !countdown.waiting_) return;
        countdown.waiting_ = false;
        // `done` may release this countdown: copy it first.
        auto done = countdown.done_;
        done();
    });
}

void NoteCountdown::cancel() {
    ++wait_;
    waiting_ = false;
}

void NoteCountdown::hover(bool inside) {
    if (inside) {
        // A repeated enter must not measure again: `leavesAt_` stays fixed, so the held time would
        // shrink.
        if (heldWith_) return;
        cancel();
        heldWith_ = std::max(leavesAt_ - desk_.now(), 0.0);
    } else {
        if (!heldWith_) return;
        const double held = *heldWith_;
        heldWith_.reset();
        // With 0.8 s left on entering, leaving starts max(0.8, 2) = 2 s.
        start(std::max(held, leastAfterHover));
    }
}

}  // namespace plumi
