#pragma once

#include <string>

namespace breaktest {

// Splits the 1280x800 screen of an X server into two RandR monitors side by
// side while it lives, as `xrandr --setmonitor` splits a wide screen: the
// left one ("TAMBORO-LEFT", primary) keeps the output, the right one
// ("TAMBORO-RIGHT") has none. The pointer moves to `pointerX`, halfway down.
class MonitorSplit {
public:
    MonitorSplit(const std::string& display, int pointerX);
    ~MonitorSplit();
    MonitorSplit(const MonitorSplit&) = delete;
    MonitorSplit& operator=(const MonitorSplit&) = delete;
    bool ready() const { return x_ != nullptr; }

private:
    void* x_ = nullptr;  // the Display of a connection of our own
    unsigned long left_ = 0;
    unsigned long right_ = 0;
};

}  // namespace breaktest
