#include "Tamboro/Shell/Windows/WelcomePageWindow.hpp"

#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Shell/Windows/LegalPageWindow.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

namespace plumi {

struct WelcomePageWindow::Page : WindowPage {
    std::unique_ptr<WelcomeView> view;
};

void WelcomePageWindow::open() {
    if (!services_.model) return;
    show("Welcome to Tamboro", [this] { return makePage(); });
}

std::unique_ptr<WindowPage> WelcomePageWindow::makePage() {
    auto page = std::make_unique<Page>();
    Page* p = page.get();
    page->view = std::make_unique<WelcomeView>(*services_.model, false, [this](bool started) { done(started); });
    page->view->mascot = std::make_shared<PlumiViewState>(services_.clock);
    page->view->changed = [this, p] { size(*p); };
    page->view->openLegal = [this](Legal::Page legal) { services_.windowAs<LegalPageWindow>().show(legal); };
    page->area = std::make_unique<platform::ViewArea>([p] { return p->view->body(); }, services_.resources());
    page->area->setEnvironment(services_.environment());
    page->area->setKeyHandler([p](const platform::KeyEvent& key) { return p->view->handleKey(key); });
    size(*page);
    return page;
}

void WelcomePageWindow::size(Page& page) {
    // The page's own height at its width: unfolding the rhythm grows the window.
    const platform::Size size = fittingSize(page.view->body(), services_.resources(), services_.environment(),
                                            WelcomeView::width, services_.clock());
    page.area->setSize(size);
    page.area->invalidate();
}

void WelcomePageWindow::done(bool started) {
    // Runs inside the page's own button: the window closes now, the page is
    // released later.
    close();
    if (!started) services_.later->after(0, [this] { services_.window(AppWindowKind::settings).open(); });
}

void WelcomePageWindow::closing() {
    // Closed without finishing: welcomed all the same, with no rhythm, the
    // login choice as it stands and the engine left stopped.
    AppModel* model = services_.model;
    if (model && model->life().welcomed == false)
        model->completeWelcome(std::nullopt, services_.loginItem != nullptr && services_.loginItem->isEnabled(), false);
}

}  // namespace plumi
