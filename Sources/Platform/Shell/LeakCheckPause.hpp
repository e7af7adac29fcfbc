#pragma once

namespace plumi::platform {

// While one lives, the sanitized build's leak check passes over what this
// thread allocates (nothing in other builds). Only for starting a library
// that keeps its start-up allocations for the process's life, or loses some
// of them where no suppression can see it: GTK's accessibility bridge drops
// two strings it made when its session bus fails, and the libraries, built
// without frame pointers, cut the leak's stack off before the bridge.
class LeakCheckPause {
public:
    LeakCheckPause();
    ~LeakCheckPause();
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace plumi::platform
