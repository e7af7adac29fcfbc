#pragma once

// A welcomed model whose break screen shows on the live display (the
// test's X server), its clock the world's, on a short break of 60 s.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Shell/GLibScheduler.hpp"
#include "Support/FakesWorld.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/BreakScreen/BreakOverlayController.hpp"

namespace breaktest {

struct LiveBreak {
    fakes::World world;
    std::unique_ptr<plumi::BreakOverlayController> controller;

    // `change` sets what the test needs on top of the quick rhythm.
    explicit LiveBreak(const std::function<void(plumi::PlumiSettings&)>& change) {
        plumi::PlumiSettings settings = fakes::quickRhythm();
        change(settings);
        world.saveSettings(settings);
        world.saveWelcomedLife();
        plumi::AppModel& m = world.make();
        plumi::BreakOverlayController::Setup setup;
        setup.display = plumi::BreakOverlayController::liveDisplay(testsupport::sharedViewResources());
        setup.scheduler = std::make_shared<plumi::platform::GLibScheduler>();
        setup.clock = [this] { return world.clock; };
        controller = std::make_unique<plumi::BreakOverlayController>(m, std::move(setup));
        m.overlay = controller.get();
        m.start(false);
        m.setNow(world.clock);
        m.handle(m.engine().startBreak(plumi::BreakKind::short_, 60, world.clock));
    }
    plumi::AppModel& model() { return *world.model; }
    std::string log() const { return fakes::readFile(world.file("overlay.log")); }
    // Skips the break, as a user does.
    void skip() {
        model().setNow(world.clock);
        model().handle(model().engine().skip(world.clock, true));
    }
};

}  // namespace breaktest
