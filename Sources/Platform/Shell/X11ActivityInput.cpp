#include "Platform/Shell/X11ActivityInput.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>
#include <glib-unix.h>

#include <algorithm>
#include <array>

namespace plumi::platform {

std::unique_ptr<X11ActivityInput> X11ActivityInput::open(const char* displayName, MonotonicClock clock) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11ActivityInput>(new X11ActivityInput(display, std::move(clock)));
}

X11ActivityInput::X11ActivityInput(Display* display, MonotonicClock clock)
    : display_(display), clock_(std::move(clock)), left_{1, Button1Mask, {}}, right_{3, Button3Mask, {}} {
    selectRawEvents();
    GSource* source = g_unix_fd_source_new(ConnectionNumber(display_), G_IO_IN);
    g_source_set_callback(source,
                          reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&X11ActivityInput::readable)),
                          this, nullptr);
    g_source_attach(source, nullptr);
    watch_ = MainLoopSource(source);
}

X11ActivityInput::~X11ActivityInput() {
    watch_.reset();
    XCloseDisplay(display_);
}

void X11ActivityInput::selectRawEvents() {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display_, "XInputExtension", &opcode, &event, &error)) return;
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display_, &major, &minor) != Success || major < 2) return;
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISetMask(bits.data(), XI_RawKeyPress);
    XISetMask(bits.data(), XI_RawButtonPress);
    XISetMask(bits.data(), XI_RawButtonRelease);
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XFlush(display_);
    xinputOpcode_ = opcode;
}

gboolean X11ActivityInput::readable(gint, GIOCondition, gpointer self) {
    static_cast<X11ActivityInput*>(self)->drainEvents();
    return G_SOURCE_CONTINUE;
}

void X11ActivityInput::drainEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_) continue;
        if (!XGetEventData(display_, cookie)) continue;
        const double now = clock_();
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        if (cookie->evtype == XI_RawKeyPress) lastKeyDown_ = now;
        for (Button* button : {&left_, &right_}) {
            if (raw->detail != button->number) continue;
            if (cookie->evtype == XI_RawButtonPress) button->downSince = now;
            if (cookie->evtype == XI_RawButtonRelease) button->downSince.reset();
        }
        XFreeEventData(display_, cookie);
    }
}

unsigned int X11ActivityInput::buttonMask() {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    ++roundTrips_;
    // False only when the pointer is on another screen; its buttons still count.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return mask;
}

ActivityReading X11ActivityInput::read() {
    drainEvents();
    ActivityReading reading;
    const double now = clock_();

    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info != nullptr) {
        ++roundTrips_;
        if (XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info))
            reading.idleSeconds = static_cast<double>(info->idle) / 1000.0;
        XFree(info);
    }

    reading.secondsSinceKeyDown = lastKeyDown_ ? std::max(0.0, now - *lastKeyDown_) : noKeyPressSeen;

    // The raw events say since when; the pointer's state says whether a
    // button is down now, which also covers a release we never heard and a
    // press from before the app started (counted from now). Every press
    // comes as a raw event, so while none is down the state is asked only at
    // the first read: the idle tick then waits on the server once, not twice.
    const bool heldOrUnknown = xinputOpcode_ < 0 || !pointerAsked_ || left_.downSince || right_.downSince;
    const unsigned int mask = heldOrUnknown ? buttonMask() : 0;
    pointerAsked_ = pointerAsked_ || heldOrUnknown;
    for (Button* button : {&left_, &right_}) {
        if ((mask & button->mask) == 0) {
            button->downSince.reset();
            continue;
        }
        if (!button->downSince) button->downSince = now;
        (button == &left_ ? reading.leftButtonHeldFor : reading.rightButtonHeldFor) = std::max(
            0.0, now - *button->downSince);
    }
    // The round trips above may have queued events without waking the loop.
    drainEvents();
    return reading;
}

}  // namespace plumi::platform
