#pragma once

#include <functional>
#include <vector>

#include "Platform/Shell/MainLoopSource.hpp"

namespace plumi::platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main loop, so the quit
// path (saving, stopping children) runs as ordinary code and never inside a
// signal handler.
class QuitSignalWatch {
public:
    explicit QuitSignalWatch(std::function<void(int signalNumber)> received);
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

    static const std::vector<int>& signals();

private:
    struct Binding {
        QuitSignalWatch* owner;
        int signalNumber;
    };
    static gboolean fired(gpointer binding);

    std::function<void(int)> received_;
    std::vector<Binding> bindings_;
    std::vector<MainLoopSource> sources_;
};

}  // namespace plumi::platform
