#pragma once

#include <optional>
#include <string>

#include "Platform/Host/ViewHost.hpp"

namespace plumi::platform {

// How far above other windows a window stays.
enum class WindowLevel { normal, floating, status, screenSaver };

struct HostWindowOptions {
    Size size{200, 100};
    // A panel never activates the app and never takes the keyboard; it is
    // placed exactly where asked (an override-redirect window). Otherwise a
    // borderless top-level window that the window manager may focus.
    bool panel = true;
    bool acceptsFocus = true;  // top-level windows only
    // Transparent where a compositor runs (ARGB visual); elsewhere the
    // window is painted with `opaqueBackground` under the content.
    bool transparent = true;
    Color opaqueBackground = Color::white();
    bool clickThrough = false;  // every click reaches the windows below
    WindowLevel level = WindowLevel::status;
    bool allWorkspaces = true;
    bool fullscreen = false;
    std::string identifier;  // the window's role
    std::string title;       // what window lists and screen readers call it
};

// Initialises GTK once for the process; false without a display.
bool startWindowing();

// A window or panel whose content is a view: a borderless window around the
// host's drawing widget. What it adds to the host is its own: the panel
// level, the input shape and placement on the screens. Main thread only.
class HostWindow final : public ViewHost {
public:
    HostWindow(HostWindowOptions options, std::function<View()> content, ViewResources& resources);
    ~HostWindow() override;

    // Placement in the app's screen space (origin bottom left of the first
    // screen, y up): the window's bottom-left corner.
    void setFrameOrigin(Point origin);
    void setFrame(const Rect& frame);
    Rect frame() const;
    // The whole window's opacity, in 255ths. Where a compositor shows a
    // see-through window it blends the window's pixels at this opacity
    // itself: the app draws nothing anew for a change of it.
    void setAlpha(double alpha);
    double alpha() const;
    void setClickThrough(bool on);
    void setTitle(const std::string& title);
    // Only this rectangle (window points, y down) takes the mouse; nothing
    // for the whole window.
    void setInputRegion(std::optional<Rect> region);

    void show();
    void hide();
    bool isVisible() const;

    GtkWidget* widget() const { return window_; }
    bool isComposited() const { return composited_; }

private:
    void applyInputShape();
    void applyAlpha();

    HostWindowOptions options_;
    GtkWidget* window_ = nullptr;
    bool composited_ = false;
    double alpha_ = 1;
    std::optional<Rect> inputRegion_;
};

}  // namespace plumi::platform
