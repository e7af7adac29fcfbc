#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Shell/MenuBarModel.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/App/AppWindows.hpp"
#include "Tamboro/App/MenuLines.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"
#include "Tamboro/UI/MenuBar/MenuState.hpp"

namespace plumi {

class MenuModel;
class PlumiViewState;

// The popover menu: the day's Plumi, the status card, the smart-pause slot,
// the action row, today's numbers and the footer. Built afresh each time the
// popover opens; every redraw reads the model again.
struct MenuView {
    MenuModel* model = nullptr;
    // Opens a window of `windowMenus()` (the footer's icon buttons).
    std::function<void(AppWindowKind)> openWindow = [](AppWindowKind) {};
    std::function<void()> openCollage = [] {};
    std::optional<Recap::Period> unseenRecap;
    std::function<void()> close = [] {};
    // Opens the legal window at a page (the footer's links); the popover
    // closes first.
    std::function<void(Legal::Page)> openLegal = [](Legal::Page) {};
    // Ends the app ("Quit Tamboro"); the owner's terminate path.
    std::function<void()> quit = [] {};
    // Opens a pop-up menu of these items under the pointer.
    std::function<void(std::vector<platform::MenuItemSpec>)> showMenu = [](std::vector<platform::MenuItemSpec>) {};
    // The mascot's memory between frames; none draws each frame afresh.
    std::shared_ptr<PlumiViewState> mascot;

    static constexpr double width = 350;

    // The popover as the model stands now.
    platform::View body() const;
    // The popover for a given state (staged renders).
    platform::View body(const MenuState& state) const;
    // The body as the popover's window shows it: a sticker with its outline
    // and shadow.
    platform::View popover() const;

    // The pop-up menus, as their items.
    std::vector<platform::MenuItemSpec> breakNowChoices(const MenuState& state) const;
    std::vector<platform::MenuItemSpec> pauseMenu(const MenuState& state) const;
    std::vector<platform::MenuItemSpec> moreMenu(const MenuState& state) const;

    // When breaks come back after the work hours, and how long a smart
    // pause lasts; the app model uses them too.
    static std::string backLine(std::optional<Time> back, Time now, const Calendar& calendar) {
        return MenuLines::backLine(back, now, calendar);
    }
    static std::string waitLine(const SmartActivity& activity) { return MenuLines::waitLine(activity); }

private:
    Time currentTime() const;
    // Starts a break now: closes the popover first.
    void startBreak(std::optional<BreakKind> kind, std::optional<double> duration) const;
    platform::View header(const MenuState& state) const;
    platform::View statusGroup(const MenuState& state) const;
    platform::View actions(const MenuState& state) const;
    platform::View footer(const MenuState& state) const;
};

}  // namespace plumi
