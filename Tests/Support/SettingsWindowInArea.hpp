#pragma once

// The settings window's view in a view area, wired as the app wires it: a
// change the window asks to show redraws the area. Tests that host it on a
// display add the top-level window or the key handler they need.

#include <memory>

#include "Platform/Host/ViewArea.hpp"
#include "Support/FakesWorld.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace testsupport {

struct SettingsWindowInArea {
    fakes::World world;
    plumi::AppModel& model = world.make();
    // Declared before the window, which may ask for a redraw while it is
    // made; made after it, since the area may draw the window at once.
    std::unique_ptr<plumi::platform::ViewArea> area;
    plumi::settingsui::SettingsWindow window{
        model, plumi::settingsui::SettingsWindowServices{.scheduler = world.scheduler, .invalidate = [this] {
                                                             if (area) area->invalidate();
                                                         }}};

    SettingsWindowInArea() {
        area = std::make_unique<plumi::platform::ViewArea>([this] { return window.view(); }, sharedViewResources());
    }
};

}  // namespace testsupport
