#include "Platform/Shell/X11ActivityInput.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/sync.h>
#include <glib-unix.h>

#include <algorithm>
#include <array>
#include <cstring>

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
    findIdleCounter();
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

namespace {
// Input within the last second keeps the idle time asked at every read: a
// user at work would otherwise set the alarm off at nearly every read.
constexpr double countOnAfterIdle = 1.0;
}  // namespace

void X11ActivityInput::findIdleCounter() {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XSyncQueryExtension(display_, &eventBase, &errorBase) || !XSyncInitialize(display_, &major, &minor)) return;
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(display_, &count);
    for (int i = 0; counters != nullptr && i < count; ++i) {
        if (std::strcmp(counters[i].name, "IDLETIME") == 0) idleCounter_ = counters[i].counter;
    }
    if (counters != nullptr) XSyncFreeSystemCounterList(counters);
    if (idleCounter_ != 0) syncEventBase_ = eventBase;
}

void X11ActivityInput::armInputAlarm() {
    XSyncAlarmAttributes attributes{};
    attributes.trigger.counter = idleCounter_;
    attributes.trigger.value_type = XSyncAbsolute;
    // A fall through 1 ms is input, whatever the counter's value was when
    // the server last looked: a comparison with the idle time just asked
    // went off at once against a value the server had not brought up to date.
    XSyncIntToValue(&attributes.trigger.wait_value, 1);
    attributes.trigger.test_type = XSyncNegativeTransition;
    XSyncIntToValue(&attributes.delta, 0);
    attributes.events = True;
    const unsigned long flags = XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta |
                                XSyncCAEvents;
    inputAlarm_ = XSyncCreateAlarm(display_, flags, &attributes);
}

void X11ActivityInput::disarmInputAlarm() {
    if (inputAlarm_ != 0) XSyncDestroyAlarm(display_, inputAlarm_);
    inputAlarm_ = 0;
    idleSince_.reset();
}

std::optional<unsigned long> X11ActivityInput::askIdleMillis() {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr) return std::nullopt;
    ++idleQuestions_;
    std::optional<unsigned long> idle;
    if (XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info)) idle = info->idle;
    XFree(info);
    return idle;
}

std::optional<double> X11ActivityInput::idleSeconds(double now) {
    if (idleSince_) return idleSince_->first + std::max(0.0, now - idleSince_->second);
    const std::optional<unsigned long> idle = askIdleMillis();
    if (!idle) return std::nullopt;
    if (double(*idle) / 1000.0 < countOnAfterIdle || idleCounter_ == 0) return double(*idle) / 1000.0;
    // Input between the question and the alarm would go unheard: asked
    // again once the alarm is in place (the server answers in order), an
    // idle time that did not fall means none came.
    if (inputAlarm_ == 0) armInputAlarm();
    const std::optional<unsigned long> confirmed = askIdleMillis();
    if (!confirmed) return double(*idle) / 1000.0;
    drainEvents();  // the alarm may have gone off already
    if (*confirmed >= *idle && inputAlarm_ != 0) idleSince_ = std::pair(double(*confirmed) / 1000.0, now);
    return double(*confirmed) / 1000.0;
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
        if (syncEventBase_ >= 0 && event.type == syncEventBase_ + XSyncAlarmNotify) {
            // Input came: the idle time is asked again, and the alarm, which
            // would go off at every pause in the user's input, goes.
            if (reinterpret_cast<const XSyncAlarmNotifyEvent&>(event).alarm == inputAlarm_) disarmInputAlarm();
            continue;
        }
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_) continue;
        disarmInputAlarm();  // a key or a button is input too, whatever the alarm's timing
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
    ++pointerQuestions_;
    // False only when the pointer is on another screen; its buttons still count.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return mask;
}

ActivityReading X11ActivityInput::read() {
    drainEvents();
    ActivityReading reading;
    const double now = clock_();

    if (auto idle = idleSeconds(now)) reading.idleSeconds = *idle;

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
