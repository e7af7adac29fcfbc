#pragma once

#include <memory>

#include "Platform/View/ViewResources.hpp"
#include "Tamboro/UI/MenuBar/StatusItem.hpp"

namespace plumi {

// The status item of the running app on this desktop: a StatusNotifierItem
// when the session has a tray watcher, else a GtkStatusIcon; the popover in
// a non-activating panel at the click. `resources` must outlive the item.
std::unique_ptr<StatusItem> makeStatusItem(AppModel& model, platform::ViewResources& resources);

// The parts on their own, for tests and other hosts.
std::unique_ptr<TrayIcon> makeTrayIcon();
std::unique_ptr<PopoverWindow> makePopoverWindow(platform::ViewResources& resources);

}  // namespace plumi
