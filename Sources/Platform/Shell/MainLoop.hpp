#pragma once

#include <glib.h>

namespace plumi::platform {

// The app's event loop on the default main context: GTK, the tick timer, the
// bus and the quit signals all deliver there, on the main thread.
class MainLoop {
public:
    MainLoop();
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Runs until `quit`; returns at once when `quit` came first.
    void run();
    void quit();
    bool running() const;

private:
    GMainLoop* loop_;
    bool quitRequested_ = false;
};

// Connects GTK to the X display; false when there is none (no DISPLAY, or
// the server refuses). Safe to call more than once.
bool connectDisplay();

}  // namespace plumi::platform
