#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Geometry.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"

namespace plumi {

class FloatingPanel;

// Follows the pointer against a nudge card: tells the card when the pointer
// has reached it (its close button shows), and lets clicks through the
// window everywhere but on the close button. A pointer resting where the card
// shows up does not count until it has moved once. Polls 30 times a second
// until stopped.
class NudgeReach : public std::enable_shared_from_this<NudgeReach> {
public:
    using Pointer = std::function<std::optional<platform::Point>()>;

    // Starts watching at once; `pointer` is the desk's pointer by default.
    static std::shared_ptr<NudgeReach> make(const std::shared_ptr<FloatingPanel>& panel, NoteDesk& desk,
                                            Pointer pointer = {});
    // A reach the pointer has already reached (since `since`) that watches
    // nothing: a card drawn with its close button shown.
    static std::shared_ptr<NudgeReach> reachedSince(Time since);
    NudgeReach(const NudgeReach&) = delete;
    NudgeReach& operator=(const NudgeReach&) = delete;

    bool reached() const { return reached_; }
    // When `reached` last changed (the close button fades from there).
    Time reachedChanged() const { return reachedChanged_; }
    bool watching() const { return watching_; }

    // Ends the watch and makes the window ignore the mouse again.
    void stop();
    // One step of the watch with the pointer at `p` (screen space).
    void follow(platform::Point p, bool moved);

    // Told when `reached` changes.
    std::function<void()> onChange;

    static constexpr const char* cardId = "reminder.card";
    static constexpr const char* closeId = "reminder.close";
    static constexpr double pollInterval = 1.0 / 30;

private:
    NudgeReach(const std::shared_ptr<FloatingPanel>& panel, NoteDesk& desk, Pointer pointer);
    explicit NudgeReach(Time since) : watching_(false), reached_(true), reachedChanged_(since) {}
    void schedule();
    void poll();
    // A view's frame in screen space, from where the window drew it.
    std::optional<platform::Rect> onScreen(const FloatingPanel& panel, const char* id) const;

    std::weak_ptr<FloatingPanel> panel_;
    NoteDesk* desk_ = nullptr;
    Pointer pointer_;
    std::optional<platform::Point> start_;
    bool moved_ = false;
    bool watching_ = true;
    bool reached_ = false;
    Time reachedChanged_;
};

}  // namespace plumi
