#pragma once

#include <functional>
#include <vector>

#include "Platform/Shell/MainLoopSource.hpp"

namespace plumi::platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main loop, so the quit
// path (saving, stopping children) runs as ordinary code and never inside a
// signal handler; the registered signal clean-ups (scratch folders, a
// half-written video, its encoder) run first. Until the loop runs, the work of a start can ask
// `quitSignalArrived` and cut a long step short.
class QuitSignalWatch {
public:
    explicit QuitSignalWatch(std::function<void(int signalNumber)> received);
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

    static const std::vector<int>& signals();

private:
    static gboolean fired(gint fd, GIOCondition, gpointer self);

    std::function<void(int)> received_;
    MainLoopSource source_;
};

// Whether a quit signal came since a watch was first made. Safe from any thread.
bool quitSignalArrived();

// Puts the one quit-signal handler in place (once), which runs the registered
// signal clean-ups. Until a watch exists the signal then ends the process as
// it would have; signals the process ignores stay ignored.
void takeQuitSignals();

}  // namespace plumi::platform
