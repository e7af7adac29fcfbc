#pragma once

// Driving the running app's popover from outside, as a user and a panel do:
// a stand-in tray watcher that clicks the item (Activate, what a panel sends
// on a click), a call faked by recording a private PulseAudio server's
// microphone, controls found on screen by their drawn picture and clicked
// through the XTest extension.

#include <cairo.h>
#include <gio/gio.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ShellTesting.hpp"
#include "Platform/Image.hpp"

#include <X11/Xlib.h>
#ifdef TAMBORO_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif

namespace shelltest {

// Where a small picture lies inside a larger one: the top-left corner of the
// best place where nearly every pixel matches (within `tolerance` per
// channel), or nothing. Pictures are 0xRRGGBB rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    // The opaque middle of a rendered control: its edges (outline, shadow,
    // anti-aliasing against the ground) vary with what lies behind it.
    static Picture middleOf(const plumi::platform::Image& image, int inset) {
        Picture p;
        p.width = image.width() - 2 * inset;
        p.height = image.height() - 2 * inset;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const auto c = image.pixel(x + inset, y + inset);
                p.pixels.push_back((std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) |
                                   std::uint32_t(c.blue));
            }
        return p;
    }
};

inline bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

inline std::optional<std::pair<int, int>> find(const Picture& haystack, const Picture& needle, int tolerance = 24,
                                               double allowedMisses = 0.04) {
    if (needle.width <= 0 || needle.height <= 0) return std::nullopt;
    const std::size_t budget = std::size_t(allowedMisses * needle.width * needle.height);
    for (int y = 0; y + needle.height <= haystack.height; ++y)
        for (int x = 0; x + needle.width <= haystack.width; ++x) {
            std::size_t misses = 0;
            for (int j = 0; j < needle.height && misses <= budget; ++j)
                for (int i = 0; i < needle.width && misses <= budget; ++i)
                    if (!near(haystack.at(x + i, y + j), needle.at(i, j), tolerance)) ++misses;
            if (misses <= budget) return std::make_pair(x, y);
        }
    return std::nullopt;
}

// Where a text drawn on the bare page lies: text lands on any fraction of a
// pixel, so the pictures are compared as ink (pixels much darker than the
// page) where each inked pixel of one may find ink one pixel away in the
// other.
inline std::vector<std::uint8_t> inkOf(const Picture& p) {
    std::vector<std::uint8_t> ink(p.pixels.size());
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        const std::uint32_t c = p.pixels[i];
        const int luminance = int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF);
        ink[i] = luminance < 2100;  // of 2550 for white; the page is near 2390
    }
    return ink;
}

inline std::vector<std::uint8_t> grown(const std::vector<std::uint8_t>& ink, int width, int height) {
    std::vector<std::uint8_t> out(ink.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    any = nx >= 0 && ny >= 0 && nx < width && ny < height && ink[std::size_t(ny) * width + nx];
                }
            out[std::size_t(y) * width + x] = any;
        }
    return out;
}

inline std::optional<std::pair<int, int>> findText(const Picture& haystack, const Picture& needle,
                                                   double allowedMisses = 0.05) {
    const auto hay = inkOf(haystack), hayGrown = grown(hay, haystack.width, haystack.height);
    const auto ink = inkOf(needle), inkGrown = grown(ink, needle.width, needle.height);
    std::size_t inked = 0;
    for (auto v : ink) inked += v;
    if (inked == 0) return std::nullopt;
    const std::size_t budget = std::size_t(allowedMisses * double(inked));
    for (int y = 0; y + needle.height <= haystack.height; ++y)
        for (int x = 0; x + needle.width <= haystack.width; ++x) {
            std::size_t misses = 0;
            for (int j = 0; j < needle.height && misses <= budget; ++j)
                for (int i = 0; i < needle.width && misses <= budget; ++i) {
                    const std::size_t n = std::size_t(j) * needle.width + i;
                    const std::size_t h = std::size_t(y + j) * haystack.width + (x + i);
                    if (ink[n] && !hayGrown[h]) ++misses;
                    if (hay[h] && !inkGrown[n]) ++misses;
                }
            if (misses <= budget) return std::make_pair(x, y);
        }
    return std::nullopt;
}

// A click of the first button at a point of the root window.
inline void clickAt(Display* d, int x, int y) {
#ifdef TAMBORO_HAVE_XTEST
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
#else
    (void)d, (void)x, (void)y;
#endif
}

// Where a window's top-left corner lies on the root window.
inline std::pair<int, int> rootOrigin(Display* d, Window w) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y};
}

// The process behind a name on the bus; 0 when the bus does not say.
inline long busPeerPid(GDBusConnection* bus, const std::string& name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (reply == nullptr) return 0;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return long(pid);
}

// Calls a method of the app's tray item, as a panel does on a click.
inline bool activateItem(GDBusConnection* bus, const std::string& service, int x, int y) {
    bool done = false, ok = false;
    struct Answer {
        bool* done;
        bool* ok;
    } answer{&done, &ok};
    g_dbus_connection_call(
        bus, service.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
        g_variant_new("(ii)", x, y), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* a = static_cast<Answer*>(data);
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            *a->ok = reply != nullptr;
            if (reply) g_variant_unref(reply);
            *a->done = true;
        },
        &answer);
    spinUntil([&] { return done; }, 6);
    return ok;
}

// A private PulseAudio server whose microphone a recording client can use:
// while `startCall` runs one, the app sees a call.
class FakeCall {
public:
    explicit FakeCall(const std::filesystem::path& folder) : folder_(folder) {
        const std::string server = "/usr/bin/pulseaudio";
        if (::access(server.c_str(), X_OK) != 0 || ::access("/usr/bin/parec", X_OK) != 0) return;
        socket_ = (folder_ / "native").string();
        server_ = std::make_unique<Child>(
            std::vector<std::string>{server, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                     "--load=module-null-source source_name=mic",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
            environment(), true);
        ready_ = server_->started() && waitForFile(socket_, 10);
    }
    bool ready() const { return ready_; }
    std::string serverAddress() const { return "unix:" + socket_; }
    void startCall() {
        recorder_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/parec", "--server=" + serverAddress(), "--device=mic"}, environment(),
            true);
    }

private:
    std::vector<std::string> environment() const {
        return environmentWith({{"HOME", folder_.string()},
                                {"XDG_RUNTIME_DIR", folder_.string()},
                                {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                {"PULSE_SERVER", serverAddress()}});
    }

    std::filesystem::path folder_;
    std::string socket_;
    std::unique_ptr<Child> server_;
    std::unique_ptr<Child> recorder_;
    bool ready_ = false;
};

}  // namespace shelltest
