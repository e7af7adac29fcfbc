#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "Platform/Shell/ActivitySource.hpp"
#include "Platform/Shell/MainLoopSource.hpp"

typedef struct _XDisplay Display;

namespace plumi::platform {

// Input of an X11 session: the idle time from the XScreenSaver extension,
// key presses and mouse buttons from XInput2 raw events on the root window
// (every key press of the session, whichever window has the focus). Its own
// connection to the server, read on the main loop as events arrive.
//
// Once the user has been idle a second, the idle time is counted on from
// the last answer instead of asked at every read: a SYNC alarm on the
// server's idle counter says when input comes (a pointer move too), and the
// next read asks again. At rest the tick then waits on the server not at all.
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
    // The questions `read` has waited on the server for, so far: for the
    // idle time and for the pointer's buttons.
    int idleQuestions() const { return idleQuestions_; }
    int pointerQuestions() const { return pointerQuestions_; }

private:
    X11ActivityInput(Display* display, MonotonicClock clock);
    static gboolean readable(gint fd, GIOCondition condition, gpointer self);
    void selectRawEvents();
    // The pointer's button state now (the core mask).
    unsigned int buttonMask();
    // Finds the server's idle counter for the input alarm; none without SYNC.
    void findIdleCounter();
    // The idle time now: counted on from the last answer while no input
    // came since, asked of the server otherwise.
    std::optional<double> idleSeconds(double now);
    // The idle time the server gives now, in milliseconds.
    std::optional<unsigned long> askIdleMillis();
    // The alarm that says when input comes (the idle counter falls), and
    // its taking down, which also ends the counting on.
    void armInputAlarm();
    void disarmInputAlarm();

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
    int idleQuestions_ = 0;
    int pointerQuestions_ = 0;
    // The SYNC extension's idle counter and our alarm on it (0: none).
    unsigned long idleCounter_ = 0;
    unsigned long inputAlarm_ = 0;
    int syncEventBase_ = -1;
    // The last idle time asked, and when (our clock); kept while the alarm
    // is armed and no input came since.
    std::optional<std::pair<double, double>> idleSince_;
    MainLoopSource watch_;
};

}  // namespace plumi::platform
