#pragma once

#include <memory>
#include <optional>

#include "Platform/Shell/ActivitySource.hpp"
#include "Platform/Shell/MainLoopSource.hpp"

typedef struct _XDisplay Display;

namespace plumi::platform {

// Input of an X11 session: the idle time from the XScreenSaver extension,
// key presses and mouse buttons from XInput2 raw events on the root window
// (every key press of the session, whichever window has the focus). Its own
// connection to the server, read on the main loop as events arrive.
class X11ActivityInput final : public ActivitySource {
public:
    // Nothing when the display cannot be opened or lacks XScreenSaver.
    // `displayName` null means $DISPLAY. Without XInput2 only the idle time
    // is known.
    static std::unique_ptr<X11ActivityInput> open(const char* displayName, MonotonicClock clock);
    ~X11ActivityInput() override;
    X11ActivityInput(const X11ActivityInput&) = delete;
    X11ActivityInput& operator=(const X11ActivityInput&) = delete;

    ActivityReading read() override;
    const char* sourceName() const override { return "x11"; }

    bool seesKeys() const override { return xinputOpcode_ >= 0; }
    // Handles the events the server has sent so far. `read` does it too.
    void drainEvents();
    // The questions `read` has waited on the server for, so far.
    int roundTrips() const { return roundTrips_; }

private:
    X11ActivityInput(Display* display, MonotonicClock clock);
    static gboolean readable(gint fd, GIOCondition condition, gpointer self);
    void selectRawEvents();
    // The pointer's button state now (the core mask).
    unsigned int buttonMask();

    struct Button {
        int number;         // X button number: 1 left, 3 right
        unsigned int mask;  // its bit in the core pointer state
        std::optional<double> downSince;
    };

    Display* display_;
    MonotonicClock clock_;
    int xinputOpcode_ = -1;
    std::optional<double> lastKeyDown_;
    Button left_;
    Button right_;
    bool pointerAsked_ = false;
    int roundTrips_ = 0;
    MainLoopSource watch_;
};

}  // namespace plumi::platform
