/*
 * Finds the screen the user points at, from GDK's pointer position or, under KWin, from an answer
 * that arrives later. The direct path reads the pointer and matches it against the screens'
 * frames, and a separate check tells a caller when that reading cannot be relied on. Positions
 * from both sources go through pointToUp before use, because the screen frames are in y-up points.
 */
#include "Tamboro/UI/BreakScreen/ScreenUnderPointer.hpp"

#include <gtk/gtk.h>

#include <sstream>

#include "Platform/Shell/KWinScript.hpp"
#include "Platform/Shell/WindowStacking.hpp"
#include "PlumiCore/Notes/NoteGeometry.hpp"

namespace plumi {

std::optional<platform::Screen> screenUnderPointer(const std::vector<platform::Screen>& screens,
                                                   std::optional<platform::Point> pointer) {
    // List order decides: the first frame that holds the pointer wins, and a pointer in none of
    // them falls through to the front screen.
    if (pointer)
        for (const platform::Screen& screen : screens)
            if (notes::pointerIn(*pointer, screen.frame)) return screen;
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

std::optional<platform::Point> currentPointer() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return std::nullopt;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* device = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (device == nullptr) return std::nullopt;
    int x = 0;
    int y = 0;
    gdk_device_get_position(device, nullptr, &x, &y);
    return platform::currentScreenSpace().pointToUp({double(x), double(y)});
}

bool pointerUnknown() {
    GdkDisplay* display = gdk_display_get_default();
    return platform::onXwayland(display) && !platform::pointerOverOwnWindow(display);
}

std::shared_ptr<void> askCompositorPointer(std::function<void(std::optional<platform::Point>)> answer) {
    GdkDisplay* display = gdk_display_get_default();
    // Under another window manager the answer is never called, so a caller must look for the null
    // token.
    if (platform::windowManagerName(display) != "KWin") return nullptr;
    return platform::askKWinLater("workspace.cursorPos.x + ' ' + workspace.cursorPos.y",
                                  [answer = std::move(answer)](std::optional<std::string> text) {
                                      // The script joins the numbers with a space, so "812 400"
                                      // reads as x 812 and y 400. Missing text becomes an empty
                                      // stream, which fails the read below and answers with
                                      // nothing.
                                      std::istringstream numbers(text.value_or(""));
                                      double x = 0, y = 0;
                                      if (!(numbers >> x >> y)) return answer(std::nullopt);
                                      answer(platform::currentScreenSpace().pointToUp({x, y}));
                                  });
}

std::optional<platform::Screen> screenUnderMouse() {
    return screenUnderPointer(platform::currentScreens(), currentPointer());
}

}  // namespace plumi
