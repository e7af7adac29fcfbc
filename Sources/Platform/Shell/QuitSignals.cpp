#include "Platform/Shell/QuitSignals.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace plumi::platform {

namespace {

// Shared with the handler: only what is safe inside one. The pipe wakes the
// loop; its bytes are the signal numbers.
std::atomic<bool> arrived{false};
int wakeRead = -1;
int wakeWrite = -1;

void onSignal(int number) {
    arrived.store(true);
    if (wakeWrite >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
    }
}

bool installHandlers() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wakeRead = fds[0];
    wakeWrite = fds[1];
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : QuitSignalWatch::signals()) ::sigaction(number, &action, nullptr);
    return true;
}

}  // namespace

const std::vector<int>& QuitSignalWatch::signals() {
    static const std::vector<int> list{SIGTERM, SIGINT, SIGHUP};
    return list;
}

QuitSignalWatch::QuitSignalWatch(std::function<void(int)> received) : received_(std::move(received)) {
    // Made once for the process; a later watch takes over the pipe.
    static const bool installed = installHandlers();
    if (!installed) return;
    GSource* source = g_unix_fd_source_new(wakeRead, G_IO_IN);
    g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&QuitSignalWatch::fired)),
                          this, nullptr);
    g_source_attach(source, nullptr);
    source_ = MainLoopSource(source);
}

QuitSignalWatch::~QuitSignalWatch() = default;

gboolean QuitSignalWatch::fired(gint fd, GIOCondition, gpointer self) {
    auto* watch = static_cast<QuitSignalWatch*>(self);
    unsigned char numbers[16];
    const ssize_t n = ::read(fd, numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i)
        if (watch->received_) watch->received_(numbers[i]);
    return G_SOURCE_CONTINUE;
}

bool quitSignalArrived() { return arrived.load(); }

}  // namespace plumi::platform
