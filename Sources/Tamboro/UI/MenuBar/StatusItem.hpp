#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "Platform/Shell/MenuBarModel.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/App/AppWindows.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"
#include "Tamboro/UI/MenuBar/MenuState.hpp"

namespace plumi {

class MenuModel;
class PlumiViewState;

// The app's icon in the panel, whatever carries it.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    virtual void setIcon(std::shared_ptr<const platform::Image> icon) = 0;
    // The timer beside the icon; empty for none.
    virtual void setTitle(const std::string& title) = 0;
    virtual void setToolTip(const std::string& text) = 0;
    virtual void setAccessibleLabel(const std::string& text) = 0;
    // Whether the panel shows the title beside the icon.
    virtual bool showsTitle() const { return true; }
    // Whether a panel shows the icon at all.
    virtual bool shown() const { return true; }
    // A click, at a point in the display's space (y down); the tray calls it.
    std::function<void(platform::Point)> activated = [](platform::Point) {};
    // Whether a panel shows it may have changed; the tray calls it.
    std::function<void()> shownChanged = [] {};
};

// The popover's window: a panel that never activates the app.
class PopoverWindow {
public:
    virtual ~PopoverWindow() = default;
    // Shows the content hanging from `anchor` (display space, y down).
    virtual void show(std::function<platform::View()> content, platform::Point anchor) = 0;
    // Shows the content as an ordinary small window near the top right of
    // the pointer's screen, for a desktop where no panel shows the item.
    // Without content, the window already shown comes to the front.
    virtual void showAsWindow(std::function<platform::View()> content) {
        if (content) show(std::move(content), {});
    }
    virtual void close() = 0;
    virtual bool shown() const = 0;
    // The model changed: draw again.
    virtual void invalidate() = 0;
    // Pops up a menu of these items under the pointer.
    virtual void popUpMenu(std::vector<platform::MenuItemSpec> items) = 0;
    // Set by the controller: the window closed, whoever closed it.
    std::function<void()> didClose = [] {};
    // Set by the controller: a click landed outside the popover.
    std::function<void()> clickedOutside = [] {};
};

// The status item: the mood icon, the timer title, the tooltip, and the
// popover menu that a click opens and closes. The model calls refresh()
// after every sync. Main thread only.
class StatusItem final : public StatusItemController {
public:
    struct Parts {
        std::unique_ptr<TrayIcon> tray;
        std::unique_ptr<PopoverWindow> popover;
        // The process id of the app in front, if known.
        std::function<std::optional<long>()> frontApp = [] { return std::optional<long>(); };
        long ownProcess = 0;
        // Whether the panel is dark (filled icon) or light (outlined).
        std::function<bool()> darkPanel = [] { return false; };
    };

    StatusItem(MenuModel& model, Parts parts);
    ~StatusItem() override;
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    void refresh() override;
    void toggle() override;
    // Opens the popover as a window of its own: no panel shows the item to
    // click (a second start asks for it).
    void showAsWindow();
    bool popoverShown() const override;
    void closePopover() override;

    // Set by the application delegate.
    std::function<void(AppWindowKind)> openWindow = [](AppWindowKind) {};
    std::function<void(Recap::Period, Time)> openCollage = [](Recap::Period, Time) {};
    std::function<void()> quit = [] {};
    std::function<void(Legal::Page)> openLegal = [](Legal::Page) {};

    const std::string& lastTitle() const { return lastTitle_; }
    const std::string& lastAccessibleLabel() const { return lastAXLabel_; }
    MenuBarIcon::Mood menuBarMood() const;
    std::string menuBarTitle() const;
    // How far a click outside may lie in the past and still keep a click on
    // the item from opening the popover again.
    static constexpr double reopenGuard = 0.5;

private:
    Time currentTime() const;
    // The popover's content, made afresh for each opening.
    std::function<platform::View()> openContent();
    void popoverDidClose();
    void outsideClick();
    void watchOtherApps();

    MenuModel& model_;
    Parts parts_;
    MenuBarIcon::Cache icons_;
    std::shared_ptr<const platform::Image> lastIcon_;
    std::string lastTitle_;
    std::string lastAXLabel_ = "Tamboro";
    std::optional<Time> closedFromOutsideAt_;
    platform::Point anchor_;
    bool watching_ = false;
    std::optional<long> frontAtOpen_;
    std::shared_ptr<PlumiViewState> mascot_;
    // What the open popover was last drawn from: a refresh that changes
    // only what its card reads by itself draws nothing again.
    std::optional<MenuState> shownMenu_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plumi
