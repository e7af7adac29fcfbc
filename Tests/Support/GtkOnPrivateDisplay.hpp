#pragma once

// GTK on a private X server for the tests of one process, and the main-loop
// pumps those tests wait with. Tests skip when Xvfb is not installed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Support/Needs.hpp"
#include "Support/Sanitizers.hpp"

#if TAMBORO_TESTS_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "Platform/Host/HostWindow.hpp"
#include "Support/PrivateDisplay.hpp"

namespace testsupport {

class GtkOnPrivateDisplay {
public:
    GtkOnPrivateDisplay() = default;
    GtkOnPrivateDisplay(const GtkOnPrivateDisplay&) = delete;
    GtkOnPrivateDisplay& operator=(const GtkOnPrivateDisplay&) = delete;
    ~GtkOnPrivateDisplay() {
        // The display connection stays open (closing it leaves GDK's window
        // surfaces unreachable); nothing talks to it once the server is gone.
        if (started_) gdk_display_flush(gdk_display_get_default());
        display_.stop();
    }

    // Starts the server and GTK on it; whether GTK runs there.
    bool start() {
        if (!display_.start()) {
            std::fprintf(stderr, "no private display\n");
            return false;
        }
        setenv("DISPLAY", display_.name().c_str(), 1);
        // A server that has just come up may still turn GDK away: ask again.
        gdk_set_allowed_backends("x11");
        for (int i = 0; i < 30 && !gdk_display_get_default(); ++i) {
            if (GdkDisplay* d = gdk_display_open(display_.name().c_str())) {
                gdk_display_manager_set_default_display(gdk_display_manager_get(), d);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        started_ = plumi::platform::startWindowing();
        if (!started_) std::fprintf(stderr, "GTK did not start on %s\n", display_.name().c_str());
        return started_;
    }
    bool started() const { return started_; }
    // ":N", empty until started.
    const std::string& name() const { return display_.name(); }

private:
    PrivateDisplay display_;
    bool started_ = false;
};

// A suite whose tests run with GTK on a private display of its own, made
// before its first test and gone after its last; tests skip without Xvfb.
class GtkDisplaySuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gtk_ = new GtkOnPrivateDisplay();
        gtk_->start();
    }
    static void TearDownTestSuite() {
        delete gtk_;
        gtk_ = nullptr;
    }
    void SetUp() override { TESTS_NEED(gtk_ && gtk_->started(), "GTK on Xvfb (Debian package xvfb)"); }
    static const std::string& displayName() { return gtk_->name(); }

private:
    static inline GtkOnPrivateDisplay* gtk_ = nullptr;
};

// Runs the main loop for a while. Cairo's X11 backend keeps per-display
// caches of what it drew with that it never frees, even when the display
// closes; the leak checker looks away from the drawing here (our own
// drawing code is checked by the off-screen tests).
inline void pump(double seconds) {
#if TAMBORO_TESTS_SANITIZED
    __lsan::ScopedDisabler noLeakChecks;
#endif
    bool done = false;
    g_timeout_add(
        static_cast<guint>(seconds * 1000),
        +[](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &done);
    while (!done) g_main_context_iteration(nullptr, TRUE);
}

// Runs the main loop until `done` holds or `seconds` pass; whether it held.
template <class Done>
bool pumpUntil(Done done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) pump(0.02);
    return done();
}

}  // namespace testsupport
