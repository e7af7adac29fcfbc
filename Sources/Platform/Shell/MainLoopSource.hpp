#pragma once

#include <glib.h>

#include <utility>

namespace plumi::platform {

// Owns one source attached to the default main context. Dropping it stops
// the source; it is safe whether or not the source already ended by itself.
class MainLoopSource {
public:
    MainLoopSource() = default;
    // Takes the creation reference of `source`, which must already be attached.
    explicit MainLoopSource(GSource* source) : source_(source) {}
    MainLoopSource(MainLoopSource&& other) noexcept : source_(std::exchange(other.source_, nullptr)) {}
    MainLoopSource& operator=(MainLoopSource&& other) noexcept {
        if (this != &other) {
            reset();
            source_ = std::exchange(other.source_, nullptr);
        }
        return *this;
    }
    MainLoopSource(const MainLoopSource&) = delete;
    MainLoopSource& operator=(const MainLoopSource&) = delete;
    ~MainLoopSource() { reset(); }

    void reset() {
        if (source_ == nullptr) return;
        g_source_destroy(source_);
        g_source_unref(std::exchange(source_, nullptr));
    }
    bool active() const { return source_ != nullptr && !g_source_is_destroyed(source_); }
    GSource* get() const { return source_; }

private:
    GSource* source_ = nullptr;
};

// Milliseconds for a GLib timeout from a delay in seconds: NaN and negative
// delays fire at once, huge ones wait as long as GLib can.
guint timeoutMilliseconds(double seconds);

}  // namespace plumi::platform
