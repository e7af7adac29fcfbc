#pragma once

#include <functional>
#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace plumi::platform {

// Brings the keyboard focus to one window under any window manager and tells
// whether it holds it. When the window shows, it asks for activation as a
// pager would (window managers that refuse an application's own request
// grant a pager's); when the window manager has not given it the focus a
// moment later, it sets the focus itself. It can also say when the window
// loses the focus, so nobody has to ask the server while it holds it. Main
// thread only.
class WindowFocus {
public:
    explicit WindowFocus(GtkWidget* window);
    ~WindowFocus();
    WindowFocus(const WindowFocus&) = delete;
    WindowFocus& operator=(const WindowFocus&) = delete;

    // Whether the X input focus is on the window or inside it; asks the server.
    bool held() const;
    // Asks for the focus again, and sets it when the window manager does not
    // grant it. A window manager may hand it back to another window at
    // once: ask `held()` a moment later.
    void take();
    // Calls `lost` whenever the focus leaves the window for one outside it,
    // from the window's own focus events: a move into a child of the window
    // and the focus events of a keyboard grab do not count. False when it
    // cannot watch (the window is not on an X server yet).
    bool watchLoss(std::function<void()> lost);

private:
    void requestActivation();
    void setFocus();
    // The filter on the window's X events while it is watched.
    struct LossWatch;

    GtkWidget* window_;
    unsigned long mapHandler_ = 0;
    unsigned fallback_ = 0;
    std::unique_ptr<LossWatch> watch_;
};

}  // namespace plumi::platform
