#pragma once

#include "Tamboro/Shell/PageWindow.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"

namespace plumi {

// The legal window: it opens at a page, from the legal links of the windows
// that show them, and the menus open it at the first.
class LegalPageWindow final : public PageWindow {
public:
    static constexpr AppWindowKind kind = AppWindowKind::legal;

    using PageWindow::PageWindow;

    void open() override;
    // Shows a legal page in a new window titled after its document, the
    // previous legal window closed first.
    void show(Legal::Page page);

private:
    struct Page;

    std::unique_ptr<WindowPage> makePage(Legal::Page page);
};

}  // namespace plumi
