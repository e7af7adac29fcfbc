#pragma once

#include <functional>
#include <string>

namespace plumi::platform {

// The X server going away (it died, or the session ended without a quit
// signal). Xlib then calls its I/O error handler, which must never return to
// Xlib: this watch's handler runs `lost` on the main thread with the
// display's name, with no X call of its own, then the registered signal
// clean-ups, and ends the process with the status `lost` returns. A handler
// reached on another thread's connection leaves the work to the main
// thread and waits for the end.
class DisplayLossWatch {
public:
    // Made on the main thread, after the display was opened.
    explicit DisplayLossWatch(std::function<int(const std::string& display)> lost);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;
};

}  // namespace plumi::platform
