#include "Platform/Shell/DisplayLoss.hpp"

#include <X11/Xlib.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "Platform/Video/SignalCleanup.hpp"

namespace plumi::platform {

namespace {

// The status when the main thread never comes to end the process.
constexpr int unsavedStatus = 1;
// How long another thread waits for the main thread to save and end.
constexpr unsigned mainThreadGrace = 5;

std::function<int(const std::string&)> lostHook;
std::thread::id mainThread;
// The thread that is ending the process.
thread_local bool endingHere = false;
XIOErrorHandler previousHandler = nullptr;
std::atomic<bool> ending{false};
// The display's name, kept for the main thread when another thread saw it go.
char lostName[256] = "";

[[noreturn]] void endProcess() {
    // The first to come saves; any other waits for it to end the process.
    // A save that failed on the server once more ends at once.
    if (ending.exchange(true)) {
        if (endingHere) ::_exit(unsavedStatus);
        for (;;) ::pause();
    }
    endingHere = true;
    const int status = lostHook ? lostHook(lostName) : unsavedStatus;
    runSignalCleanups();
    std::fflush(nullptr);
    // Not exit(): the toolkit's exit handlers would talk to the dead server.
    ::_exit(status);
}

int displayLost(Display* display) {
    if (!ending.load() && display != nullptr && DisplayString(display) != nullptr)
        g_strlcpy(lostName, DisplayString(display), sizeof lostName);
    if (std::this_thread::get_id() == mainThread) endProcess();
    // Saving belongs to the main thread, whose own connection fails at its
    // next look at the server; it is also woken here in case it sleeps.
    g_main_context_invoke(
        nullptr,
        [](gpointer) -> gboolean {
            if (!ending.load()) endProcess();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    ::sleep(mainThreadGrace);
    if (!ending.load()) endProcess();
    for (;;) ::pause();
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<int(const std::string&)> lost) {
    lostHook = std::move(lost);
    mainThread = std::this_thread::get_id();
    previousHandler = XSetIOErrorHandler(&displayLost);
}

DisplayLossWatch::~DisplayLossWatch() {
    XSetIOErrorHandler(previousHandler);
    lostHook = nullptr;
}

}  // namespace plumi::platform
