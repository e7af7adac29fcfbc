#pragma once

#include "Tamboro/Shell/PageWindow.hpp"

namespace plumi {

// The welcome window: it opens by itself on the first run and goes when it
// closes; closed without finishing, the user is welcomed all the same.
class WelcomePageWindow final : public PageWindow {
public:
    static constexpr AppWindowKind kind = AppWindowKind::welcome;

    using PageWindow::PageWindow;

    void open() override;

private:
    struct Page;

    void closing() override;
    std::unique_ptr<WindowPage> makePage();
    void size(Page& page);
    void done(bool started);
};

}  // namespace plumi
