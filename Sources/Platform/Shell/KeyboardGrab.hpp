#pragma once

typedef struct _GtkWidget GtkWidget;

namespace plumi::platform {

// Holds every key of the seat for one window while it lives, so keys reach
// it whatever the window manager does with the focus. A window that is not
// yet on screen is grabbed as soon as it shows. Main thread only.
class KeyboardGrab {
public:
    explicit KeyboardGrab(GtkWidget* window);
    ~KeyboardGrab();
    KeyboardGrab(const KeyboardGrab&) = delete;
    KeyboardGrab& operator=(const KeyboardGrab&) = delete;

    bool held() const { return held_; }

private:
    void tryGrab();
    void release();

    GtkWidget* window_;
    unsigned long mapHandler_ = 0;
    unsigned retry_ = 0;
    int attempts_ = 0;
    bool held_ = false;
};

}  // namespace plumi::platform
