#include "Platform/Shell/MainLoop.hpp"

#include <glib.h>
#include <gtk/gtk.h>

#include "Platform/Shell/LeakCheckPause.hpp"
#include "Platform/Shell/SessionBus.hpp"

namespace plumi::platform {

MainLoop::MainLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}

MainLoop::~MainLoop() { g_main_loop_unref(loop_); }

void MainLoop::run() {
    if (quitRequested_) return;
    g_main_loop_run(loop_);
}

void MainLoop::quit() {
    quitRequested_ = true;
    g_main_loop_quit(loop_);
}

bool MainLoop::running() const { return g_main_loop_is_running(loop_) != FALSE; }

bool connectDisplay() {
    if (gdk_display_get_default() != nullptr) return true;
    // The app draws itself and talks X11 directly: keep GDK on the X11 backend.
    gdk_set_allowed_backends("x11");
    // Everything is drawn with Cairo in software. Left alone, GDK probes
    // OpenGL at start, which maps the GL driver (with Mesa, LLVM: some 50 MB
    // resident) for nothing. A value the user set is kept.
    g_setenv("GDK_GL", "disable", FALSE);
    // GTK's accessibility bridge asks the session bus for its own bus and
    // waits on one that never answers: the bus is tried first, with a
    // deadline, and an announced bus that gave no connection (silent, or
    // one that dropped the call and may go silent after) keeps the bridge off.
    if (const char* display = g_getenv("DISPLAY"); display && *display) {
        if (!sessionBus() && sessionBusAnnounced()) g_setenv("NO_AT_BRIDGE", "1", TRUE);
    }
    const LeakCheckPause start;
    return gtk_init_check(nullptr, nullptr) != FALSE;
}

}  // namespace plumi::platform
