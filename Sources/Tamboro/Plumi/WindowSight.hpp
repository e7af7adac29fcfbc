#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/Geometry.hpp"
#include "Platform/View/Environment.hpp"

namespace plumi {

// What the living mascot needs of the window that shows it: whether it can
// be seen, where it is on screen, where the pointer is, and a way to ask for
// a new frame. The app hands one to a window's content through
// `viewWindowKey`; a tree drawn off screen has none.
class ViewWindow {
public:
    struct Sight {
        // The window is shown (mapped).
        bool visible = false;
        // It lies on some screen.
        bool onScreen = false;
        // Some part of it is not covered by other windows.
        bool occlusionVisible = true;
    };

    virtual ~ViewWindow() = default;
    virtual Sight sight() const = 0;
    // The window's frame in screen points, y growing upwards.
    virtual platform::Rect frameOnScreen() const = 0;
    // The mouse in screen points, y growing upwards; nothing when unknown.
    virtual std::optional<platform::Point> pointerOnScreen() const = 0;
    // How often the pointer has been seen to move, where the window sees
    // its moves and then asks for a frame within a tenth of a second of
    // the last look at it: a mascot following the pointer need not look
    // again on its own while this stays. Nothing where it cannot tell.
    virtual std::optional<std::uint64_t> pointerMoves() const { return std::nullopt; }
    // Calls `visibilityChanged` when the window is shown or hidden and
    // `occlusionChanged` when its cover changes, until the returned token
    // goes away.
    virtual std::shared_ptr<void> observe(std::function<void()> visibilityChanged,
                                          std::function<void()> occlusionChanged) = 0;
    // Lay out and draw again at the next frame.
    virtual void invalidate() = 0;
};

inline const platform::EnvironmentKey<std::shared_ptr<ViewWindow>> viewWindowKey{nullptr};

// Tells a view whether its window can be seen at all: shown and not fully
// covered by other windows. Every report goes to `onChange` later, on the
// main loop (through `post`), and only while the sight still exists.
class WindowSight {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit WindowSight(Post post);
    ~WindowSight();
    WindowSight(const WindowSight&) = delete;
    WindowSight& operator=(const WindowSight&) = delete;

    void setOnChange(std::function<void(bool)> onChange) { onChange_ = std::move(onChange); }
    // The view went into `window`, or out of any (none).
    void moveToWindow(std::shared_ptr<ViewWindow> window);

    const std::shared_ptr<ViewWindow>& window() const { return window_; }
    bool covered() const { return covered_; }

private:
    void visibilityChanged();
    void occlusionChanged();
    void report();

    Post post_;
    std::function<void(bool)> onChange_ = [](bool) {};
    std::shared_ptr<ViewWindow> window_;
    std::shared_ptr<void> observation_;
    bool covered_ = false;
    // Reports posted earlier hold this weakly, so a sight gone by then says nothing.
    std::shared_ptr<WindowSight*> self_;
};

// Runs `task` once on the GLib main loop, at idle priority.
void postToMainLoop(std::function<void()> task);

}  // namespace plumi
