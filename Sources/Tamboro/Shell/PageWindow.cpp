#include "Tamboro/Shell/PageWindow.hpp"

namespace plumi {

PageWindow::PageWindow(WindowServices& services, Life life) : services_(services), life_(life) {}

PageWindow::~PageWindow() {
    // A page leaves its window before the window goes.
    page_.reset();
    retiredPages_.clear();
}

void PageWindow::dropPages() {
    ending();
    page_.reset();
    retiredPages_.clear();
}

void PageWindow::show(const std::string& title, const MakePage& make) {
    // Not inside any window's close: what the windows retired can go.
    services_.releaseRetired();
    if (!window_) {
        window_ = std::make_unique<platform::AppWindow>(title, services_.presence,
                                                        services_.menu.empty() ? nullptr : &services_.menu);
        window_->willClose = [this] { windowClosing(); };
    }
    if (!page_) {
        page_ = make();
        gtk_box_pack_start(window_->content(), page_->area->widget(), TRUE, TRUE, 0);
    }
    window_->present();
}

void PageWindow::close() {
    if (window_) window_->close();
}

void PageWindow::windowClosing() {
    closing();
    // Runs inside the window's own close (and maybe inside the page's own
    // button): both wait to be released.
    if (page_) retiredPages_.push_back(std::move(page_));
    if (life_ == Life::oneShowing && window_) retiredWindows_.push_back(std::move(window_));
}

void PageWindow::releaseRetired() {
    retiredPages_.clear();
    retiredWindows_.clear();
}

void PageWindow::setEnvironment(const platform::Environment& environment) {
    if (page_ && page_->area) page_->area->setEnvironment(environment);
}

}  // namespace plumi
