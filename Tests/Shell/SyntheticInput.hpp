#pragma once

// Presses, clicks, wheel turns and pointer moves as a user makes them,
// through the XTest extension of the private X server.

#ifdef TAMBORO_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <initializer_list>

namespace shelltest {

class SyntheticInput {
public:
    SyntheticInput() : display_(XOpenDisplay(nullptr)) {}
    ~SyntheticInput() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    SyntheticInput(const SyntheticInput&) = delete;
    SyntheticInput& operator=(const SyntheticInput&) = delete;

    bool ready() const {
        int a = 0, b = 0, c = 0, d = 0;
        return display_ != nullptr && XTestQueryExtension(display_, &a, &b, &c, &d);
    }
    // A key pressed and released while `held` keys are down.
    void key(KeySym symbol, std::initializer_list<KeySym> held = {}) {
        for (KeySym h : held) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, h), True, 0);
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        for (KeySym h : held) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, h), False, 0);
        XSync(display_, False);
    }
    // Lower-case letters, digits and spaces.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) key(*c == ' ' ? XK_space : static_cast<KeySym>(*c));
    }
    void button(unsigned int number, bool down) {
        XTestFakeButtonEvent(display_, number, down ? True : False, 0);
        XSync(display_, False);
    }
    void click(int x, int y) {
        move(x, y);
        button(1, true);
        button(1, false);
    }
    void move(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, 0);
        XSync(display_, False);
    }

private:
    Display* display_;
};

}  // namespace shelltest
#endif
