#include "Platform/Shell/QuitSignals.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>

#include "Platform/Video/SignalCleanup.hpp"

namespace plumi::platform {

namespace {

// Shared with the handler: only what is safe inside one. The pipe wakes the
// loop; its bytes are the signal numbers.
std::atomic<bool> arrived{false};
std::atomic<bool> watched{false};
int wakeRead = -1;
int wakeWrite = -1;

// The one handler of every quit signal: registered clean-ups first, then the
// app's loop takes the quit path; without a loop the signal ends the process
// as it would have. SIGQUIT always ends it (and may leave a core).
void onSignal(int number) {
    const int saved = errno;
    runSignalCleanups();
    if (number != SIGQUIT && watched.load()) {
        arrived.store(true);
        const auto byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
        errno = saved;
        return;
    }
    ::signal(number, SIG_DFL);
    ::raise(number);
    errno = saved;
}

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void install(int number) {
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : handled) sigaddset(&action.sa_mask, other);
    // No SA_NODEFER: raising the signal from inside the handler with the
    // default action in place ends the process once the handler returns.
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

void takeQuitSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int number : handled) {
            struct sigaction current {};
            ::sigaction(number, nullptr, &current);
            // A signal the process was told to ignore (nohup) stays ignored,
            // unless the app's loop takes the quit signals itself.
            if (current.sa_handler == SIG_IGN) continue;
            install(number);
        }
    });
}

const std::vector<int>& QuitSignalWatch::signals() {
    static const std::vector<int> list{SIGTERM, SIGINT, SIGHUP};
    return list;
}

QuitSignalWatch::QuitSignalWatch(std::function<void(int)> received) : received_(std::move(received)) {
    // Made once for the process; a later watch takes over the pipe.
    static const bool installed = [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        wakeRead = fds[0];
        wakeWrite = fds[1];
        takeQuitSignals();
        for (int number : QuitSignalWatch::signals()) install(number);
        return true;
    }();
    if (!installed) return;
    GSource* source = g_unix_fd_source_new(wakeRead, G_IO_IN);
    g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&QuitSignalWatch::fired)),
                          this, nullptr);
    g_source_attach(source, nullptr);
    source_ = MainLoopSource(source);
    watched.store(true);
}

// The watch stays in charge after it goes: the app's final saves that follow
// are not cut short by a second signal.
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
