#pragma once

// A settings window over a fakes world, as the tests of its pages use it:
// laid out at a size, with clicks through hit-testing (HitTesting.hpp).

#include <functional>
#include <string>

#include "Platform/View/Views.hpp"
#include "Support/FakesWorld.hpp"
#include "Support/HitTesting.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace testsupport {

struct SettingsWindowFixture {
    using Services = plumi::settingsui::SettingsWindowServices;

    fakes::World world;
    plumi::AppModel& model = world.make();
    plumi::settingsui::SettingsWindow window;

    // The window runs on the world's scheduler; `adjust` adds the other
    // services a test needs.
    explicit SettingsWindowFixture(const std::function<void(Services&)>& adjust = {})
        : window(model, services(adjust)) {}

    plumi::platform::ViewLayout layout(plumi::platform::Size size, const plumi::platform::Environment& env = {}) {
        return plumi::platform::ViewLayout(window.view(), size, world.clock, sharedViewResources(), env);
    }

private:
    Services services(const std::function<void(Services&)>& adjust) {
        Services s{.scheduler = world.scheduler};
        if (adjust) adjust(s);
        return s;
    }
};

}  // namespace testsupport
