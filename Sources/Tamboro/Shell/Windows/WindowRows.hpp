#pragma once

#include <memory>
#include <span>

#include "Tamboro/Shell/PageWindow.hpp"

namespace plumi {

// One of the app's windows: its kind (where the menus offer it is its row in
// `windowMenus()`), how long it lives, and its own type, which makes its
// page, opens it and says what its close does.
struct WindowRow {
    AppWindowKind kind;
    PageWindow::Life life;
    std::unique_ptr<PageWindow> (*make)(WindowServices& services, PageWindow::Life life);
};

// One row per window, in the order of `AppWindowKind`.
std::span<const WindowRow> windowRows();

}  // namespace plumi
