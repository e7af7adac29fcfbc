#pragma once

#include <functional>
#include <memory>

#include "Platform/View/Environment.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/UI/MenuBar/StatusItem.hpp"

namespace plumi {

// The status item of the running app on this desktop: a StatusNotifierItem
// when the session has a tray watcher, else a GtkStatusIcon; the popover in
// a non-activating panel at the click, or in a window of its own where no
// tray shows the item. `resources` must outlive the item.
std::unique_ptr<StatusItem> makeStatusItem(MenuModel& model, platform::ViewResources& resources);

// The parts on their own, for tests and other hosts.
std::unique_ptr<TrayIcon> makeTrayIcon();
// The popover's views start from `environment` (the system's look when none);
// `now` dates the pictures its outline is cut from.
std::unique_ptr<PopoverWindow> makePopoverWindow(platform::ViewResources& resources, std::function<Time()> now,
                                                 std::function<platform::Environment()> environment = nullptr);

}  // namespace plumi
