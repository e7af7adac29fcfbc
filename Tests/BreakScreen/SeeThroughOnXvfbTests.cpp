// The see-through break on a private Xvfb server, read back from the screen
// as a user sees it: over a red desktop, with and without a compositing
// manager (xcompmgr), in the "See-through" and "Solid" styles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>

#include "../Shell/ShellTesting.hpp"
#include "LiveBreak.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/BlurBehind.hpp"
#include "Support/GtkWindows.hpp"
#include "Support/Needs.hpp"
#include "Tamboro/UI/Design/Role.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// After the test framework: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>

using namespace plumi;

namespace {

constexpr std::uint32_t desktopRed = 0xFF0000;

// A plain window over the whole screen, under everything mapped after it:
// the desktop the break lies over.
class RedDesktop {
public:
    RedDesktop() : x_(GDK_DISPLAY_XDISPLAY(gdk_display_get_default())) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = desktopRed;
        const int screen = DefaultScreen(x_);
        window_ = XCreateWindow(x_, RootWindow(x_, screen), 0, 0, static_cast<unsigned>(DisplayWidth(x_, screen)),
                                static_cast<unsigned>(DisplayHeight(x_, screen)), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapWindow(x_, window_);
        XFlush(x_);
    }
    ~RedDesktop() {
        XDestroyWindow(x_, window_);
        XFlush(x_);
    }
    RedDesktop(const RedDesktop&) = delete;
    RedDesktop& operator=(const RedDesktop&) = delete;

private:
    Display* x_;
    Window window_ = 0;
};

// One pixel of what the screen shows, 0xRRGGBB.
std::optional<std::uint32_t> screenPixel(int x, int y) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

std::uint32_t rgb(const platform::Color& c) {
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
}

bool near(std::uint32_t a, std::uint32_t b, int within = 3) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > within)
            return false;
    return true;
}

std::string hexText(std::uint32_t v) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", v);
    return buffer;
}

platform::Color darkPage() { return Role::page().resolve({platform::ColorScheme::dark, false}); }

// The page colour at `alpha` over the red desktop.
std::uint32_t pageOverRed(double alpha) {
    const platform::Color page = darkPage();
    return rgb({page.red * alpha + (1 - alpha), page.green * alpha, page.blue * alpha, 1});
}

// Between the dots of the grid (28 apart, from 14), clear of the words and
// buttons 40 points in from the sides.
constexpr int sampleX = 28;
constexpr int sampleY = 392;

struct Shown {
    GtkWidget* window = nullptr;
    bool argb = false;
    std::uint32_t pixel = 0;
};

// Shows a break in `style` and waits for the screen's pixel between the
// dots to settle on `expected` (the ground fades in first).
Shown showBreak(BreakScreenStyle style, std::uint32_t expected) {
    breaktest::LiveBreak live([style](PlumiSettings& s) {
        s.breakScreenStyle = style;
        s.showBreakOnAllScreens = false;
        s.showClockOnBreak = false;
    });
    Shown shown;
    EXPECT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") != nullptr; }, 10))
        << "no break window mapped";
    GtkWindow* window = testsupport::mappedWindowWithRole("break-screen");
    if (window == nullptr) return shown;
    shown.window = GTK_WIDGET(window);
    GdkVisual* visual = gdk_window_get_visual(gtk_widget_get_window(shown.window));
    shown.argb = gdk_visual_get_depth(visual) == 32;
    std::optional<std::uint32_t> pixel;
    shelltest::spinUntil(
        [&] {
            pixel = screenPixel(sampleX, sampleY);
            return pixel && near(*pixel, expected);
        },
        10);
    shown.pixel = pixel.value_or(0);
    // Asked for once the ground has been drawn.
    const bool blurs = platform::asksForBlurBehind(shown.window);
    EXPECT_EQ(blurs, shown.argb && style == BreakScreenStyle::blur) << "the ask for a blur behind the window";
    live.skip();
    EXPECT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") == nullptr; }, 5));
    return shown;
}

}  // namespace

TEST(BreakScreenSeeThrough, LetsTheDesktopShowWhereACompositorBlendsAndStaysOpaqueElsewhere) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    const auto xcompmgr = shelltest::findProgram("xcompmgr");
    TESTS_NEED(xcompmgr, "xcompmgr (Debian package xcompmgr)");
    const RedDesktop desktop;
    ASSERT_TRUE(shelltest::spinUntil([] { return screenPixel(sampleX, sampleY) == desktopRed; }))
        << "the red desktop did not show";
    const std::uint32_t page = rgb(darkPage());
    const std::uint32_t seeThrough = pageOverRed(0.82);
    ASSERT_FALSE(near(page, seeThrough, 10));

    // Without a compositor no window lets the desktop show: the page is whole.
    {
        SCOPED_TRACE("without a compositor");
        ASSERT_FALSE(gdk_screen_is_composited(gdk_screen_get_default()));
        const Shown shown = showBreak(BreakScreenStyle::blur, page);
        EXPECT_FALSE(shown.argb);
        EXPECT_TRUE(near(shown.pixel, page)) << hexText(shown.pixel) << " is not the page, " << hexText(page);
    }

    shelltest::Child manager({*xcompmgr}, shelltest::environmentWith({}), true);
    ASSERT_TRUE(shelltest::spinUntil([] { return gdk_screen_is_composited(gdk_screen_get_default()); }, 5))
        << "the compositing manager did not start";
    {
        SCOPED_TRACE("see-through with a compositor");
        const Shown shown = showBreak(BreakScreenStyle::blur, seeThrough);
        EXPECT_TRUE(shown.argb) << "the window has no alpha channel";
        EXPECT_TRUE(near(shown.pixel, seeThrough))
            << hexText(shown.pixel) << " is not the page at 0.82 over the red desktop, " << hexText(seeThrough);
    }
    {
        SCOPED_TRACE("solid with a compositor");
        const Shown shown = showBreak(BreakScreenStyle::gradient, page);
        EXPECT_TRUE(near(shown.pixel, page)) << hexText(shown.pixel) << " lets the desktop show through the page";
    }
    manager.signal(SIGTERM);
    manager.wait(5);
    shelltest::spinUntil([] { return !gdk_screen_is_composited(gdk_screen_get_default()); }, 5);
}
