#pragma once

// What every GTK host of a view tree does the same way, whether the tree
// fills a borderless window (HostWindow) or a widget inside an app window
// (ViewArea): lay out and draw a frame, pace the frame clock, and route the
// pointer and keys to the controls by id. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewStateStore.hpp"

typedef struct _GdkEventKey GdkEventKey;
typedef struct _cairo cairo_t;

namespace plumi::platform {

class ViewResources;

namespace hosting {

// The wall clock as animation time.
Time now();

// A key event as the view kit reads it.
KeyEvent keyEventFrom(const GdkEventKey* event);

// What lies under the view: cleared to nothing (a window of its own with
// a transparent visual), painted with a colour, or what the toolkit drew
// there (a widget inside another window).
struct Ground {
    enum class Kind { clear, color, kept };
    Kind kind = Kind::kept;
    Color color = Color::white();
};

// Lays `content` out at `size` and draws it into `cr` over `ground`.
// Returns the layout, for input and for the frame clock.
std::unique_ptr<ViewLayout> drawFrame(cairo_t* cr, Size size, double scale, const std::function<View()>& content,
                                      const Environment& environment,
                                      const std::shared_ptr<InteractionState>& interaction, ViewStateStore& state,
                                      ViewResources& resources, Ground ground);

// Whether a frame is due, `frameInterval` seconds after the last one drawn
// at `lastFrameMicros` (monotonic): frames come at the display's rate, views
// that asked for fewer get fewer.
bool frameDue(std::int64_t lastFrameMicros, double frameInterval);

// The host's input state, by reference, and what routing asks of the host.
struct InputRouting {
    const ViewLayout* layout;
    InteractionState& interaction;
    std::map<std::string, std::function<void(bool)>>& hovering;
    Point& pressStart;
    bool& dragged;
    std::function<void()> invalidate;
    std::function<void(CursorStyle)> setCursor;
};

void pointerMoved(InputRouting route, Point p);
void pointerLeft(InputRouting route);
void pointerPressed(InputRouting route, Point p);
void pointerReleased(InputRouting route, Point p);
// The focused control first, then `handler`, then Tab moves the focus
// through `focus`. True when the key was used.
bool keyPressed(InputRouting route, const KeyEvent& key, const std::function<bool(const KeyEvent&)>& handler,
                const std::function<void(const std::string&)>& focus);

}  // namespace hosting
}  // namespace plumi::platform
