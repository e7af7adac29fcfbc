#include "Tamboro/System/X11/X11Desktop.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/Shell/IdleSourceChoice.hpp"

namespace plumi {

namespace {

// Xlib reports protocol errors (a window that vanished between two requests)
// through one process-wide handler. While our own requests run, a handler that
// only counts is installed and the previous one put back afterwards; all of it
// happens on the calling thread.
thread_local int trappedErrors = 0;
int countError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        trappedErrors = 0;
        previous_ = XSetErrorHandler(countError);
    }
    ~ErrorTrap() {
        // An error comes before the reply of its request: once the last
        // request sent has had its reply, every error has been counted and a
        // sync would only wait on the server once more.
        if (LastKnownRequestProcessed(display_) != NextRequest(display_) - 1) XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};
template <class T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

// A property as a list of 32-bit items (windows, cardinals, atoms).
std::vector<unsigned long> listProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                           &raw) != Success)
        return items;
    XPtr<unsigned char> data(raw);
    if (!data || format != 32 || actualType != type) return items;
    const auto* values = reinterpret_cast<const unsigned long*>(data.get());  // Xlib hands 32-bit items as longs
    items.assign(values, values + count);
    return items;
}

}  // namespace

struct X11Desktop::Impl {
    Display* display = nullptr;
    Window root = 0;
    Atom activeWindow, clientList, clientListStacking, wmPid, wmState, wmStateHidden, windowType, typeDesktop, opacity;
    // The last whole answer for the active window, kept until the window
    // manager names another: asked every few seconds, it costs a wait on the
    // server only when it changed.
    std::optional<ActiveWindow> lastActive;
    bool lastActiveKept = false;

    ~Impl() {
        if (display) XCloseDisplay(display);
    }

    // Reads the root's property changes that came meanwhile, without
    // waiting: whether the active window was named anew.
    bool activeWindowRenamed() {
        bool renamed = false;
        while (XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == activeWindow) renamed = true;
        }
        return renamed;
    }
};

bool X11Desktop::isWaylandSession() { return platform::currentSessionKind() == platform::SessionKind::wayland; }

X11Desktop::X11Desktop() : impl_(std::make_unique<Impl>()) {
    if (isWaylandSession()) return;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return;
    impl_->display = XOpenDisplay(name);
    if (!impl_->display) return;
    Display* d = impl_->display;
    impl_->root = DefaultRootWindow(d);
    impl_->activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    impl_->clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    impl_->clientListStacking = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
    impl_->wmPid = XInternAtom(d, "_NET_WM_PID", False);
    impl_->wmState = XInternAtom(d, "_NET_WM_STATE", False);
    impl_->wmStateHidden = XInternAtom(d, "_NET_WM_STATE_HIDDEN", False);
    impl_->windowType = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    impl_->typeDesktop = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    impl_->opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
    XSelectInput(d, impl_->root, PropertyChangeMask);
}

X11Desktop::~X11Desktop() = default;

bool X11Desktop::connected() const { return impl_->display != nullptr; }

std::optional<ActiveWindow> X11Desktop::activeWindow() {
    if (!impl_->display) return std::nullopt;
    Display* d = impl_->display;
    if (!impl_->activeWindowRenamed() && impl_->lastActiveKept) return impl_->lastActive;
    impl_->lastActiveKept = false;
    ErrorTrap trap(d);
    auto active = listProperty(d, impl_->root, impl_->activeWindow, XA_WINDOW);
    if (active.empty() || active[0] == 0) {
        impl_->lastActive.reset();
        impl_->lastActiveKept = trappedErrors == 0;
        return std::nullopt;
    }
    const Window window = active[0];
    ActiveWindow result;
    auto pid = listProperty(d, window, impl_->wmPid, XA_CARDINAL);
    if (!pid.empty()) result.pid = static_cast<pid_t>(pid[0] & 0x7fffffff);
    XClassHint hint{};
    if (XGetClassHint(d, window, &hint)) {
        if (hint.res_class) result.windowClass = hint.res_class;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    if (trappedErrors) return std::nullopt;
    if (result.pid == 0 && result.windowClass.empty()) return std::nullopt;
    // A window names its process and class before it maps; one that has not
    // said both yet is asked again next time.
    impl_->lastActive = result;
    impl_->lastActiveKept = result.pid != 0 && !result.windowClass.empty();
    return result;
}

std::vector<GameDetection::Rect> X11Desktop::windowsOf(pid_t pid) {
    std::vector<GameDetection::Rect> rects;
    if (!impl_->display || pid <= 0) return rects;
    Display* d = impl_->display;
    ErrorTrap trap(d);
    auto windows = listProperty(d, impl_->root, impl_->clientListStacking, XA_WINDOW);
    if (windows.empty()) windows = listProperty(d, impl_->root, impl_->clientList, XA_WINDOW);
    for (unsigned long w : windows) {
        const Window window = w;
        auto owner = listProperty(d, window, impl_->wmPid, XA_CARDINAL);
        if (owner.empty() || static_cast<pid_t>(owner[0]) != pid) continue;
        auto states = listProperty(d, window, impl_->wmState, XA_ATOM);
        if (std::find(states.begin(), states.end(), impl_->wmStateHidden) != states.end()) continue;
        auto types = listProperty(d, window, impl_->windowType, XA_ATOM);
        if (std::find(types.begin(), types.end(), impl_->typeDesktop) != types.end()) continue;
        auto opacity = listProperty(d, window, impl_->opacity, XA_CARDINAL);
        if (!opacity.empty() && (opacity[0] & 0xffffffffUL) == 0) continue;
        XWindowAttributes attributes{};
        const int before = trappedErrors;
        if (!XGetWindowAttributes(d, window, &attributes) || trappedErrors != before) continue;
        if (attributes.map_state != IsViewable) continue;
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(d, window, impl_->root, 0, 0, &x, &y, &child) || trappedErrors != before) continue;
        rects.push_back({double(x), double(y), double(attributes.width), double(attributes.height)});
    }
    return rects;
}

std::vector<GameDetection::Display> X11Desktop::monitors() {
    std::vector<GameDetection::Display> result;
    if (!impl_->display) return result;
    Display* d = impl_->display;
    ErrorTrap trap(d);
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(d, &eventBase, &errorBase)) {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(d, impl_->root, True, &count);
        for (int i = 0; monitors && i < count; ++i) {
            const auto& m = monitors[i];
            result.push_back({{double(m.x), double(m.y), double(m.width), double(m.height)}, 0});
        }
        if (monitors) XRRFreeMonitors(monitors);
    }
    if (result.empty()) {
        const int screen = DefaultScreen(d);
        result.push_back({{0, 0, double(DisplayWidth(d, screen)), double(DisplayHeight(d, screen))}, 0});
    }
    return result;
}

bool X11Desktop::displaysAsleep() {
    if (!impl_->display) return false;
    int eventBase = 0, errorBase = 0;
    if (!DPMSQueryExtension(impl_->display, &eventBase, &errorBase) || !DPMSCapable(impl_->display)) return false;
    CARD16 level = 0;
    BOOL enabled = False;
    if (!DPMSInfo(impl_->display, &level, &enabled) || !enabled) return false;
    return level != DPMSModeOn;
}

bool X11Desktop::hasSystemTray() {
    if (!impl_->display) return false;
    Display* d = impl_->display;
    // An XEmbed tray owns this selection for its screen.
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, name.c_str(), False)) != None;
}

}  // namespace plumi
