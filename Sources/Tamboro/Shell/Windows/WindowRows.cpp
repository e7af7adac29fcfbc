/*
 * Holds the constant table of the app's windows. Each row is built from a window class, which
 * gives its kind and the type its factory constructs, while the table sets how long the window
 * lives. A row out of the enum's order stops the build.
 */
#include "Tamboro/Shell/Windows/WindowRows.hpp"

#include "PlumiCore/Foundation/EnumRows.hpp"
#include "Tamboro/Shell/Windows/LegalPageWindow.hpp"
#include "Tamboro/Shell/Windows/SettingsPageWindow.hpp"
#include "Tamboro/Shell/Windows/WelcomePageWindow.hpp"

namespace plumi {

namespace {

template <class Window>
constexpr WindowRow rowOf(PageWindow::Life life) {
    return {.kind = Window::kind,
            .life = life,
            .make = [](WindowServices& services, PageWindow::Life l) -> std::unique_ptr<PageWindow> {
                // The lambda captures nothing, so it converts to the row's plain function pointer;
                // the life therefore arrives as an argument.
                return std::make_unique<Window>(services, l);
            }};
}

}  // namespace

std::span<const WindowRow> windowRows() {
    // The settings window is kept between visits; the welcome and legal
    // windows go when they close.
    static constexpr WindowRow rows[] = {
        rowOf<SettingsPageWindow>(PageWindow::Life::kept),
        rowOf<WelcomePageWindow>(PageWindow::Life::oneShowing),
        rowOf<LegalPageWindow>(PageWindow::Life::oneShowing),
    };
    static_assert(rowsFollowTheEnum(rows, &WindowRow::kind), "each AppWindowKind has its row, in the enum's order");
    return rows;
}

}  // namespace plumi
