/*
 * Puts a ShareSheet in its window and connects it to the desktop functions, the exporter and the
 * scheduler. The sheet is built first, measured, and then shown by a window whose callbacks hold a
 * plain pointer to it. The window must therefore always go before the sheet. Requests to close
 * that come from the sheet or window are put off through the scheduler, because closing destroys
 * the very objects that are calling.
 */
#include "Tamboro/UI/Crew/SharePresenter.hpp"

#include <gtk/gtk.h>

#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/SheetWindow.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/ShareSheet.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"

namespace plumi {

SharePresenter::SharePresenter(Setup setup) : setup_(std::move(setup)) {}

// The body runs before any member is destroyed, so the sheet can still use the setup while it
// stops.
SharePresenter::~SharePresenter() { close(); }

// May be called at any time and repeatedly; with nothing open it does nothing.
void SharePresenter::close() {
    // The sheet first: its video job stops before the window goes.
    if (sheet_) sheet_->disappeared();
    // The window's view and key callbacks point at the sheet, so the window is destroyed while the
    // sheet still exists.
    window_.reset();
    sheet_.reset();
}

// The setup must have a clock and resources, which are used here without a check. The scheduler is
// checked, but without it the Done button and Escape do not close the sheet.
void SharePresenter::present(GtkWindow* parent, const Recap& recap) {
    close();
    ShareSheetServices services;
    services.exporter = setup_.exporter;
    services.scheduler = setup_.scheduler;
    services.clock = setup_.clock;
    services.calendar = setup_.calendar;
    services.invalidate = [this] {
        // The sheet exists before its window does, so a redraw may be asked for with nothing to
        // redraw yet.
        if (window_) window_->area().invalidate();
    };
    // Later, not from inside the Done button's own click.
    services.dismiss = [this] {
        if (setup_.scheduler) setup_.scheduler->after(0, alive_.guard([this] { close(); }));
    };
    services.chooseSaveTarget = [this](const std::filesystem::path& file, ShareFormat format,
                                       std::function<void(std::optional<std::filesystem::path>)> chosen) {
        // The save dialog belongs to the sheet's window, not to the parent, so it opens above the
        // sheet.
        chooseShareSaveTarget(file, format, window_ ? window_->window() : nullptr, std::move(chosen));
    };
    services.copyToClipboard = [](const std::filesystem::path& file, ShareFormat format) {
        return copyShareFileToClipboard(file, format);
    };
    services.share = [this](const std::filesystem::path& file) {
        if (!window_ || !window_->area().lastLayout()) return;
        // The menu is anchored to where the button was last laid out. Without a layout, or without
        // the button in it, no menu opens.
        const auto button = window_->area().lastLayout()->control(ShareSheet::shareButtonId);
        if (!button) return;
        GtkWindow* sheetWindow = window_->window();
        // Without a chooser the sheet's own line says why nothing opened.
        ShareSheet* current = sheet_.get();
        auto unavailable = alive_.guard([this, current] {
            // The portal may answer after this sheet was closed or replaced, and then the words
            // are dropped.
            if (sheet_.get() == current) current->say(noChooserWords);
        });
        // The menu outlives this call, so both actions carry their own copy of the path.
        showShareMenu(
            window_->area().widget(), button->frame,
            [file, sheetWindow, unavailable] { openShareFileWith(file, sheetWindow, unavailable); },
            [file] { revealShareFile(file); });
    };
    sheet_ = std::make_unique<ShareSheet>(recap, ShareFormat::picture, ShareShape::tall, std::nullopt,
                                          std::move(services));
    sheet_->setReduceMotion(setup_.environment[platform::reduceMotionKey]);
    ShareSheet* sheet = sheet_.get();
    // Measured once, before the window exists, so the sheet should keep this size while it is
    // open.
    const platform::Size size = fittingSize(sheet->view(), *setup_.resources, setup_.environment, ShareSheet::width,
                                            setup_.clock());
    window_ = std::make_unique<platform::SheetWindow>(
        parent, recap.period == Recap::Period::month ? "Share your month" : "Share your week", size,
        [sheet] { return sheet->view(); }, *setup_.resources);
    window_->area().setEnvironment(setup_.environment);
    window_->area().setKeyHandler([sheet](const platform::KeyEvent& key) { return sheet->key(key); });
    window_->onClose = [this] {
        if (setup_.scheduler) setup_.scheduler->after(0, alive_.guard([this] { close(); }));
    };
    // The window is up before appeared(), whose request to redraw needs it.
    window_->present();
    sheet->appeared();
}

}  // namespace plumi
