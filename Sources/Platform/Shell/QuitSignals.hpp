#pragma once

#include <functional>
#include <vector>

#include "Platform/Shell/MainLoopSource.hpp"

namespace plumi::platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main loop, so the quit
// path (saving, stopping children) runs as ordinary code and never inside a
// signal handler. Until the loop runs, the work of a start can ask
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

}  // namespace plumi::platform
