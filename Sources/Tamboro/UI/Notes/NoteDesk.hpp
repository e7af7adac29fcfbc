#pragma once

// What the floating notes need of the platform: windows that never take
// focus, the screens, the pointer, the window list, the clocks, delayed work,
// the user's motion preference, announcements and who captures the screen.
// The app passes the GTK desk; tests pass one of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Notes/NudgePlacement.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"

namespace plumi {

// Whether screen captures and shares show a window.
enum class SharingType { none, readOnly };

// One note window as the platform shows it: a borderless panel that floats
// above other windows on every workspace, never activates the app and never
// takes the keyboard. Frames are in the app's y-up screen space.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual void setContent(std::function<platform::View()> content) = 0;
    // The model changed: draw again.
    virtual void invalidate() = 0;
    virtual void setFrame(const platform::Rect& frame) = 0;
    virtual platform::Rect frame() const = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual double alpha() const = 0;
    // Every click passes through to the windows below.
    virtual void setIgnoresMouse(bool ignores) = 0;
    virtual bool ignoresMouse() const = 0;
    virtual void setSharingType(SharingType type) = 0;
    virtual SharingType sharingType() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // Calls `frame` on the main thread for every display frame, with a
    // monotonic time stamp in seconds, until stopFrames().
    virtual void startFrames(std::function<void(double)> frame) = 0;
    virtual void stopFrames() = 0;
    // Where the view with this identity was drawn last, in window points (y
    // down from the window's top left); nothing before the first drawing.
    virtual std::optional<platform::Rect> viewFrame(const std::string& id) const = 0;
    // What the panel drew last, without anything under it; nothing before it
    // drew or where the platform keeps no copy.
    virtual std::optional<platform::Image> lastDrawing() const { return std::nullopt; }
};

class NoteDesk {
public:
    virtual ~NoteDesk() = default;
    // A hidden panel of that content size at the origin.
    virtual std::unique_ptr<PanelWindow> makeWindow(platform::Size size, const std::string& identifier) = 0;
    // The screens, the first (primary) one first.
    virtual std::vector<platform::Screen> screens() = 0;
    // The pointer in screen space; nothing when it cannot be read.
    virtual std::optional<platform::Point> pointer() = 0;
    // The process of the app in front; nothing when none is known.
    virtual std::optional<std::int64_t> frontmostPid() = 0;
    // The on-screen windows, front to back, in window-list space.
    virtual std::vector<NudgePlacement::ListedWindow> windowList() = 0;
    // The wall clock (arrival and leave dates of the notes).
    virtual Time now() = 0;
    // A monotonic clock in seconds (fades).
    virtual double monotonic() = 0;
    // Delayed work on the main thread; the delays run on a monotonic clock.
    virtual Scheduler& scheduler() = 0;
    virtual bool reduceMotion() = 0;
    // Whether windows can be see-through here; without a compositor a note
    // is cut to its card's shape and the dim layer stays out.
    virtual bool composited() { return true; }
    virtual void announce(const std::string& text) = 0;
    // The apps capturing the screen as the capture reader last saw them;
    // nothing when it has not said.
    virtual std::optional<std::vector<std::string>> capturers() = 0;
};

}  // namespace plumi
