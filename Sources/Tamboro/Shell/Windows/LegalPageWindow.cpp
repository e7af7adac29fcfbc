/*
 * Shows the legal documents in a window whose title names the current page. Opening it without a
 * choice takes the first page, and asking for a page closes the window and builds a new one. Keys
 * and scrolling go from the hosting area to the view, and the view's change callback redraws the
 * area and renames the window.
 */
#include "Tamboro/Shell/Windows/LegalPageWindow.hpp"

#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"

namespace plumi {

namespace {

std::string legalTitle(Legal::Page page) { return "Tamboro \u00B7 " + Legal::document(page).title; }

}  // namespace

struct LegalPageWindow::Page : WindowPage {
    std::unique_ptr<LegalView> view;
};

void LegalPageWindow::open() { show(Legal::allPages.front()); }

void LegalPageWindow::show(Legal::Page page) {
    services_.releaseRetired();
    // Another document is a new window: the one open closes first.
    close();
    PageWindow::show(legalTitle(page), [this, page] { return makePage(page); });
}

std::unique_ptr<WindowPage> LegalPageWindow::makePage(Legal::Page page) {
    auto content = std::make_unique<Page>();
    // The callbacks below belong to the page's own view and area, so they can hold it by plain
    // pointer.
    Page* l = content.get();
    platform::ViewResources& resources = services_.resources();
    content->view = std::make_unique<LegalView>(page);
    content->view->changed = [this, l] {
        // The area is made after this callback is set, so it may still be null.
        if (l->area) l->area->invalidate();
        // The title follows the page the switcher shows.
        if (window() && this->page<Page>() == l) window()->setTitle(legalTitle(l->view->page()));
    };
    content->area = std::make_unique<platform::ViewArea>([l] { return l->view->body(); }, resources);
    content->area->setSize({LegalView::width, LegalView::height});
    content->area->setEnvironment(services_.environment());
    // Horizontal movement is ignored. The resources are held by reference and must outlive the
    // page.
    content->area->setScrollHandler([l, &resources](double, double dy) { l->view->scroll(dy, resources); });
    content->area->setKeyHandler(
        [l, &resources](const platform::KeyEvent& key) { return l->view->key(key, resources); });
    // The page scrolls by the keys whatever control has the focus.
    content->area->setKeyInterceptor(
        [l, &resources](const platform::KeyEvent& key) { return l->view->scrollKey(key, resources); });
    return content;
}

}  // namespace plumi
