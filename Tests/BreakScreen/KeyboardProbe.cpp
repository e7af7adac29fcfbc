/*
 * Tries a keyboard grab from a second, short-lived connection and reports whether the server
 * granted it; a display that does not open counts as not free.
 */
#include "KeyboardProbe.hpp"

#include <X11/Xlib.h>

namespace breaktest {

bool keyboardFreeForOthers(const std::string& display) {
    ::Display* other = XOpenDisplay(display.c_str());
    if (other == nullptr) return false;
    const int status = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
    XCloseDisplay(other);
    return status == GrabSuccess;
}

}  // namespace breaktest
