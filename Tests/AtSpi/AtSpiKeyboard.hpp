#pragma once

// The private X server's real keyboard and pointer, through XTest, as a
// user's devices reach the app.

#include "AtSpi/AtSpiSession.hpp"

// After the test framework: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace atspitest {

class Keyboard {
public:
    Keyboard() : display_(XOpenDisplay(nullptr)) {}
    ~Keyboard() {
        if (window_ != 0) XDestroyWindow(display_, window_);
        if (display_) XCloseDisplay(display_);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    bool ready() const { return display_ != nullptr; }

    // A key pressed and let go.
    void press(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XSync(display_, False);
    }
    void movePointer(int x, int y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
        XSync(display_, False);
    }
    int screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
    // Whether another client can take the keyboard now: nobody holds a grab.
    bool keyboardFree() {
        const int result = XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync,
                                         CurrentTime);
        if (result == GrabSuccess) XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
        return result == GrabSuccess;
    }
    // Whether the X input focus is on a window of the app under test: on
    // none of this connection's and not on the screen itself.
    bool appHoldsFocus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus != None && focus != PointerRoot && focus != DefaultRootWindow(display_) &&
               (window_ == 0 || focus != window_);
    }
    // Another app's window takes the keyboard focus.
    void focusAnotherWindow() {
        if (window_ == 0) {
            window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 500, 200, 100, 0, 0, 0);
            XMapWindow(display_, window_);
            XSync(display_, False);
            waitFor(
                [&] {
                    XWindowAttributes a{};
                    XGetWindowAttributes(display_, window_, &a);
                    return a.map_state == IsViewable;
                },
                5);
        }
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_ = 0;
};

// One key pressed and let go, on a connection of its own.
inline void typeKey(KeySym symbol) {
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    keys.press(symbol);
}

}  // namespace atspitest
