#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/AppWindow.hpp"
#include "Platform/View/Environment.hpp"
#include "Tamboro/Shell/Windows/WindowServices.hpp"

namespace plumi {

// What one of the app's windows shows: the page's own views (in the
// caller's subclass) and the area that hosts them.
struct WindowPage {
    virtual ~WindowPage() = default;
    std::unique_ptr<platform::ViewArea> area;
};

// One of the app's page windows and the page it shows; each kind's own code
// (how the menus open it, how its page is made, what its close does) is a
// subclass, named by its row in `windowRows()`. The page is made when the
// window opens and retired when it closes; a kept window stays for the next
// showing (it remembers where the user put it), any other is retired with
// its page. Retired ones are released later, never from inside their own
// close path.
class PageWindow {
public:
    enum class Life { kept, oneShowing };
    using MakePage = std::function<std::unique_ptr<WindowPage>()>;

    PageWindow(WindowServices& services, Life life);
    virtual ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Opens the window the way the app's menus do.
    virtual void open() = 0;
    // Shows the window, making it (titled `title`) and its page first where
    // there are none. The page's area goes into the window.
    void show(const std::string& title, const MakePage& make);
    // Closes the window as its close button does.
    void close();
    // Releases what closed earlier; call it from outside any window's code.
    void releaseRetired();
    // Drops the page and the retired ones, as the app ends: the views watch
    // what goes after them.
    void dropPages();

    platform::AppWindow* window() const { return window_.get(); }
    platform::ViewArea* area() const { return page_ ? page_->area.get() : nullptr; }
    template <class Page>
    Page* page() const {
        return static_cast<Page*>(page_.get());
    }
    // A new look for the page, if one is open.
    void setEnvironment(const platform::Environment& environment);

protected:
    // Runs when the window closes, before its page is retired.
    virtual void closing() {}
    // Runs as the app ends, before the pages go: what watches them goes first.
    virtual void ending() {}

    WindowServices& services_;

private:
    void windowClosing();

    Life life_;
    std::unique_ptr<platform::AppWindow> window_;
    std::unique_ptr<WindowPage> page_;
    std::vector<std::unique_ptr<platform::AppWindow>> retiredWindows_;
    // Pages go before windows: they leave the windows they sit in.
    std::vector<std::unique_ptr<WindowPage>> retiredPages_;
};

}  // namespace plumi
