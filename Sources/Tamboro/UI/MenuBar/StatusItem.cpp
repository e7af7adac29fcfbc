/*
 * Keeps the tray icon and the popover in step with the model. A refresh pulls mood, title and
 * status from the model, sends the tray what it needs, and redraws an open popover only if its
 * menu would look different. Clicks come in through the tray's and the popover's callbacks, which
 * open or close the popover; however it closes, popoverDidClose() clears the state of that
 * opening. The callbacks hold a weak reference to alive_, so they do nothing once the controller
 * is gone.
 */
#include "Tamboro/UI/MenuBar/StatusItem.hpp"

#include "Tamboro/App/MenuModel.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/MenuBar/StatusItemRules.hpp"

namespace plumi {

// The tray gets the initial lastAXLabel_ first, so the cached label matches what the tray holds
// when refresh() compares against it. refresh() comes last, after the callbacks are in place.
StatusItem::StatusItem(MenuModel& model, Parts parts) : model_(model), parts_(std::move(parts)) {
    if (parts_.tray) {
        parts_.tray->setAccessibleLabel(lastAXLabel_);
        parts_.tray->activated = [this, alive = std::weak_ptr<bool>(alive_)](platform::Point at) {
            if (alive.expired()) return;
            anchor_ = at;
            toggle();
        };
        parts_.tray->shownChanged = [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) refresh();
        };
    }
    if (parts_.popover) {
        parts_.popover->didClose = [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) popoverDidClose();
        };
        parts_.popover->clickedOutside = [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) outsideClick();
        };
    }
    refresh();
}

// alive_ is the only strong reference, so the reset expires the weak copies in all the callbacks.
// It happens before the members are destroyed, so a window that reports its closing while being
// torn down does not reach this object.
StatusItem::~StatusItem() {
    *alive_ = false;
    alive_.reset();
}

Time StatusItem::currentTime() const { return model_.clock()(); }

MenuBarIcon::Mood StatusItem::menuBarMood() const {
    return StatusItemRules::mood(model_.phase(), model_.secondsUntilBreak(), model_.engine().breakTarget());
}

std::string StatusItem::menuBarTitle() const {
    StatusItemRules::TitleInputs in{model_.phase(), model_.secondsUntilBreak(),           model_.hold(),
                                    model_.now(),   model_.settings().showTimerInMenuBar, model_.typingHoldVerb()};
    return StatusItemRules::title(in);
}

void StatusItem::refresh() {
    if (!parts_.tray) return;
    TrayIcon& tray = *parts_.tray;
    // The cache hands back the same image for the same mood and panel, so an
    // unchanged icon is never sent again.
    auto icon = icons_.image(menuBarMood(), parts_.darkPanel());
    if (icon != lastIcon_) {
        tray.setIcon(icon);
        lastIcon_ = icon;
    }
    const std::string title = menuBarTitle();
    if (title != lastTitle_) {
        tray.setTitle(title);
        lastTitle_ = title;
    }
    model_.setMenuBarShowsText(tray.showsTitle());
    model_.setStatusItemShown(tray.shown());
    const std::string status = model_.statusLine();
    tray.setToolTip(StatusItemRules::toolTip(status));
    const std::string label = StatusItemRules::accessibleLabel(status);
    if (label != lastAXLabel_) {
        tray.setAccessibleLabel(label);
        lastAXLabel_ = label;
    }
    if (popoverShown()) {
        watchOtherApps();
        MenuState menu = MenuState::of(model_);
        // An empty shownMenu_ counts as different and forces a draw. The new state is stored
        // before the redraw is asked for, so later refreshes compare with what is on screen.
        if (parts_.popover && !(shownMenu_ && MenuRules::drawsAlike(*shownMenu_, menu))) {
            shownMenu_ = std::move(menu);
            parts_.popover->invalidate();
        }
    }
}

bool StatusItem::popoverShown() const { return parts_.popover && parts_.popover->shown(); }

void StatusItem::closePopover() {
    if (popoverShown()) parts_.popover->close();
}

void StatusItem::toggle() {
    if (!parts_.popover) return;
    if (popoverShown()) {
        parts_.popover->close();
        return;
    }
    // The click that closed the popover from outside must not reopen it.
    if (closedFromOutsideAt_ && currentTime() - *closedFromOutsideAt_ <= reopenGuard) return;
    parts_.popover->show(openContent(), anchor_);
    frontAtOpen_ = parts_.frontApp();
    watching_ = true;
}

void StatusItem::showAsWindow() {
    if (!parts_.popover) return;
    // Shown already, in either form: it stays, and a window comes to the front.
    if (popoverShown()) {
        // Empty content means the window stays as it is and only comes forward, so the mascot and
        // the recorded menu state are kept.
        parts_.popover->showAsWindow(nullptr);
        return;
    }
    parts_.popover->showAsWindow(openContent());
    frontAtOpen_ = parts_.frontApp();
    watching_ = true;
}

// Prepares one opening: it makes a new mascot state, records the menu state for refresh() to
// compare with, and returns a function that builds the view from the captured menu on each call.
std::function<platform::View()> StatusItem::openContent() {
    const std::optional<Recap> unseen = model_.unseenRecap();
    std::weak_ptr<bool> alive = alive_;
    MenuView menu;
    menu.model = &model_;
    menu.close = [this, alive] {
        if (!alive.expired()) closePopover();
    };
    menu.openWindow = [this, alive](AppWindowKind kind) {
        if (alive.expired()) return;
        closePopover();
        openWindow(kind);
    };
    // The recap is captured by value at opening, so closing the popover first cannot change which
    // collage is opened. Without an unseen recap it falls back to the current week.
    menu.openCollage = [this, alive, unseen] {
        if (alive.expired()) return;
        closePopover();
        if (unseen) openCollage(unseen->period, unseen->start);
        else openCollage(Recap::Period::week, currentTime());
    };
    menu.unseenRecap = unseen ? std::optional<Recap::Period>(unseen->period) : std::nullopt;
    menu.openLegal = [this, alive](Legal::Page page) {
        if (!alive.expired()) openLegal(page);
    };
    menu.quit = [this, alive] {
        if (!alive.expired()) quit();
    };
    menu.showMenu = [this, alive](std::vector<platform::MenuItemSpec> items) {
        if (!alive.expired() && parts_.popover) parts_.popover->popUpMenu(std::move(items));
    };
    mascot_ = std::make_shared<PlumiViewState>([this, alive] { return alive.expired() ? Time{} : currentTime(); });
    menu.mascot = mascot_;
    shownMenu_ = MenuState::of(model_);
    return [menu] { return menu.popover(); };
}

void StatusItem::outsideClick() {
    if (!popoverShown()) return;
    // The time is noted only for a popover that was open, so stray clicks elsewhere do not start
    // the reopen guard.
    closedFromOutsideAt_ = currentTime();
    parts_.popover->close();
}

void StatusItem::watchOtherApps() {
    if (!watching_) return;
    const std::optional<long> front = parts_.frontApp();
    // Another app came to the front: the popover gives way. The app that
    // was in front when it opened, and this app itself, do not count.
    if (front && front != frontAtOpen_ && *front != parts_.ownProcess) closePopover();
}

// closedFromOutsideAt_ is left alone here, because toggle() needs it after the close.
void StatusItem::popoverDidClose() {
    watching_ = false;
    frontAtOpen_.reset();
    // The menu is built afresh on the next open.
    mascot_.reset();
    shownMenu_.reset();
    model_.popoverDidClose();
}

}  // namespace plumi
